#include "program/status_display.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

TEST(DistanceLine, KilometresBelow100000AndThousandsFromThere) {
    struct Case {
        double height, range;
        const char* line;
    };
    // Beyond 100000 km from the station the satellite is at least 87000 km up.
    const Case cases[] = {
        {1234.2, 1234.2, "Etaisyys maapallosta  1234 km, asemasta  1235 km"},  // 0.5 added to the range
        {412.4, 2345.5, "Etaisyys maapallosta   412 km, asemasta  2346 km"},
        {93000.0, 99999.0, "Etaisyys maapallosta 93000 km, asemasta 100000 km"},
        {94000.0, 100000.0, "Etaisyys maapalloon 94.0E03, asemaan 100.0E03 km"},
        {99949.0, 105960.0, "Etaisyys maapalloon 99.9E03, asemaan 106.0E03 km"},
    };
    for (const Case& c : cases) EXPECT_EQ(DistanceLine(c.height, c.range), c.line) << c.range;
}

TEST(TrendArrow, FollowsTheElevationWithHalfADegreeOfHysteresis) {
    struct Step {
        double elevation;
        uint8_t arrow;
        double reference;  // after the step
    };
    // Passes within one clock second repeat the elevation: at the reference
    // the arrow keeps its way.
    const Step steps[] = {
        {0.3, 24, 0.0},  // above the reference: up, which stays within 0.5
        {0.6, 24, 0.6},  // moved on
        {0.6, 24, 0.6},  // the same instant again
        {0.4, 25, 0.6},  // below the reference, though rising from the last pass's 0.3
        {0.0, 25, 0.0},  // falling: down also on the pass where the reference moves
        {0.0, 25, 0.0},  // and on the passes of the same instant after it
        {-0.4, 25, 0.0},  {-0.6, 25, -0.6}, {-0.2, 24, -0.6},  // rising again
        {-0.6, 24, -0.6},                                      // back at the reference: still up
    };
    TrendArrow trend;  // as a fresh satellite set-up leaves it
    Screen s;
    for (const Step& step : steps) {
        trend = WriteTrendArrow(s, step.elevation, trend);
        EXPECT_EQ(s.Cell(4, 3).ch, step.arrow) << step.elevation;
        EXPECT_EQ(s.Cell(4, 3).fg, kYellow) << step.elevation;
        EXPECT_DOUBLE_EQ(trend.Elevation, step.reference) << step.elevation;
    }
}

}  // namespace
}  // namespace kiertola
