#include "map/base_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kiertola {
namespace {

constexpr int kLand = kGreen;

// A screen with the base map of the given runs, for a station at the longitude.
struct PaintedMap {
    Screen screen;
    MapState map;

    explicit PaintedMap(double longitudeDeg, const std::vector<MapRun>& runs = {}) {
        SetMapGeometry(map, longitudeDeg);
        map.runs = ShiftAndSplitRuns(runs, map.shift).runs;
        map.landColour = kLand;
        screen.EnterGraphics();
        PaintBaseMap(map, screen);
    }
    int At(int x, int y) const { return screen.GetPixel(x, y); }
};

TEST(MapProjection, StationMeridianOnTheCentreColumn) {
    MapState map;
    SetMapGeometry(map, 24.9384);  // Helsinki
    EXPECT_EQ(map.shift, -40);
    const double rad = 1 / kDegreesPerRadian;
    EXPECT_EQ(ProjectToMap(map, 60.1699 * rad, 24.9384 * rad), (MapPixel{320, 64}));
    EXPECT_EQ(ProjectToMap(map, 0, 0), (MapPixel{280, 124}));
    EXPECT_EQ(ProjectToMap(map, -75 * rad, 0), (MapPixel{280, 199}));
    // Half a turn east of the station: off the right edge until brought into 32..608.
    const MapPixel east = ProjectToMap(map, 0, (24.9384 + 180) * rad);
    EXPECT_EQ(east.x, 608);
    EXPECT_EQ(WrapMapColumn(ProjectToMap(map, 0, (24.9384 + 181) * rad).x), 34);
}

TEST(MapProjection, WrapMapColumnOnce) {
    const std::pair<int, int> cases[] = {{31, 607}, {32, 32}, {320, 320}, {608, 608}, {609, 33}, {-300, 276}};
    for (auto [in, out] : cases) EXPECT_EQ(WrapMapColumn(in), out) << in;
}

TEST(MapProjection, VisibleBandEndsAtExactly75Degrees) {
    const double rad = 1 / kDegreesPerRadian;
    EXPECT_TRUE(InVisibleBand(75 * rad));
    EXPECT_TRUE(InVisibleBand(-75 * rad));
    EXPECT_FALSE(InVisibleBand(75.01 * rad));
    EXPECT_FALSE(InVisibleBand(-75.01 * rad));
    EXPECT_TRUE(InVisibleBand(0));
}

TEST(MapProjection, CoordinatesThatAreNotNumbersStayOffTheScreen) {
    EXPECT_LT(MapRound(std::nan("")), -1000);
    EXPECT_GT(MapRound(1e300), 1000);
    EXPECT_EQ(MapRound(2.5), 3);
    EXPECT_EQ(MapRound(-2.5), -3);
}

TEST(MapToggles, DrawingAndErasingOverLandSeaAndOtherColours) {
    MapState map;
    map.landColour = kLand;
    struct Case {
        int base;
        int drawn;        // after a drawing toggle
        int drawnErased;  // then an erasing toggle
    };
    const Case cases[] = {{kLand, kSeaColour, kLand},
                          {kSeaColour, kLand, kSeaColour},
                          {kFrameColour, kLand, kSeaColour},
                          {kYellow, kLand, kSeaColour},
                          {kBlack, kLand, kSeaColour}};
    for (const Case& c : cases) {
        Screen s;
        s.EnterGraphics();
        s.PutPixel(100, 100, c.base);
        DrawToggle(s, map, 100, 100);
        EXPECT_EQ(s.GetPixel(100, 100), c.drawn) << c.base;
        EraseToggle(s, map, 100, 100);
        EXPECT_EQ(s.GetPixel(100, 100), c.drawnErased) << c.base;
    }
}

TEST(MapToggles, TwoOverlaysCrossingOnOnePixel) {
    MapState map;
    map.landColour = kLand;
    for (int base : {kLand, kSeaColour}) {
        Screen s;
        s.EnterGraphics();
        s.PutPixel(50, 60, base);
        Screen onlyB = s;
        DrawToggle(onlyB, map, 50, 60);

        DrawToggle(s, map, 50, 60);   // A
        DrawToggle(s, map, 50, 60);   // B
        EraseToggle(s, map, 50, 60);  // A away
        EXPECT_EQ(s.GetPixel(50, 60), onlyB.GetPixel(50, 60)) << base;
        EraseToggle(s, map, 50, 60);  // B away
        EXPECT_EQ(s.GetPixel(50, 60), base);
    }
}

TEST(BaseMap, MeridiansFollowTheShift) {
    struct Case {
        double longitude;
        int greenwich;
        int dateLine;
    };
    // 180: Greenwich on the left edge and the date line on the centre; with a
    // shift of 0 the date line is on the right edge.
    const Case cases[] = {
        {0.0, 320, 608}, {100.0, 160, 448}, {-10.0, 336, 48}, {180.0, 32, 320}, {-180.0, 608, 320}};
    for (const Case& c : cases) {
        const PaintedMap m(c.longitude);
        EXPECT_EQ(GreenwichColumn(m.map.shift), c.greenwich) << c.longitude;
        EXPECT_EQ(DateLineColumn(m.map.shift), c.dateLine) << c.longitude;
        for (int y = 49; y <= 199; ++y) {
            // Where the equator crosses a meridian the two toggles cancel.
            const int solid = y == kEquatorY ? kSeaColour : kLand;
            EXPECT_EQ(m.At(c.greenwich, y), solid) << c.longitude << " y " << y;
            const int dotted = (y - kMapOffsetY) % 4 == 0 ? solid : kSeaColour;
            EXPECT_EQ(m.At(c.dateLine, y), dotted) << c.longitude << " y " << y;
        }
    }
}

TEST(BaseMap, FrameGridAndScale) {
    const PaintedMap m(24.9384);
    EXPECT_EQ(m.At(100, kEquatorY), kLand);
    // The frame, its inner lines and the scale's axis.
    for (auto [x, y] :
         {std::pair{20, 48}, {620, 204}, {620, 100}, {610, 150}, {30, 202}, {25, 70}, {25, 178}})
        EXPECT_EQ(m.At(x, y), kFrameColour) << x << "," << y;
    // The equator toggles the frame lines it crosses, which become land.
    EXPECT_EQ(m.At(30, kEquatorY), kLand);
    EXPECT_EQ(m.At(610, kEquatorY), kLand);
    EXPECT_EQ(m.At(25, 179), kSeaColour);
    // The sea's strip beside the scale, and the black below the map.
    EXPECT_EQ(m.At(21, 203), kSeaColour);
    EXPECT_EQ(m.At(31, 202), 0);
    // Ticks every 10 degrees of elevation from +90 (y 70) to -90 (y 178), in the land colour.
    int ticks = 0;
    for (int y = 60; y <= 190; ++y)
        if (m.At(16, y) == kLand) {
            ++ticks;
            EXPECT_EQ((y - 70) % 6, 0) << y;
            for (int x = 17; x <= 19; ++x) EXPECT_EQ(m.At(x, y), kLand);
            EXPECT_NE(m.At(20, y), kLand);
        }
    EXPECT_EQ(ticks, 19);
    // The labels in light red, each with its top-left corner at x 1.
    for (int top : {67, 85, 103, 121, 139, 157, 175}) {
        int red = 0;
        for (int y = top; y < top + 8; ++y)
            for (int x = 1; x <= 16; ++x) red += m.At(x, y) == kScaleLabelColour;
        EXPECT_GT(red, 6) << top;
    }
}

TEST(BaseMap, SavedAreasComeBackAtTheirPlaces) {
    PaintedMap m(24.9384, {{0, 100, 200, 400}});
    SaveMapAreas(m.map, m.screen);
    EXPECT_EQ(m.map.areas[0].width, 621);
    EXPECT_EQ(m.map.areas[0].height, 157);
    EXPECT_EQ(m.map.areas[1].width, 211);
    EXPECT_EQ(m.map.areas[1].height, 17);
    EXPECT_EQ(m.map.areas[2].height, 15);
    EXPECT_EQ(m.map.areas[3].width, 201);
    const Screen clean = m.screen;

    struct Case {
        MapArea area;
        int inside_x, inside_y;    // a pixel of the area
        int outside_x, outside_y;  // a pixel just outside it
    };
    const Case cases[] = {{MapArea::Row9Strip, 20, 144, 20, 145},
                          {MapArea::Row10Strip, 230, 145, 231, 150},
                          {MapArea::Doppler, 616, 176, 416, 177},
                          {MapArea::WholeMap, 0, 48, 0, 47}};
    for (const Case& c : cases) {
        for (int y = 0; y < kGraphicsHeight; ++y)
            for (int x = 0; x < kGraphicsWidth; ++x) m.screen.PutPixel(x, y, kYellow);
        RestoreMapArea(m.map, m.screen, c.area);
        EXPECT_EQ(m.At(c.inside_x, c.inside_y), clean.GetPixel(c.inside_x, c.inside_y));
        EXPECT_EQ(m.At(c.outside_x, c.outside_y), kYellow);
    }
    m.screen = clean;
    for (int x = 0; x <= 620; ++x) m.screen.PutPixel(x, 124, kWhite);
    RestoreMapArea(m.map, m.screen, MapArea::WholeMap);
    EXPECT_EQ(m.screen.Framebuffer(), clean.Framebuffer());
}

}  // namespace
}  // namespace kiertola

namespace kiertola {
namespace {

TEST(BaseMap, LandTakesTheConfiguredColourOverABlueSea) {
    // One run of land on map row 110 east of Greenwich; every colour a land can
    // have, the bright ones 8..15 too. The sea stays blue, colour 1.
    const std::vector<MapRun> runs = {{0, 110, 324, 340}};
    for (int colour = 2; colour <= 15; ++colour) {
        SCOPED_TRACE(colour);
        Screen screen;
        MapState map;
        SetMapGeometry(map, 0);
        map.runs = ShiftAndSplitRuns(runs, map.shift).runs;
        map.landColour = colour;
        screen.EnterGraphics();
        PaintBaseMap(map, screen);
        EXPECT_EQ(screen.GetPixel(330, kMapOffsetY + 110), colour);
        EXPECT_EQ(screen.GetPixel(330, kMapOffsetY + 105), kBlue);
        EXPECT_EQ(screen.GetPixel(200, kMapOffsetY + 110), kBlue);
    }
}

}  // namespace
}  // namespace kiertola
