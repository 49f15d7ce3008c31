/*
 * Runs a table of pass times for two slots through FollowedSlot2Parts and compares the parts of
 * slot 2's passes that remain. Times are in days, and the expected spans are written out by hand
 * from the rules. A mismatch prints the spans found, under the name of the case.
 */
#include "orbit/pass_following.h"

#include <gtest/gtest.h>

#include <string>

namespace kiertola::testing {
namespace {

// About two minutes (0.0014 * 1440 = 2.016). The test keeps its own number, so changing the margin
// in the tested code alone fails the cases that use it.
constexpr double kMargin = 0.0014;  // the alternation's margin before slot 1's rise

// std::to_string gives six decimals, so a miss smaller than that does not show in this text.
std::string Describe(const std::vector<DaySpan>& spans) {
    std::string text;
    for (const DaySpan& s : spans) text += "[" + std::to_string(s.from) + ", " + std::to_string(s.to) + "] ";
    return text;
}

// The cases worked from the rules: slot 1 holds the antennas from the margin
// before its rise to its set; slot 2 has the rest of its passes.
TEST(PassFollowing, SlotTwoHasWhatSlotOneLeavesOfItsPasses) {
    struct Case {
        const char* what;
        std::vector<DaySpan> first, second;
        // One inner list for each pass in second, in the same order; it stays as an empty list
        // when slot 1 covers the whole pass.
        std::vector<std::vector<DaySpan>> followed;
    };
    // In the case of a rise within the margin, slot 1 takes over at 1.001 - 0.0014 = 0.9996,
    // before slot 2's rise at 1.00, so only the part after 1.015 is left.
    const Case cases[] = {
        {"apart", {{1.00, 1.01}}, {{1.10, 1.11}}, {{{1.10, 1.11}}}},
        {"slot 1 rises first: slot 2 after its set", {{1.00, 1.02}}, {{1.01, 1.03}}, {{{1.02, 1.03}}}},
        {"slot 2 rises first: slot 1 taken before its rise, slot 2 again after its set",
         {{1.01, 1.02}},
         {{1.00, 1.03}},
         {{{1.00, 1.01 - kMargin}, {1.02, 1.03}}}},
        {"slot 2 rises within the margin: slot 1 has it already",
         {{1.001, 1.015}},
         {{1.00, 1.02}},
         {{{1.015, 1.02}}}},
        {"slot 2's pass inside slot 1's", {{1.00, 1.05}}, {{1.01, 1.02}}, {{}}},
        {"slot 2 sets within the margin before slot 1's rise",
         {{1.0105, 1.02}},
         {{1.00, 1.01}},
         {{{1.00, 1.0105 - kMargin}}}},
        {"two passes of slot 1 within a long one of slot 2",
         {{1.05, 1.06}, {1.12, 1.13}},
         {{1.00, 1.20}},
         {{{1.00, 1.05 - kMargin}, {1.06, 1.12 - kMargin}, {1.13, 1.20}}}},
        {"a pass of slot 2 each side of slot 1's",
         {{1.05, 1.06}},
         {{1.00, 1.055}, {1.058, 1.08}},
         {{{1.00, 1.05 - kMargin}}, {{1.06, 1.08}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<DaySpan>> got = FollowedSlot2Parts(c.first, c.second);
        // The size checks are ASSERTs because the indexing below would run past the end of the
        // shorter list.
        ASSERT_EQ(got.size(), c.followed.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].size(), c.followed[k].size()) << Describe(got[k]);
            for (std::size_t j = 0; j < got[k].size(); ++j) {
                EXPECT_NEAR(got[k][j].from, c.followed[k][j].from, 1e-12) << Describe(got[k]);
                EXPECT_NEAR(got[k][j].to, c.followed[k][j].to, 1e-12) << Describe(got[k]);
            }
        }
    }
}

}  // namespace
}  // namespace kiertola::testing
