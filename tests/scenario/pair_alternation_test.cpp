// Two satellites followed as a pair through the whole program on the demo
// station: which one the loop follows as their rises and sets come, with
// and without the r option, and a pair of one satellite under two names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "orbit/geometry.h"
#include "orbit/pass_prediction.h"
#include "orbit/propagation.h"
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
    r.Name = name;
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
    double clock1 = 0, clock2 = 0;
    std::string slot1, slot2;
    std::string row9;     // slot 1's countdown line on the pass before
    std::string aosText;  // of the last search
};

struct PairRun {
    std::vector<Change> changes;
    Program program;
    Session s;
};

// The demo's files with RADAT.SAT holding `sets` (the demo's own when
// empty) and the station's latitude and longitude lines replaced by
// `stationLines` when given; satellites `choice` chosen as a pair at
// `clock`, followed for `days` of virtual time at a pass a second.
void RunPair(PairRun& run, const std::vector<ElementsRecord>& sets, const std::string& clock, double days,
             const std::vector<std::string>& parameters = {}, std::vector<int> choice = {1, 2},
             const std::string& stationLines = {}) {
    Session& s = run.s;
    if (stationLines.empty())
        WriteDemoFiles(s);
    else
        WriteDemoFilesWith(s, "latitude = 60.1699\nlongitude = 24.9384", stationLines);
    if (!sets.empty()) s.WriteFile("RADAT.SAT", ElementsFileOf(sets));
    s.PassRate(1);
    AnswerStartUp(s, {choice, 0, clock});
    std::string current;
    double until = 0, elevation = 0;
    std::string row9;
    RunWatched(
        s, run.program,
        [&](const Program& pr, PassEnd end) {
            const double now = pr.satellite.time.CurrentDay;
            if (until == 0) until = now + days;
            const auto& [first, second] = pr.passes.Slots;
            if (end == PassEnd::SetUp)
                run.changes.push_back(
                    {now, current, pr.selection.CurrentName, pr.tracking.SwitchState == Switching::Switched,
                     first.AosDay, second.AosDay, elevation, first.AosClock, second.AosClock,
                     pr.selection.Slots.first, pr.selection.Slots.second, row9, pr.passes.AosText});
            if (end == PassEnd::Paced) row9 = s.Row(9);
            current = pr.selection.CurrentName;
            elevation = pr.satellite.state.Elevation;
            if (now > until) throw StopRun{};
        },
        parameters);
}

std::string Describe(const std::vector<Change>& changes) {
    std::string out;
    char line[160];
    for (const Change& c : changes) {
        std::snprintf(line, sizeof line, "%.5f %s -> %s %s aos %.5f %.5f clock %.0f %.0f el %.1f [%s|%s]\n",
                      c.day, c.from.c_str(), c.to.c_str(), c.switched ? "switched" : "", c.aos1, c.aos2,
                      c.clock1, c.clock2, c.elevationBefore, c.slot1.c_str(), c.slot2.c_str());
        out += line;
    }
    return out;
}

