// The two-satellite alternation: the rules one by one on chosen states,
// then whole stories of a pair over simulated hours in the tracking rig.
#include "program/alternation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "orbit/geometry.h"
#include "session.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

TEST(Alternation, EqualNamesTakePrefixesAndTheCurrentNameKeepsItsText) {
    Program program;
    program.selection.Slots = {"AO-7", "AO-7"};
    program.selection.CurrentName = "AO-7";
    program.alternation.RiseGuard = false;
    EqualPairNames(program);
    EXPECT_EQ(program.selection.Slots.first, "1-AO-7");
    EXPECT_EQ(program.selection.Slots.second, "2-AO-7");
    EXPECT_EQ(program.selection.CurrentName, "AO-7");
    EXPECT_TRUE(program.alternation.RiseGuard);
    EqualPairNames(program);  // once only
    EXPECT_EQ(program.selection.Slots.first, "1-AO-7");

    program.selection.Slots = {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"};
    EqualPairNames(program);
    EXPECT_EQ(program.selection.Slots.first, "1-ABCDEFGHIJK");
    EXPECT_EQ(program.selection.Slots.second, "2-ABCDEFGHIJK");

    program.selection.Slots = {"", ""};
    EqualPairNames(program);
    EXPECT_EQ(program.selection.Slots.first, "");
}

struct Rise {
    double day, clock;  // AosDay and AosClock of a slot
};

// A state of the pair for one rule: slot 1 is "A", slot 2 "B".
struct RuleCase {
    const char* what;
    const char* current;
    bool rOption;
    Rise first, second;
    double elevationWhole;
    bool armed;
    const char* changedTo;  // "" for none
    bool switched;
    bool armedAfter;
    double firstAosAfter, secondAosAfter;
};

constexpr double kNow = 330.5;

TEST(Alternation, RulesTakeTheSatelliteTheyShould) {
    const double soon = kNow + 0.001, later = kNow + 0.1, past = kNow - 0.01;
    const RuleCase after[] = {
        {"1: back to slot 1 cut short",
         "B",
         true,
         {past, -1},
         {later, 1500},
         -5,
         true,
         "A",
         false,
         true,
         past,
         later},
        {"1: not before its give-up instant",
         "B",
         true,
         {soon, -1},
         {later, 1500},
         -5,
         true,
         "",
         false,
         true,
         soon,
         later},
        {"1: not without the r option",
         "B",
         false,
         {past, -1},
         {later, 1500},
         -5,
         true,
         "",
         false,
         true,
         past,
         later},
        {"2: slot 2 not yet searched",
         "A",
         false,
         {later, 1300},
         {1.0, 0},
         -5,
         true,
         "B",
         false,
         true,
         later,
         1.0},
        {"2: back to slot 2 cut short",
         "A",
         true,
         {later, 1300},
         {past, -1},
         -5,
         true,
         "B",
         false,
         true,
         later,
         past},
        {"2: not before its give-up instant",
         "A",
         true,
         {later, 1300},
         {soon, -1},
         -5,
         true,
         "",
         false,
         true,
         later,
         soon},
    };
    const RuleCase tracking[] = {
        {"3: slot 1 two minutes before its rise",
         "B",
         false,
         {soon, 1300},
         {later, 1500},
         20,
         true,
         "A",
         true,
         true,
         soon,
         later},
        {"3: also for a rise at 00:00 UTC",
         "B",
         false,
         {soon, 0},
         {later, 1500},
         20,
         true,
         "A",
         true,
         true,
         soon,
         later},
        {"3: not for a search cut short",
         "B",
         false,
         {soon, -1},
         {later, 1500},
         -5,
         false,
         "",
         false,
         false,
         soon,
         later},
        {"3: not 3 minutes before",
         "B",
         false,
         {kNow + 0.0021, 1300},
         {later, 1500},
         20,
         true,
         "",
         false,
         true,
         kNow + 0.0021,
         later},
        {"4: the current satellite rises",
         "A",
         false,
         {soon, 1300},
         {later, 1500},
         0,
         false,
         "",
         false,
         true,
         0,
         later},
        {"4: only once", "A", false, {soon, 1300}, {later, 1500}, 3, true, "", false, true, soon, later},
        {"5: guard closed while slot 1 is about to rise",
         "A",
         false,
         {soon, 1300},
         {later, 1500},
         -2,
         true,
         "",
         false,
         true,
         soon,
         later},
        {"6: at the set, the earlier riser",
         "A",
         false,
         {later, 1300},
         {soon, 1500},
         -2,
         true,
         "B",
         true,
         false,
         later,
         soon},
        {"6: a rise already passed counts first",
         "A",
         false,
         {later, 1300},
         {0, 1500},
         -2,
         true,
         "B",
         true,
         true,
         later,
         0},
        {"6: slot 1 only when strictly earlier",
         "A",
         false,
         {later, 1300},
         {later, 1500},
         -2,
         true,
         "B",
         true,
         false,
         later,
         later},
        {"6: slot 1 when earlier",
         "B",
         false,
         {later, 1300},
         {kNow + 0.2, 1500},
         -2,
         true,
         "A",
         true,
         false,
         later,
         kNow + 0.2},
        {"6: a cut-short slot before its give-up instant comes last",
         "B",
         true,
         {later, -1},
         {kNow + 0.2, 1500},
         -2,
         true,
         "B",
         true,
         false,
         later,
         kNow + 0.2},
        {"6: without the r option a slot cut short counts from where it stopped, for its search",
         "B",
         false,
         {later, -1},
         {kNow + 0.2, 1500},
         -2,
         true,
         "A",
         true,
         true,
         later,
         kNow + 0.2},
        {"6: two slots cut short disarm",
         "A",
         false,
         {later, -1},
         {kNow + 0.2, -1},
         -2,
         true,
         "A",
         true,
         false,
         later,
         kNow + 0.2},
        {"6: not disarmed",
         "A",
         false,
         {later, 1300},
         {soon, 1500},
         -2,
         false,
         "",
         false,
         false,
         later,
         soon},
    };
    Session s;
    s.WriteFile("RADAT.SAT", ElementsFileOf({DemoRecord("ISS (ZARYA)"), DemoRecord("SAUDISAT 1C (SO-50)")}));
    auto run = [&](const RuleCase& c, bool duringTracking) {
        Program program;
        program.rows.Set(1, 2, 3);
        std::string changed;
        s.RunWith([&](Platform& p) {
            program.selection.Slots = {"A", "B"};
            program.selection.TwoSatelliteMode = true;
            program.selection.CurrentName = c.current;
            program.start.StartOption = c.rOption ? "r" : "";
            program.passes.Slots[0].AosDay = c.first.day;
            program.passes.Slots[0].AosClock = c.first.clock;
            program.passes.Slots[1].AosDay = c.second.day;
            program.passes.Slots[1].AosClock = c.second.clock;
            program.satellite.time = TimeAt(kNow);
            program.satellite.state.ElevationWhole = c.elevationWhole;
            program.alternation.RiseSwitchArmed = c.armed;
            EqualPairNames(program);
            const SatelliteChange result =
                duringTracking ? AlternationDuringTracking(program, p) : AlternationAfterSearch(program, p);
            if (result == SatelliteChange::Changed) changed = program.selection.CurrentName;
        });
        EXPECT_EQ(changed, c.changedTo) << c.what;
        EXPECT_EQ(program.tracking.SwitchState == Switching::Switched, c.switched) << c.what;
        EXPECT_EQ(program.alternation.RiseSwitchArmed, c.armedAfter) << c.what;
        EXPECT_EQ(program.passes.Slots[0].AosDay, c.firstAosAfter) << c.what;
        EXPECT_EQ(program.passes.Slots[1].AosDay, c.secondAosAfter) << c.what;
        if (!changed.empty()) {
            EXPECT_TRUE(program.passes.SearchRequested) << c.what;
        }
    };
    for (const RuleCase& c : after) run(c, false);
    for (const RuleCase& c : tracking) run(c, true);
}

// --- stories of a pair -------------------------------------------------------------------

constexpr double kStep = 10.0 / 86400;  // the rig's pass: 10 s of time
constexpr double kAfternoon = 329.2;    // hours before the ISS's first pass of the day at Helsinki

// A twin of the ISS five minutes ahead of it on the same orbit: it rises
// first, and the ISS rises while it is up.
ElementsRecord Leader() {
    ElementsRecord r = DemoRecord("ISS (ZARYA)");
    r.Name = "LEADER";
    r.MeanAnomalyAtEpoch += 5.0 / 1440 * r.MeanMotion * 360;
    return r;
}

std::string PairFile(const ElementsRecord& second) {
    ElementsRecord iss = DemoRecord("ISS (ZARYA)");
    iss.Name = "ISS";
    return ElementsFileOf({iss, second});
}

// A pair's story on the tracking rig: the elements file of the story, the
// program, and the rig's passes of stepDays each.
class AlternationStory : public ::testing::Test {
protected:
    template <class Story>
    void Tell(const std::string& elements, Story story) {
        s.WriteFile("RADAT.SAT", elements);
        s.RunWith([&](Platform& p) {
            TrackingRig rig(program, p, stepDays);
            story(rig);
        });
    }

    Session s;
    Program program;
    double stepDays = kStep;
};

TEST_F(AlternationStory, EarlierRiserFollowedSlot1TakenBeforeItsRiseAndTheOtherAtTheSet) {
    double issRise = 0, issSet = 0;
    Tell(PairFile(Leader()), [&](TrackingRig& rig) {
        rig.Select("ISS", "LEADER", kAfternoon);
        // ISS searched, then LEADER for its first search, then LEADER again
        // as the earlier riser.
        rig.FinishSearch();
        issRise = program.passes.Slots[0].AosDay;
        issSet = program.passes.Slots[0].LosDay;
        while (rig.Changes().size() < 2) rig.Pass();
        rig.FinishSearch();
        const double leaderRise = program.passes.Slots[1].AosDay;
        rig.RunUntil(issSet + 0.01);
        const auto& c = rig.Changes();
        ASSERT_GE(c.size(), 4u);
        EXPECT_EQ(c[0].to, "LEADER");
        EXPECT_STREQ(c[0].by, "after search");
        EXPECT_EQ(c[1].to, "LEADER");
        EXPECT_STREQ(c[1].by, "tracking");
        EXPECT_LT(leaderRise, issRise);  // LEADER rises first ...
        // ... and was followed until the ISS came within 0.0014 day of its rise,
        EXPECT_EQ(c[2].from, "LEADER");
        EXPECT_EQ(c[2].to, "ISS");
        EXPECT_GT(c[2].fromElevation, 0);  // taken over during LEADER's pass
        EXPECT_NEAR(c[2].day, issRise - kRiseMarginDays, kStep);
        // ... then the ISS through its pass, and LEADER again once it had set.
        EXPECT_EQ(c[3].from, "ISS");
        EXPECT_EQ(c[3].to, "LEADER");
        EXPECT_GT(c[3].day, issSet);
        EXPECT_LT(c[3].day, issSet + 0.002);
        EXPECT_LT(c[3].fromElevation, 0);
        EXPECT_LE(c.size(), 5u);  // LEADER searched once more as the earlier riser of the next passes
        EXPECT_TRUE(s.FileExists("LEADER.NXT") || s.FileExists("ISS.NXT"));
    });
}

TEST_F(AlternationStory, ROptionGivesUpOnEachSideThenSwitchesItselfOff) {
    Tell(PairFile(Leader()), [&](TrackingRig& rig) {
        rig.Select("ISS", "LEADER", kAfternoon, true);
        // Neither rises within a period of the afternoon.
        rig.FinishSearch();
        rig.Pass();
        rig.FinishSearch();
        const auto& c = rig.Changes();
        ASSERT_EQ(c.size(), 2u);
        EXPECT_STREQ(c[0].by, "give-up");
        EXPECT_EQ(c[0].to, "LEADER");
        EXPECT_STREQ(c[1].by, "give-up");
        EXPECT_EQ(c[1].to, "ISS");
        EXPECT_EQ(program.passes.Slots[0].AosClock, kClockCutShort);
        EXPECT_EQ(program.passes.Slots[1].AosClock, kClockCutShort);
        EXPECT_FALSE(s.FileExists("ISS.NXT"));  // no file for a search given up
        // Both cut short: the r option goes, and the ISS's search runs to its rise.
        rig.Pass();
        rig.FinishSearch();
        EXPECT_EQ(program.start.StartOption, "");
        EXPECT_NE(program.passes.Slots[0].AosClock, kClockCutShort);
        EXPECT_GT(program.passes.Slots[0].AosDay, kAfternoon + 0.2);
        rig.Pass();
        EXPECT_TRUE(s.FileExists("ISS.NXT"));
    });
}

// An elliptical satellite whose rise lies hours ahead and a low one that
// does not rise within its next revolution: the low one's search is given up
// a period at a time, and it is searched again only once that period has
// passed, not every few seconds.
TEST_F(AlternationStory, CutShortSlotWaitsForItsGiveUpInstant) {
    ElementsRecord heo = DemoRecord("PHASE 3B (AO-10)");
    heo.Name = "AO-10";
    Tell(PairFile(heo), [&](TrackingRig& rig) {
        rig.Select("ISS", "AO-10", kAfternoon, true);
        // Six hours are 2160 passes and a search of each satellite per ISS period.
        rig.RunUntil(kAfternoon + 0.25, 20000);
        ASSERT_GE(rig.Now(), kAfternoon + 0.25);
        int lowSearches = 0;
        for (const ChangeEvent& e : rig.Changes()) lowSearches += e.to == "ISS";
        // one search of the ISS for each of its periods in the six hours, and
        // one of AO-10 after each of them
        EXPECT_GE(lowSearches, 3);
        EXPECT_LE(lowSearches, 6);
        EXPECT_LE(rig.Changes().size(), 14u);
        for (std::size_t k = 1; k < rig.Changes().size(); ++k) {
            const ChangeEvent& e = rig.Changes()[k];
            if (e.to == "ISS") {
                EXPECT_GT(e.day - rig.Changes()[k - 1].day, 0.05) << k;
            }
        }
        // AO-10's rise stays found and the ISS's last search has found its rise.
        EXPECT_NE(program.passes.Slots[1].AosClock, kClockCutShort);
    });
}

// A pair of one satellite twice: the slots take their prefixes on the first
// pass, the search of the unprefixed current name fills slot 2, and the
// change to slot 1 follows the same satellite under its prefixed name.
TEST_F(AlternationStory, EqualNamesFollowOneSatelliteUnderBothPrefixes) {
    Tell(PairFile(Leader()), [&](TrackingRig& rig) {
        rig.Select("ISS", "ISS", kAfternoon);
        rig.Pass();
        EXPECT_EQ(program.selection.Slots.first, "1-ISS");
        EXPECT_EQ(program.selection.Slots.second, "2-ISS");
        EXPECT_EQ(program.selection.CurrentName, "ISS");
        rig.FinishSearch();
        EXPECT_EQ(program.passes.Slots[0].AosDay, kAosNotYetKnown);
        EXPECT_TRUE(RiseFound(program.passes.Slots[1]));
        rig.RunUntil(kAfternoon + 0.01);
        ASSERT_FALSE(rig.Changes().empty());
        EXPECT_EQ(rig.Changes()[0].to, "1-ISS");
        EXPECT_NEAR(program.satellite.elements.set.MeanMotion, DemoRecord("ISS (ZARYA)").MeanMotion, 1e-6);
        EXPECT_TRUE(s.FileExists("1-ISS.NXT"));
    });
}

// A geostationary satellite below the horizon beside a low orbit: its one
// search ends at the limit, and it is not searched again and again.
TEST_F(AlternationStory, LimitedSearchOfSlot2IsNotRestarted) {
    ElementsRecord geo = DemoRecord("ES'HAIL 2");
    geo.Name = "QO-100";
    Tell(PairFile(geo), [&](TrackingRig& rig) {
        program.station.Geometry = MakeStationGeometry(-60.0, -155.0, 0);
        rig.Select("ISS", "QO-100", kAfternoon);
        rig.RunUntil(kAfternoon + 0.3);
        const auto& c = rig.Changes();
        ASSERT_GE(c.size(), 2u);
        EXPECT_EQ(c[0].to, "QO-100");
        EXPECT_EQ(program.passes.Slots[1].AosClock, kClockCutShort);
        EXPECT_NEAR(program.passes.Slots[1].AosDay, kAfternoon + kSearchLimitDays, 0.01);
        int geoChanges = 0;
        for (const ChangeEvent& e : c) geoChanges += e.to == "QO-100";
        EXPECT_EQ(geoChanges, 1);
        EXPECT_EQ(program.selection.CurrentName, "ISS");
    });
}

// The geostationary satellite as slot 1 beside the ISS, from a station it
// never rises for: each of its searches runs to the ten-day limit. When that
// limit has passed it is searched again at a set of the ISS, and the ISS is
// followed again after the search, not left for good.
TEST_F(AlternationStory, LimitedSearchOfSlot1IsRepeatedAndTheOtherFollowedAgain) {
    ElementsRecord geo = DemoRecord("ES'HAIL 2");
    geo.Name = "QO-100";
    ElementsRecord iss = DemoRecord("ISS (ZARYA)");
    iss.Name = "ISS";
    stepDays = 60.0 / 86400;
    Tell(ElementsFileOf({geo, iss}), [&](TrackingRig& rig) {
        program.station.Geometry = MakeStationGeometry(-60.0, -155.0, 0);
        rig.Select("QO-100", "ISS", kAfternoon);
        rig.RunUntil(kAfternoon + kSearchLimitDays + 0.5);
        const auto& c = rig.Changes();
        const auto toGeo = [](const ChangeEvent& e) { return e.to == "QO-100"; };
        ASSERT_EQ(std::count_if(c.begin(), c.end(), toGeo), 1);
        const auto search = std::find_if(c.begin(), c.end(), toGeo);
        // Once at a set of the ISS, near the end of the first ten days; the
        // search ends at the limit again.
        EXPECT_EQ(search->from, "ISS");
        EXPECT_GT(search->day, kAfternoon + kSearchLimitDays - 1);
        EXPECT_NEAR(program.passes.Slots[0].AosDay, search->day + kSearchLimitDays, 0.01);
        // Straight back to the ISS, which is followed pass after pass.
        ASSERT_GT(c.end() - search, 3);
        EXPECT_EQ(search[1].to, "ISS");
        EXPECT_EQ(search[1].day, search[0].day);
        EXPECT_EQ(c.back().to, "ISS");
        EXPECT_EQ(program.selection.CurrentName, "ISS");
        EXPECT_TRUE(RiseFound(program.passes.Slots[1]));
    });
}

// Two satellites that never rise: each is searched to the limit, and the
// pair does not go on changing from one to the other.
TEST_F(AlternationStory, TwoSlotsThatNeverRiseAreSearchedOnceEach) {
    ElementsRecord geo = DemoRecord("ES'HAIL 2");
    geo.Name = "QO-100";
    ElementsRecord other = geo;
    other.Name = "GEO-2";
    other.MeanAnomalyAtEpoch = std::fmod(other.MeanAnomalyAtEpoch + 20, 360);
    stepDays = 60.0 / 86400;
    Tell(ElementsFileOf({geo, other}), [&](TrackingRig& rig) {
        program.station.Geometry = MakeStationGeometry(-60.0, -155.0, 0);
        rig.Select("QO-100", "GEO-2", kAfternoon);
        rig.RunUntil(kAfternoon + 1);
        EXPECT_EQ(program.passes.Slots[0].AosClock, kClockCutShort);
        EXPECT_EQ(program.passes.Slots[1].AosClock, kClockCutShort);
        EXPECT_LE(rig.Changes().size(), 3u);
        EXPECT_FALSE(program.alternation.RiseSwitchArmed);
    });
}

}  // namespace
}  // namespace kiertola::testing
