/*
 * Checks how land runs are turned to a station's longitude. MapShift gives a shift in whole
 * columns, LongitudeZeroColumn places the zero meridian with it, and ShiftAndSplitRuns moves the
 * runs, wrapping them within columns 32..608. The two edge columns are the same meridian, 576
 * columns apart for 360 degrees. Tables of single cases come first, then the store limit, then the
 * whole demo map at several stations.
 */
#include "map/map_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace kiertola {
namespace {

// A fatal ASSERT needs a function returning void, so this one uses EXPECT. The caller checks for
// 1232 runs, which is where a demo file that could not be read stops the test.
std::vector<MapRun> DemoRuns() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/demo/land-runs.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const LandRuns r = ParseLandRuns(s.str());
    EXPECT_TRUE(r.errors.empty());
    return r.runs;
}

TEST(MapShift, FromTheStationLongitude) {
    struct Case {
        double longitude;
        int shift;
        double x0;
    };
    // One column is 360 / 576 = 0.625 degrees, and the shift runs against the longitude: 100 E
    // gives -160, so x0 is 320 - 160 = 160. Half a column, 0.3125, rounds away from zero.
    const Case cases[] = {
        {0.0, 0, 320},
        {0.3124, 0, 320},
        {-0.3124, 0, 320},
        {0.3125, -1, 319},
        {-0.3125, 1, 321},
        {100.0, -160, 160},
        {-10.0, 16, 336},
        {180.0, -288, 32},
        {-180.0, 288, 608},
        {179.9, -288, 32},
        {-179.9, 288, 608},
        {25.0, -40, 280},
        // Beyond the range the file check allows: round the circle; no number, the meridian.
        {385.0, -40, 280},
        {-1.34e9, 128, 448},
        {std::nan(""), 0, 320},
        {std::numeric_limits<double>::infinity(), 0, 320},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapShift(c.longitude), c.shift) << c.longitude;
        EXPECT_EQ(LongitudeZeroColumn(MapShift(c.longitude)), c.x0) << c.longitude;
    }
    // x0 is brought into 32..608 once, as the shift of an east-positive 0..360 longitude needs.
    EXPECT_EQ(LongitudeZeroColumn(-560), 336);  // 350 E, the same meridian as 10 W
}

TEST(ShiftAndSplitRuns, TheWorkedExamplesAndTheEdges) {
    struct Case {
        const char* what;
        double longitude;
        MapRun run;
        std::vector<StoredRun> stored;
    };
    // At 10 W the shift is 16: 584..604 becomes 600..620, is cut at 608, and the rest less 576 is
    // 32..44. The part that needs no wrapping is stored first, and the comparison depends on that
    // order. A run that only touches an edge stays in one piece, so no zero-width piece is stored.
    const Case cases[] = {
        {"Greenwich: nothing moves", 0.0, {0, 50, 40, 60}, {{50, 40, 60}}},
        {"100 E: moved whole past the left edge", 100.0, {0, 60, 40, 60}, {{60, 456, 476}}},
        {"10 W: split at the right edge", -10.0, {0, 70, 584, 604}, {{70, 600, 608}, {70, 32, 44}}},
        {"180: split at the left edge", 180.0, {0, 80, 300, 330}, {{80, 32, 42}, {80, 588, 608}}},
        {"180: moved whole", 180.0, {0, 80, 40, 60}, {{80, 328, 348}}},
        {"ending on 608 stays", -10.0, {0, 90, 576, 592}, {{90, 592, 608}}},
        {"starting on 608 moves whole", -10.0, {0, 90, 592, 600}, {{90, 32, 40}}},
        {"ending on 32 moves whole", 10.0, {0, 90, 32, 48}, {{90, 592, 608}}},
        {"starting on 32 stays", 10.0, {0, 90, 48, 60}, {{90, 32, 44}}},
        {"a whole row splits", -10.0, {0, 100, 32, 608}, {{100, 48, 608}, {100, 32, 48}}},
    };
    for (const auto& c : cases) {
        const MapRun runs[] = {c.run};
        const ShiftedRuns out = ShiftAndSplitRuns(runs, MapShift(c.longitude));
        EXPECT_EQ(out.runs, c.stored) << c.what;
        EXPECT_EQ(out.needed, c.stored.size()) << c.what;
        EXPECT_FALSE(out.overflow) << c.what;
    }
}

TEST(ShiftAndSplitRuns, TheStoreIsNeverWrittenPast) {
    // Shift 16: one run on row 31 splits, the other two do not: four entries.
    const std::vector<MapRun> runs = {{0, 30, 100, 110}, {0, 31, 590, 600}, {0, 32, 200, 210}};
    const ShiftedRuns full = ShiftAndSplitRuns(runs, 16, 4);
    EXPECT_FALSE(full.overflow);
    EXPECT_EQ(full.needed, 4u);
    EXPECT_EQ(full.runs.size(), 4u);

    // With two places, 116..126 and 606..608 are kept and the rest is dropped, while needed goes
    // on counting to 4. A caller can thus tell how large a store would do.
    const ShiftedRuns over = ShiftAndSplitRuns(runs, 16, 2);
    EXPECT_TRUE(over.overflow);
    EXPECT_EQ(over.needed, 4u);
    ASSERT_EQ(over.runs.size(), 2u);
    EXPECT_EQ(over.runs[1],
              (StoredRun{31, 606, 608}));  // the first half of the split run took the last place

    EXPECT_TRUE(ShiftAndSplitRuns({}, 16).runs.empty());  // an empty map file: no land at all
}

TEST(ShiftAndSplitRuns, TheDemoMapFitsTheStoreForAnyStation) {
    const std::vector<MapRun> runs = DemoRuns();
    ASSERT_EQ(runs.size(), 1232u);
    for (double longitude : {-180.0, -100.0, -10.0, 0.0, 25.0, 100.0, 179.9, 180.0}) {
        const ShiftedRuns out = ShiftAndSplitRuns(runs, MapShift(longitude));
        EXPECT_FALSE(out.overflow) << longitude;
        EXPECT_EQ(out.runs.size(), out.needed) << longitude;
        EXPECT_LE(out.needed, kMapRunStoreSize) << longitude;
        for (const StoredRun& r : out.runs) {
            ASSERT_GE(r.first, kMapFirstColumn) << longitude;
            ASSERT_LE(r.last, kMapLastColumn) << longitude;
            ASSERT_LE(r.first, r.last) << longitude;
        }
    }
    // The worst station: 1330 runs at shift +252 (157.5 W), as the map's notes found.
    const WorstSplit worst = WorstCaseSplit(runs);
    // At this shift 1330 - 1232 = 98 runs are split in two. The line below confirms the search by
    // making the shift itself, 157.5 / 0.625 = 252.
    EXPECT_EQ(worst.needed, 1330u);
    EXPECT_EQ(ShiftAndSplitRuns(runs, 252).needed, 1330u);
}

}  // namespace
}  // namespace kiertola