TEST(PairScenario, TheEarlierRiserIsFollowedSlot1TakenBeforeItsRiseAndTheOtherAtTheSet) {
    // A (slot 1) rises at 14:27 UTC, B five minutes earlier, and so on at
    // each pass over the day; both are far below the horizon at 14:00.
    PairRun run;
    RunPair(run, {IssLater("SAT-A", 0), IssLater("SAT-B", -5)}, "2026-11-25 16:00:00", 1.0);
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
    // Six passes of the pair over Helsinki in the day, and no other change.
    EXPECT_EQ(rounds, 6u);
    EXPECT_EQ(c.size(), 2 + 3 * rounds);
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

TEST(PairScenario, TheROptionGivesUpOnEachSideThenSwitchesItselfOff) {
    // At 18:10 UTC neither copy of the ISS rises for Helsinki within a
    // revolution (the next passes come the next morning).
    PairRun run;
    RunPair(run, {IssLater("SAT-A", 0), IssLater("SAT-B", -5)}, "2026-11-25 20:10:00", 0.01, {"a", "r"});
    const std::vector<Change>& c = run.changes;
    SCOPED_TRACE(Describe(c));
    ASSERT_GE(c.size(), 3u);
    const double period = 1 / run.program.satellite.elements.set.MeanMotion;
    // A's search gives up after a revolution and B is taken, not switched,
    // so that rule 6 stays armed.
    EXPECT_TRUE(c[0].from == "SAT-A" && c[0].to == "SAT-B" && !c[0].switched);
    EXPECT_EQ(c[0].clock1, kClockCutShort);
    EXPECT_NEAR(c[0].aos1, c[0].day + period, 1e-9);
    // B's search gives up the same way and gives A back.
    EXPECT_TRUE(c[1].from == "SAT-B" && c[1].to == "SAT-A" && !c[1].switched);
    EXPECT_EQ(c[1].clock2, kClockCutShort);
    EXPECT_NEAR(c[1].aos2, c[1].day + period, 1e-9);
    // Both cut short: the r option is off, and A's next search runs to the
    // rise of the next morning. B rises no earlier than where its search
    // stopped, which is before A's rise: rule 6 takes B for a search of its
    // own, armed still, and then follows B, which rises first, and is
    // disarmed. Without the r option no search is given up, so that is all.
    EXPECT_EQ(run.program.start.StartOption, "");
    EXPECT_EQ(run.program.start.SavedStartOption, "r");
    ASSERT_EQ(c.size(), 4u);
    EXPECT_TRUE(c[2].from == "SAT-A" && c[2].to == "SAT-B" && c[2].switched);
    EXPECT_NE(c[2].clock1, kClockCutShort);
    EXPECT_GT(c[2].aos1, 330.4);
    EXPECT_EQ(c[2].clock2, kClockCutShort);
    EXPECT_TRUE(c[3].from == "SAT-B" && c[3].to == "SAT-B" && c[3].switched);
    EXPECT_EQ(c[3].day, c[2].day);
    EXPECT_NE(c[3].clock2, kClockCutShort);
    EXPECT_LT(c[3].aos2, c[3].aos1);
    EXPECT_NEAR((c[3].aos1 - c[3].aos2) * 1440, 5, 0.5);
    EXPECT_FALSE(run.program.alternation.RiseSwitchArmed);
    EXPECT_EQ(run.program.selection.CurrentName, "SAT-B");
    // Both lines count down to the morning's rises, with the passes' lengths.
    EXPECT_EQ(run.s.TextAt(5, 9, 4), " 1. ");
    EXPECT_EQ(run.s.TextAt(14, 9, 7), " hh.mm ");
    EXPECT_EQ(run.s.TextAt(24, 9, 5), " min ");
    EXPECT_EQ(run.s.TextAt(5, 10, 4), " 2. ");
    EXPECT_EQ(run.s.TextAt(14, 10, 7), " hh.mm ");
    EXPECT_EQ(run.s.TextAt(24, 10, 5), " min ");
}

TEST(PairScenario, APairOfOneSatelliteTakesTheNamesOneAndTwo) {
    // The ISS chosen twice at 14:00 UTC, below the horizon until 14:27.
    PairRun run;
    RunPair(run, {}, "2026-11-25 16:00:00", 0.03, {}, {1, 1});
    const std::vector<Change>& c = run.changes;
    SCOPED_TRACE(Describe(c));
    const std::string name = run.program.catalogue.Entries[0].name;
    ASSERT_GE(c.size(), 2u);
    // The slots take the prefixes on the first pass; the current name keeps
    // its text, which is neither slot's, so its search fills slot 2 and rule
    // 6 changes to slot 1, whose rise is still unknown.
    EXPECT_EQ(c[0].slot1, ("1-" + name).substr(0, 13));
    EXPECT_EQ(c[0].slot2, ("2-" + name).substr(0, 13));
    EXPECT_EQ(c[0].from, name);
    EXPECT_EQ(c[0].to, c[0].slot1);
    EXPECT_TRUE(c[0].switched);
    EXPECT_EQ(c[0].aos1, kAosNotYetKnown);
    EXPECT_GT(c[0].aos2, c[0].day);
    EXPECT_EQ(c[0].clock2, 1427);
    // Followed as slot 1 through its pass; at the set slot 2, whose rise has
    // passed, is taken.
    EXPECT_EQ(c[1].from, c[0].slot1);
    EXPECT_EQ(c[1].to, c[0].slot2);
    EXPECT_LT(c[1].elevationBefore, 0);
    EXPECT_GT(c[1].aos1, c[1].day);
    EXPECT_LT(c[1].aos2, c[1].day);
    // The element set under both names is the same satellite's.
    EXPECT_NEAR(run.program.satellite.elements.set.MeanMotion, DemoRecord("ISS (ZARYA)").MeanMotion, 1e-6);
}

TEST(PairScenario, ARiseAt0000UtcCountsForRule3AndShowsItsPassLength) {
    // The 14:27 pass of the ISS moved to just after midnight for A, B five
    // minutes before it; the clock starts at 23:00 UTC.
    const double minutes = (24 * 60 + 10.0 / 60) - (329.60197 - 329) * 1440;
    PairRun run;
    RunPair(run, {IssLater("SAT-A", minutes), IssLater("SAT-B", minutes - 5)}, "2026-11-26 01:00:00", 0.05);
    const std::vector<Change>& c = run.changes;
    SCOPED_TRACE(Describe(c));
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0].to, "SAT-B");
    EXPECT_EQ(c[0].aosText, "AOS: UTC 0000 26.11.");
    EXPECT_EQ(c[1].to, "SAT-B");
    // A's rise reads 00:00 and counts: rule 3 takes A two minutes before it.
    const Change& take = c[2];
    EXPECT_TRUE(take.from == "SAT-B" && take.to == "SAT-A" && take.switched);
    EXPECT_EQ(take.clock1, 0);
    EXPECT_NEAR((take.aos1 - take.day) * 86400, 0.0014 * 86400, 2);
    // Slot 1's line on the pass before: two minutes to go, and the pass length.
    EXPECT_EQ(take.row9.substr(4, 24), " 1.  0.02 hh.mm  10 min ");
    EXPECT_EQ(std::floor(take.aos1), 330);  // 00:00 on 26 November
}

