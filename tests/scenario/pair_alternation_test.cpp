// Two satellites followed as a pair through the whole program on the demo
// station: which one the loop follows as their rises and sets come, with
// and without the r option, and a pair of one satellite under two names.
#include <gtest/gtest.h>

#include <cstdio>

#include "orbit/pass_prediction.h"
#include "pass_scenarios.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

constexpr double kEarthTurnDegreesPerDay = 360.98564736629;

// The ISS's elements under another name, every pass `minutes` later: the
// epoch moves and the node turns with the Earth, so the ground track is the
// same one, later.
ElementsRecord IssLater(const std::string& name, double minutes) {
    ElementsRecord r = DemoRecord("ISS (ZARYA)");
    r.name = name;
    const double days = minutes / 1440;
    r.EpochDay += days;
    r.Node = std::fmod(r.Node + days * kEarthTurnDegreesPerDay + 360, 360);
    return r;
}

// A change of satellite as the loop made it.
struct Change {
    double day = 0;
    std::string from, to;
    bool switched = false;  // by rules 3 and 6, which keep RiseSwitchArmed
    double aos1 = 0, aos2 = 0, elevationBefore = 0;
};

struct PairRun {
    std::vector<Change> changes;
    Program program;
};

// The demo's files with RADAT.SAT holding `sets`; sets 1 and 2 chosen as a
// pair at `clock`, followed for `days` of virtual time at `passRate`.
void RunPair(PairRun& run, const std::vector<ElementsRecord>& sets, const std::string& clock, double days,
             std::vector<std::string> parameters = {}, std::vector<int> choice = {1, 2}) {
    Session s;
    WriteDemoFiles(s);
    s.WriteFile("RADAT.SAT", ElementsFileOf(sets));
    s.Parameters(std::move(parameters));
    s.PassRate(1);
    AnswerStartUp(s, {choice, 0, clock});
    std::string current;
    double end = 0, elevation = 0;
    RunWatched(s, run.program, [&](const Program& pr, PassEnd end_) {
        const double now = pr.satellite.time.CurrentDay;
        if (end == 0) end = now + days;
        if (end_ == PassEnd::SetUp)
            run.changes.push_back({now, current, pr.selection.CurrentName,
                                   pr.tracking.switchState == SwitchState::Switched,
                                   pr.passes.slots[0].AosDay, pr.passes.slots[1].AosDay, elevation});
        current = pr.selection.CurrentName;
        elevation = pr.satellite.state.Elevation;
        if (now > end) throw StopRun{};
    });
}

std::string Describe(const std::vector<Change>& changes) {
    std::string out;
    char line[160];
    for (const Change& c : changes) {
        std::snprintf(line, sizeof line, "%.5f %s -> %s %s aos %.5f %.5f el %.1f\n", c.day, c.from.c_str(),
                      c.to.c_str(), c.switched ? "switched" : "", c.aos1, c.aos2, c.elevationBefore);
        out += line;
    }
    return out;
}

TEST(PairScenario, TheEarlierRiserIsFollowedSlot1TakenBeforeItsRiseAndTheOtherAtTheSet) {
    // A (slot 1) rises at 14:27 UTC, B five minutes earlier, and so on each
    // revolution; both are far below the horizon at 14:00.
    PairRun run;
    RunPair(run, {IssLater("SAT-A", 0), IssLater("SAT-B", -5)}, "2026-11-25 16:00:00", 0.17);
    const std::vector<Change>& c = run.changes;
    SCOPED_TRACE(Describe(c));
    ASSERT_GE(c.size(), 8u);
    // A searched; rule 2 takes B for its first search; rule 6 follows B,
    // which rises first.
    EXPECT_TRUE(c[0].from == "SAT-A" && c[0].to == "SAT-B" && !c[0].switched);
    EXPECT_EQ(c[0].aos2, kAosNotYetKnown);
    EXPECT_GT(c[0].aos1, c[0].day);
    EXPECT_TRUE(c[1].from == "SAT-B" && c[1].to == "SAT-B" && c[1].switched);
    EXPECT_LT(c[1].aos2, c[1].aos1);
    // Then each revolution: rule 3 takes A about two minutes before its rise
    // while B is in its pass; at A's set rule 6 gives B back (its rise has
    // passed), whose search makes rule 6 follow it again, rising first.
    const std::size_t rounds = (c.size() - 2) / 3;
    EXPECT_GE(rounds, 2u);
    for (std::size_t k = 0; k < rounds; ++k) {
        const Change& take = c[2 + 3 * k];
        const Change& set = c[3 + 3 * k];
        const Change& again = c[4 + 3 * k];
        SCOPED_TRACE(k);
        EXPECT_TRUE(take.from == "SAT-B" && take.to == "SAT-A" && take.switched);
        EXPECT_NEAR((take.aos1 - take.day) * 86400, 0.0014 * 86400, 2);
        EXPECT_GT(take.elevationBefore, 0);
        EXPECT_EQ(take.aos2, kAosInPass);
        EXPECT_TRUE(set.from == "SAT-A" && set.to == "SAT-B" && set.switched);
        EXPECT_LT(set.elevationBefore, 0);
        EXPECT_GT(set.elevationBefore, -3);
        EXPECT_GT(set.aos1, set.day + 0.03);  // A's next pass, a revolution on
        EXPECT_EQ(set.aos2, kAosInPass);
        EXPECT_TRUE(again.from == "SAT-B" && again.to == "SAT-B" && again.switched);
        EXPECT_EQ(again.day, set.day);
        EXPECT_LT(again.aos2, again.aos1);
        EXPECT_GT(again.aos2, again.day);
    }
}

}  // namespace
}  // namespace kiertola::testing
