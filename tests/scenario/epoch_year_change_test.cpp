// Element sets of another epoch year made current by F5, F6 and F7 while
// the program runs on the demo station: the day numbers of the run count
// from the new set's year at once, so that the satellite is computed at the
// real instant, not a year away from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/pair_file.h"
#include "orbit/propagation.h"
#include "pass_scenarios.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

// The ISS of 2026 (number 1) and two sets of 2025 (numbers 2 and 3), the
// latter also stored as pair 1.
std::vector<ElementsRecord> Sets() {
    ElementsRecord iss = DemoRecord("ISS (ZARYA)");
    iss.Name = "ISS";
    ElementsRecord a = DemoRecord("SAUDISAT 1C (SO-50)");
    a.Name = "OLD-A";
    a.EpochYear = 25;
    ElementsRecord b = DemoRecord("OSCAR 7 (AO-7)");
    b.Name = "OLD-B";
    b.EpochYear = 25;
    return {iss, a, b};
}

std::string PairFileOf(const PairRecord& pair) {
    std::string bytes;
    for (const PairRecord& r : {PairRecord{}, pair}) {
        const EncodedRecord e = EncodePairRecord(r);
        bytes.append((*e).begin(), (*e).end());
    }
    return bytes;
}

struct EpochCase {
    const char* path;
    std::vector<std::string> parameters;
    int startWith;     // catalogue number chosen at start
    std::string keys;  // key-script lines that make the other set current
    int expectYear;    // the four-digit epoch year of the sets followed afterwards
};

TEST(EpochYearChange, EveryWayToAnotherYearsSetComputesItAtTheRealInstant) {
    const EpochCase cases[] = {
        {"F5 to a set of 2025", {}, 1, "key F5\nuntil \"(tai kierratys 0) ? \"\ntype 2\nkey Enter\n", 2025},
        {"F5 back to a set of 2026",
         {},
         2,
         "key F5\nuntil \"(tai kierratys 0) ? \"\ntype 1\nkey Enter\n",
         2026},
        {"F6 to a pair of 2025", {}, 1, "key F6\nuntil \"Valitaan <v>\"\nkey v\n", 2025},
        {"F6 to a set of 2025 alone",
         {},
         1,
         "key F6\nuntil \"Valitaan <v>\"\nkey s\nuntil \"(tai kierratys 0) ? \"\ntype 2\nkey Enter\n",
         2025},
        {"F7 to a start pair of 2025", {"a", "x", "1"}, 1, "key F7\n", 2025},
    };
    for (const EpochCase& c : cases) {
        SCOPED_TRACE(c.path);
        Session s;
        WriteDemoFiles(s);
        s.WriteFile("RADAT.SAT", ElementsFileOf(Sets()));
        s.WriteFile(kPairFile, PairFileOf({1, "OLD-A", "OLD-B"}));
        AnswerStartUp(s, {{c.startWith}, 0, "2026-11-25 16:00:00"});
        s.WaitMs(20000).Script(c.keys);
        Program program;
        const StationGeometry station = DemoStation();
        int compared = 0;
        bool lastPaced = false;
        double lastInstant = 0;  // the UTC instant of the last clock reading, as a day of 2026
        std::string lastName;
        // The largest departures from the real instant and the orbit model.
        double dayOff = 0, elevationOff = 0, azimuthOff = 0, rangeOff = 0;
        std::vector<double> farRises;  // rises found that do not lie in the hours ahead
        RunWatched(
            s, program,
            [&](const Program& pr, PassEnd end) {
                const SatelliteSection& sat = pr.satellite;
                const ElementSet& set = sat.elements.set;
                // The clock reading of this pass, independent of any day scale.
                const double instant = sat.time.Utc.DayOfYear + sat.time.UtcHours / 24;
                const bool changed = pr.selection.CurrentName != lastName;
                const bool after = set.EpochYearFull == c.expectYear;
                // 1 January 2026 is day 366 of 2025.
                const double yearDays = set.EpochYearFull == 2025 ? 365 : 0;
                if (after && end != PassEnd::SearchStep) {
                    dayOff = std::max(dayOff, std::fabs(sat.time.CurrentDay - (instant + yearDays)));
                    // The searches ran on the same scale: a rise a year away or long past is not one.
                    for (const PassSlot& slot : pr.passes.Slots)
                        if (RiseFound(slot) && slot.AosDay != kAosInPass &&
                            (slot.AosDay < sat.time.CurrentDay - 0.2 ||
                             slot.AosDay > sat.time.CurrentDay + 2))
                            farRises.push_back(slot.AosDay);
                }
                if (after && end == PassEnd::Paced && lastPaced && !changed) {
                    // This pass computed the satellite at the previous reading.
                    const double day = lastInstant + yearDays;
                    OrbitOrientation orientation;
                    const SatelliteState expected = SatelliteAt(
                        set, PrepareSatellite(set, day, station, sat.attitude), orientation, station, day);
                    elevationOff =
                        std::max(elevationOff, std::fabs(sat.state.Elevation - expected.Elevation));
                    azimuthOff = std::max(azimuthOff, std::fabs(sat.state.Azimuth - expected.Azimuth));
                    rangeOff = std::max(rangeOff, std::fabs(sat.state.Range - expected.Range));
                    if (++compared == 300) throw StopRun{};
                }
                lastPaced = end == PassEnd::Paced;
                lastInstant = instant;
                lastName = pr.selection.CurrentName;
            },
            c.parameters);
        EXPECT_EQ(compared, 300) << s.Dump();
        EXPECT_LT(dayOff, 1e-6);
        EXPECT_LT(elevationOff, 0.01);  // degrees
        EXPECT_LT(azimuthOff, 0.001);   // radians
        EXPECT_LT(rangeOff, 1);         // km
        EXPECT_TRUE(farRises.empty()) << "a rise at day " << (farRises.empty() ? 0 : farRises.front());
        EXPECT_EQ(program.satellite.elements.set.EpochYearFull, c.expectYear);
    }
}

}  // namespace
}  // namespace kiertola::testing