// IssLater with the epoch carried into 2027 when it passes the end of 2026.
ElementsRecord IssLaterAcrossTheYear(const std::string& name, double minutes) {
    ElementsRecord r = IssLater(name, minutes);
    if (r.EpochDay >= 366) {
        r.EpochDay -= 365;
        r.EpochYear = 27;
    }
    return r;
}

TEST(PairScenario, SetsOfTwoEpochYearsKeepTheirRisesOnOneDayScale) {
    // On 5 January 2027, A's set is of 25 December 2026 and B's of
    // 3 January 2027: each change to the other set moves the day numbers by
    // the year's 365 days, and every rise and countdown stays within the
    // days ahead.
    PairRun run;
    const std::vector<ElementsRecord> sets = {IssLaterAcrossTheYear("SAT-A", 30 * 1440.0),
                                              IssLaterAcrossTheYear("SAT-B", 39 * 1440.0 - 5)};
    ASSERT_EQ(sets[0].EpochYear, 26);
    ASSERT_EQ(sets[1].EpochYear, 27);
    RunPair(run, sets, "2027-01-05 12:00:00", 0.5);
    const std::vector<Change>& c = run.changes;
    SCOPED_TRACE(Describe(c));
    ASSERT_GE(c.size(), 4u);
    for (const Change& change : c) {
        // The day scale is the epoch year of the set current at the change.
        for (double aos : {change.aos1, change.aos2}) {
            if (aos == kAosInPass || aos == kAosNotYetKnown) continue;
            EXPECT_GT(aos, change.day - 0.5) << change.day;
            EXPECT_LT(aos, change.day + 1.5) << change.day;
        }
        // No countdown to a rise a year away.
        EXPECT_EQ(change.row9.find("87"), std::string::npos) << change.row9;
    }
    // Both sets were followed, and the changes did not run back and forth.
    const auto followed = [&](const char* name) {
        return std::count_if(c.begin(), c.end(), [&](const Change& x) { return x.to == name; });
    };
    EXPECT_GT(followed("SAT-A"), 0);
    EXPECT_GT(followed("SAT-B"), 0);
    for (std::size_t k = 2; k < c.size(); ++k)
        EXPECT_FALSE(c[k].to == c[k - 2].to && c[k].to != c[k - 1].to && c[k].day - c[k - 2].day < 0.001)
            << "back and forth at " << c[k].day;
}

TEST(PairScenario, ASecondSatelliteThatNeverRisesIsSearchedOnceAndTheFirstFollowed) {
    // From 35 S, 155 W the demo's geostationary QO-100 (slot 2) never rises;
    // the ISS (slot 1) passes now and then.
    PairRun run;
    RunPair(run, {}, "2026-11-25 16:00:00", 0.3, {}, {1, 7}, "latitude = -35\nlongitude = -155");
    const std::vector<Change>& c = run.changes;
    SCOPED_TRACE(Describe(c));
    ASSERT_GE(c.size(), 2u);
    // Its first search reaches the ten-day limit and leaves a day, not 1.0,
    // so rule 2 does not restart it; rule 6 follows the ISS.
    EXPECT_EQ(c[0].to, "QO-100");
    EXPECT_EQ(c[1].to, "ISS");
    EXPECT_EQ(c[1].clock2, kClockCutShort);
    EXPECT_NEAR(c[1].aos2, c[0].day + kSearchLimitDays, 0.01);
    // Only the ISS from then on, through its passes of the next hours.
    for (std::size_t k = 2; k < c.size(); ++k) {
        EXPECT_EQ(c[k].to, "ISS") << c[k].day;
        EXPECT_EQ(c[k].aos2, c[1].aos2) << c[k].day;
    }
    EXPECT_GT(c.size(), 3u);
    EXPECT_EQ(run.program.selection.CurrentName, "ISS");
}

