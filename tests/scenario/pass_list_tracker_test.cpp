// The pass list against the tracker itself on the demo station: the rise
// and set that row 1 shows after each search are the list's, from the same
// start; and of a stored pair, the satellite the alternation follows is the
// one the list says.
#include <gtest/gtest.h>

#include <cmath>

#include "data/passes_command.h"
#include "pass_scenarios.h"
#include "platform/cp437.h"

namespace kiertola::testing {
namespace {

constexpr int64_t kSecond = 1000000;

// What the tracker left after each completed search: the slot's results
// and row 1 on the next pass below the horizon.
struct SearchSeen {
    PassSlot slot;
    std::string row1;
};

struct TrackerRun {
    Session s;
    Program program;
    int64_t startUtc = 0;  // the first search's instant
    std::vector<SearchSeen> searches;
};

int64_t StartUtcOf(const Program& pr) {
    return data::UtcMicrosOfDay(pr.satellite.elements.set, pr.passes.SearchStart);
}

// The demo tracker following catalogue satellite `number` (or a pair) from
// 16:00 PC time, at a pass a second, until `searches` searches are complete
// (or the virtual hours have passed); `attitude`: the attitude question of an
// elliptical orbit answered.
void RunTracker(TrackerRun& run, std::vector<int> numbers, std::size_t searches, double hours, bool attitude,
                const std::function<void(const Program&)>& watch = {}) {
    WriteDemoFiles(run.s);
    run.s.PassRate(1);
    AnswerStartUp(run.s, {numbers, 0, "2026-11-25 16:00:00"});
    if (attitude) run.s.Until("annetaan k/e ?").Key("e");  // AO-10's antennas aimed at the Earth's centre
    bool counted = false;
    double until = 0;
    RunWatched(run.s, run.program, [&](const Program& pr, PassEnd end) {
        if (!run.startUtc && !pr.passes.SearchIdle) run.startUtc = StartUtcOf(pr);
        const double now = pr.satellite.time.CurrentDay;
        if (until == 0) until = now + hours / 24;
        if (watch && end == PassEnd::Paced) watch(pr);
        if (end == PassEnd::Paced && pr.passes.LosFound && pr.satellite.state.ElevationWhole < 0) {
            if (!counted) run.searches.push_back({pr.passes.Slots[0], run.s.Row(1)});
            counted = true;
        } else if (!pr.passes.LosFound) {
            counted = false;
        }
        if (run.searches.size() >= searches || now > until) throw StopRun{};
    });
}

data::PassList ListFrom(const Session& s, int64_t startUtc, const std::vector<std::string>& select,
                        int pair = 0) {
    data::PassesOptions o;
    o.dir = s.Dir();
    o.hours = 30;
    o.from = FromMicros(startUtc);
    o.select = select;
    o.pair = pair;
    return data::MakePassList(o, {});
}

// Row 1's "AOS: UTC 1427 25.11." shows the instant to the nearest minute.
void ExpectShown(const std::string& row1, std::size_t column, const std::string& label, int64_t utc) {
    const std::string text = row1.substr(column, 20);
    ASSERT_EQ(text.substr(0, 9), label + " UTC ") << row1;
    const LocalDateTime shown{FromMicros(utc).year,
                              std::stoi(text.substr(17, 2)),
                              std::stoi(text.substr(14, 2)),
                              std::stoi(text.substr(9, 2)),
                              std::stoi(text.substr(11, 2)),
                              0,
                              0};
    EXPECT_LE(std::llabs(ToMicros(shown) - utc), 31 * kSecond) << row1 << " against " << data::UtcText(utc);
}

TEST(PassListAgainstTheTracker, Row1ShowsTheRiseAndSetOfTheListsPasses) {
    struct Case {
        int number;
        const char* name;
        std::size_t searches;
    };
    const Case cases[] = {{1, "ISS", 2}, {2, "AO-7", 2}, {3, "AO-10", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackerRun run;
        RunTracker(run, {c.number}, c.searches, 30, c.number == 3);
        ASSERT_EQ(run.searches.size(), c.searches);
        const data::PassList list = ListFrom(run.s, run.startUtc, {c.name});
        ASSERT_TRUE(list.ok());
        ASSERT_GE(list.passes.size(), c.searches);
        for (std::size_t k = 0; k < c.searches; ++k) {
            SCOPED_TRACE(k);
            const PassSlot& tracker = run.searches[k].slot;
            const data::ListedPass& p = list.passes[k];
            // The same instants of the same search, to the last bit.
            EXPECT_EQ(p.aosDay, tracker.AosDay);
            EXPECT_EQ(p.losDay, tracker.LosDay);
            EXPECT_EQ(Cp437ToUtf8(p.minutesText), Cp437ToUtf8(tracker.QsoMinutesText));
            ExpectShown(run.searches[k].row1, 0, "AOS:", p.aosUtc);
            ExpectShown(run.searches[k].row1, 58, "LOS:", p.losUtc);
        }
    }
}

// Pair 2 of the demo (AO-7 first, FO-29 second), six hours from the demo's
// clock: FO-29 is up at the start, and three times their passes overlap.
// At every pass of the tracker's loop inside a part of a pass that the list
// says is followed, the tracker follows that satellite. The list's parts
// begin and end at the rises and sets (and the margin before the first
// satellite's rise); the tracker changes a little later: at a set once the
// satellite reads below the horizon (-0.5 degrees) and the other's set-up,
// with its three seconds of the mode schedule, is done, some 30 s in all.
constexpr int64_t kHandover = 60 * kSecond;
TEST(PassListAgainstTheTracker, ThePairsFollowedPartsAreWhatTheAlternationFollows) {
    struct Seen {
        int64_t utc;
        std::string current;
    };
    std::vector<Seen> seen;
    TrackerRun run;
    RunTracker(run, {2, 4}, 1000, 6, false, [&](const Program& pr) {
        seen.push_back({data::UtcMicrosOfDay(pr.satellite.elements.set, pr.satellite.time.CurrentDay),
                        pr.selection.CurrentName});
    });
    const data::PassList list = ListFrom(run.s, run.startUtc, {"AO-7", "FO-29"}, 2);
    ASSERT_TRUE(list.ok());
    int checked = 0, partly = 0, overlapping = 0;
    for (const data::ListedPass& p : list.passes) {
        if (p.aosUtc > seen.back().utc) break;
        const std::string name = list.satellites[p.satellite].name;
        ASSERT_GE(p.pairSlot, 0);
        const bool whole = p.followed.size() == 1 && std::llround(p.followed[0].from * 86400e6) <= p.aosUtc &&
                           std::llround(p.followed[0].to * 86400e6) >= p.losUtc;
        partly += p.pairSlot == 1 && !whole;
        overlapping += !p.overlaps.empty();
        for (const DaySpan& span : p.followed) {
            const int64_t from = std::llround(span.from * 86400e6) + kHandover;
            const int64_t to = std::llround(span.to * 86400e6) - kHandover;
            for (const Seen& at : seen)
                if (at.utc > from && at.utc < to) {
                    EXPECT_EQ(at.current, name) << data::UtcText(at.utc);
                    ++checked;
                }
        }
    }
    EXPECT_GT(checked, 3000);
    EXPECT_GE(partly, 3);  // passes of FO-29 that AO-7's take over, in part or whole
    EXPECT_GE(overlapping, 4);
}

}  // namespace
}  // namespace kiertola::testing