// The ISS and AO-10 of the demo as a pair in r mode over a whole day, in
// either order. The ISS's searches are given up a revolution at a time and
// AO-10's while its rise lies beyond its long revolution, until both are cut
// short and the r option switches itself off; from then on the searches run
// to the rises. Slot 1 has priority: whenever its satellite is up it is the
// one followed, and the pair changes only at rises, sets and searches.
struct RModeDay {
    const char* slot1;
    const char* slot1TleName;
    std::vector<int> choice;  // catalogue numbers of slot 1 and slot 2
    int slot1Passes;          // over Helsinki in the day
};

TEST(PairScenario, InRModeEveryPassOfSlot1IsFollowedThroughTheDay) {
    for (const RModeDay& order :
         {RModeDay{"ISS", "ISS (ZARYA)", {1, 3}, 6}, RModeDay{"AO-10", "PHASE 3B (AO-10)", {3, 1}, 2}}) {
        SCOPED_TRACE(order.slot1);
        PairRun run;
        Session& s = run.s;
        WriteDemoFiles(s);
        s.PassRate(1);
        AnswerStartUp(s, {order.choice, 0, "2026-11-25 16:00:00"});
        s.Until("annetaan k/e ?").Key("e");  // AO-10's attitude: aimed at the Earth's centre
        // The name followed at every paced pass, with its instant.
        std::vector<std::pair<double, std::string>> followed;
        double until = 0;
        std::string current;
        RunWatched(s, run.program,
                   [&](const Program& pr, PassEnd end) {
                       const double now = pr.satellite.time.CurrentDay;
                       if (until == 0) until = now + 1;
                       const auto& [first, second] = pr.passes.Slots;
                       if (end == PassEnd::SetUp)
                           run.changes.push_back({now, current, pr.selection.CurrentName,
                                                  pr.tracking.SwitchState == Switching::Switched,
                                                  first.AosDay, second.AosDay, pr.satellite.state.Elevation,
                                                  first.AosClock, second.AosClock, pr.selection.Slots.first,
                                                  pr.selection.Slots.second, "", pr.passes.AosText});
                       if (end == PassEnd::Paced) followed.emplace_back(now, pr.selection.CurrentName);
                       current = pr.selection.CurrentName;
                       if (now > until) throw StopRun{};
                   },
                   {"a", "r"});
        const std::vector<Change>& c = run.changes;
        SCOPED_TRACE(Describe(c));
        ASSERT_FALSE(followed.empty());
        EXPECT_EQ(run.program.start.StartOption, "");  // switched off on the way
        // Slot 1's satellite by the tracker's own orbit model at every paced pass.
        const ElementSet set = ElementSetFromRecord(DemoRecord(order.slot1TleName));
        const StationGeometry station = DemoStation();
        const SatelliteConstants constants = PrepareSatellite(set, followed.front().first, station, {});
        OrbitOrientation orientation;
        ResetOrbitNumber(orientation);
        int passes = 0, missed = 0;
        bool wasUp = false;
        double firstMissed = 0;
        for (const auto& [day, name] : followed) {
            const bool up = SatelliteAt(set, constants, orientation, station, day).ElevationWhole >= 0;
            passes += up && !wasUp;
            wasUp = up;
            if (up && name != order.slot1 && missed++ == 0) firstMissed = day;
        }
        EXPECT_EQ(passes, order.slot1Passes);
        EXPECT_EQ(missed, 0) << "passes missed, the first at day " << firstMissed;
        // No thrash: at most three changes in any ten minutes (a set, the
        // search of a slot cut short, the earlier riser).
        for (std::size_t k = 3; k < c.size(); ++k)
            EXPECT_GT(c[k].day - c[k - 3].day, 10.0 / 1440) << "four changes from day " << c[k - 3].day;
    }
}

}  // namespace
}  // namespace kiertola::testing
