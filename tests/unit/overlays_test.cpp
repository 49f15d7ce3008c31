/*
 * Draws the map's overlays (markers, footprint, direction line, track) on a Screen and checks that
 * they put down the right pixels and take them away again. The fixture paints the base map and
 * saves it before a test begins; the overlay functions then work on that one screen and on the
 * OverlayState that records what is shown. Plotted points share one numbered store, and a point's
 * index decides whether it belongs to an elevation marker, the direction line or the track. Most
 * tests copy the screen or the map image first and compare pixel for pixel afterwards. The last
 * test mixes the operations at random and demands the clean map back.
 */
#include "map/overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orbit/geometry.h"

namespace kiertola {
namespace {

// Radians in one degree: multiplying turns degrees into radians, dividing turns them back.
constexpr double kRad = 1 / 57.295779;
constexpr int kLand = kGreen;

using PixelSet = std::set<std::pair<int, int>>;

// Opened in binary, so the parser sees the file's bytes with no line-end translation. The checks
// are EXPECT, since an ASSERT cannot stand in a function that returns a value.
std::vector<MapRun> DemoRuns() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/demo/land-runs.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const LandRuns parsed = ParseLandRuns(text.str());
    EXPECT_TRUE(parsed.errors.empty());
    EXPECT_FALSE(parsed.runs.empty());
    return parsed.runs;
}

StationGeometry MakeStation(double latitudeDeg, double longitudeDeg) {
    return MakeStationGeometry(latitudeDeg, longitudeDeg, 0);
}

// Builds a position from spherical coordinates: x points to latitude 0 on the zero meridian, z to
// the north pole. The radius is counted from the Earth's centre, so 6800 km is a low orbit.
Vec3 PositionAt(double latitudeDeg, double longitudeDeg, double radiusKm) {
    const double lat = latitudeDeg * kRad, lon = longitudeDeg * kRad;
    return {radiusKm * std::cos(lat) * std::cos(lon), radiusKm * std::cos(lat) * std::sin(lon),
            radiusKm * std::sin(lat)};
}

// The demo's map for a station, drawn and saved as the tracking loop finds it.
struct OverlayMap : ::testing::Test {
    Screen s;
    MapState map;
    OverlayState o;
    StationGeometry station;

    void SetUp() override { Prepare(60.1699, 24.9384); }
    // The order matters. The geometry gives the shift by which the land runs are moved, the runs
    // and their colour must stand before the map is painted, and the areas are saved from the
    // painted map before an overlay touches it. Tests call this again to move to another station.
    void Prepare(double latitudeDeg, double longitudeDeg) {
        // Static, so the file is read once and serves every later call.
        static const std::vector<MapRun> runs = DemoRuns();
        station = MakeStation(latitudeDeg, longitudeDeg);
        map = MapState{};
        SetMapGeometry(map, longitudeDeg);
        map.runs = ShiftAndSplitRuns(runs, map.shift).runs;
        map.landColour = kLand;
        map.loaded = true;
        s.EnterGraphics();
        PaintBaseMap(map, s);
        SaveMapAreas(map, s);
        map.shown = true;
        o = OverlayState{};
    }
    // The map with the elevation scale at its left. The off-the-map texts lie outside this
    // rectangle, so the map can be compared while such a text is showing.
    Image WholeMap() const { return s.GetImage(0, 48, 620, 204); }
    // The pixels of the whole screen that differ from another screen's.
    PixelSet ChangedSince(const Screen& before) const {
        PixelSet out;
        for (int y = 0; y < kGraphicsHeight; ++y)
            for (int x = 0; x < kGraphicsWidth; ++x)
                if (s.GetPixel(x, y) != before.GetPixel(x, y)) out.insert({x, y});
        return out;
    }
    // Reads the stored points of the direction line, in the order they were plotted. With no line
    // shown lastLineIndex is 0 and the result is empty.
    std::vector<std::pair<int, int>> LinePoints() const {
        std::vector<std::pair<int, int>> out;
        for (int k = kDirectionLineBase + 1; k <= o.lastLineIndex; ++k)
            out.push_back({o.pointX[static_cast<std::size_t>(k)], o.pointY[static_cast<std::size_t>(k)]});
        return out;
    }
};

TEST(FullCircleAngle, ByQuadrant) {
    struct Case {
        double x, y, angle;
    };
    // Angles run from 0 to 2π, not from -π to π: (1, -1) gives 7π/4 = 5.497787, where atan2 would
    // give -0.785. The origin has no direction and answers π/2, like the positive y axis.
    const Case cases[] = {{0, 0, 1.5707963}, {0, 2, 1.5707963},   {0, -1, 4.7123889},  {-1, 0, 3.14159265359},
                          {1, 0, 0},         {1, 1, 0.785398163}, {-1, 1, 2.35619449}, {-1, -1, 3.92699082},
                          {1, -1, 5.497787}};
    for (const Case& c : cases) EXPECT_NEAR(FullCircleAngle(c.x, c.y), c.angle, 1e-6) << c.x << "," << c.y;
}

TEST_F(OverlayMap, PointsCoverOneOrTwoPixelsByTheirIndex) {
    struct Case {
        const char* what;
        int countBefore;
        bool onMap;
        int x, y;
        PixelSet pixels;  // drawn
        int storedX;
    };
    // The sixth case shows the wrap: the map is 360 x 1.6 = 576 columns wide, so column 20 becomes
    // 20 + 576 = 596. The stored column is the wrapped one, as the erasure needs the place where
    // the point was really drawn.
    const Case cases[] = {
        {"an elevation-marker index: two pixels", 0, true, 100, 150, {{100, 150}, {101, 150}}, 100},
        {"below 150 also off the map", 10, false, 100, 150, {{100, 150}, {101, 150}}, 100},
        {"a direction-line index: one pixel", 50, true, 100, 150, {{100, 150}}, 100},
        {"index 150: one pixel", 149, true, 100, 150, {{100, 150}}, 100},
        {"a track index: two pixels", 150, true, 100, 150, {{100, 150}, {101, 150}}, 100},
        {"a track point is brought into 32..608", 150, true, 20, 150, {{596, 150}, {597, 150}}, 596},
        {"no track point while off the map", 150, false, 100, 150, {}, 0},
    };
    for (const Case& c : cases) {
        o = OverlayState{};
        // A point takes the index after the count, so setting the count by hand chooses the kind
        // of point.
        o.count = c.countBefore;
        o.onMap = c.onMap;
        const Screen before = s;
        PlotPoint(o, map, s, c.x, c.y);
        EXPECT_EQ(ChangedSince(before), c.pixels) << c.what;
        // A point that is not plotted must not use up an index.
        if (c.pixels.empty()) {
            EXPECT_EQ(o.count, c.countBefore) << c.what;
            continue;
        }
        const int k = c.countBefore + 1;
        EXPECT_EQ(o.count, k) << c.what;
        EXPECT_EQ(o.pointX[static_cast<std::size_t>(k)], c.storedX) << c.what;
        // lastTrackIndex moves for indices above 150 alone; markers and line points leave it at 0.
        EXPECT_EQ(o.lastTrackIndex, k > kTrackBase ? k : 0) << c.what;
        ErasePoints(o, map, s, k, k);
        EXPECT_TRUE(ChangedSince(before).empty()) << c.what;
    }
}

TEST_F(OverlayMap, ErasingARangeForgetsTheLineOrTheTrack) {
    DrawDirectionLine(o, map, s, station, "k", 135);
    ASSERT_GT(o.lastLineIndex, kDirectionLineBase);
    // Jumps to the track's part of the store without a search. The five points below take the
    // indices 151 to 155.
    o.count = kTrackBase;
    o.onMap = true;
    for (int k = 0; k < 5; ++k) PlotPoint(o, map, s, 100 + 3 * k, 150);
    EXPECT_EQ(o.lastTrackIndex, 155);

    ErasePoints(o, map, s, 5, 3);  // first above last: nothing
    EXPECT_EQ(o.lastTrackIndex, 155);
    // Erasing the line's range clears its end index but must leave the track's alone; the second
    // erasure does the reverse.
    ErasePoints(o, map, s, kDirectionLineBase + 1, o.lastLineIndex);
    EXPECT_EQ(o.lastLineIndex, 0);
    EXPECT_EQ(o.lastTrackIndex, 155);
    ErasePoints(o, map, s, kTrackBase + 1, o.lastTrackIndex);
    EXPECT_EQ(o.lastTrackIndex, 0);
    // A newly painted screen is the measure here, so the whole framebuffer is compared, not just
    // the map.
    Screen fresh;
    fresh.EnterGraphics();
    PaintBaseMap(map, fresh);
    EXPECT_EQ(s.Framebuffer(), fresh.Framebuffer());
}

TEST_F(OverlayMap, TheTrackStartsAgainAfterIts2000thIndex) {
    const Image clean = WholeMap();
    o.count = kTrackBase;
    o.onMap = true;
    // Fills all 1850 track indices, 151 to 2000. The columns stay within 32 to 608 and the rows
    // within 49 to 199, and no two points fall on the same place.
    for (int k = 0; k < kTrackLast - kTrackBase; ++k) PlotPoint(o, map, s, 32 + (7 * k) % 577, 49 + k % 151);
    EXPECT_EQ(o.count, kTrackLast);
    EXPECT_EQ(o.lastTrackIndex, kTrackLast);

    PlotPoint(o, map, s, 300, 100);  // index 2001 takes the whole track away, itself too
    EXPECT_EQ(o.count, kTrackBase);
    EXPECT_EQ(o.lastTrackIndex, 0);
    EXPECT_EQ(WholeMap().pixels, clean.pixels);

    // The store is usable again at once: the next point takes index 151.
    PlotPoint(o, map, s, 300, 100);
    EXPECT_EQ(o.count, kTrackBase + 1);
    EXPECT_EQ(o.lastTrackIndex, kTrackBase + 1);
}

TEST_F(OverlayMap, ElevationMarkersStandOnTheScale) {
    // Both ends are included on either axis, so block(26, 29, 123, 125) is 4 columns by 3 rows.
    auto block = [](int x1, int x2, int y1, int y2) {
        PixelSet p;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y) p.insert({x, y});
        return p;
    };
    struct Case {
        const char* what;
        bool antenna;
        double elevation;
        PixelSet pixels;
    };
    // The scale has 0.6 rows to a degree with 0 degrees at row 124, and the block covers the row
    // above and below. At 90 degrees the middle row is 124 - 54 = 70, giving 69 to 71. Values
    // above 120 are held there: 124 - 72 = 52, giving 51 to 53.
    const Case cases[] = {
        {"satellite at 0", false, 0, block(26, 29, 123, 125)},
        {"satellite at -90", false, -90, block(26, 29, 177, 179)},
        {"satellite at 45", false, 45, block(26, 29, 96, 98)},  // 124 - 27 + 1
        {"antenna at 90", true, 90, block(21, 24, 69, 71)},
        {"antenna at 117.5, past the scale's top", true, 117.5, block(21, 24, 53, 55)},  // 124 - 70.5 + 1
        {"antenna far beyond is held at 120", true, 400, block(21, 24, 51, 53)},
    };
    // The antenna's marker takes the indices 1 to 6 and the satellite's 7 to 12. With ranges of
    // their own, either can be drawn without the other.
    for (const Case& c : cases) {
        const Screen before = s;
        if (c.antenna)
            DrawElevationMarker(o, map, s, 19, 0, 6, c.elevation);
        else
            DrawElevationMarker(o, map, s, 24, 6, 12, c.elevation);
        EXPECT_EQ(ChangedSince(before), c.pixels) << c.what;
        for (const auto& [x, y] : c.pixels) EXPECT_EQ(s.GetPixel(x, y), kLand) << c.what;  // on the sea strip
        EXPECT_EQ(o.count, c.antenna ? 6 : 12) << c.what;
        EXPECT_EQ(o.antennaElevationShown, c.antenna) << c.what;
        EXPECT_EQ(o.satelliteElevationShown, !c.antenna) << c.what;
        EraseElevationMarkers(o, map, s);
        EXPECT_TRUE(ChangedSince(before).empty()) << c.what;
        EXPECT_FALSE(o.antennaElevationShown || o.satelliteElevationShown) << c.what;
    }
    // Both at once, as the antenna control shows them; one erasure takes both away.
    const Screen before = s;
    ShowElevationMarkers(o, map, s, 30, 32);
    // Two blocks of 12 pixels that do not overlap.
    EXPECT_EQ(ChangedSince(before).size(), 24u);
    UpdateSatelliteElevationMarker(o, map, s, 10);
    // After the update just the satellite's block at its new height is left; the antenna's marker
    // has gone with the old one.
    EXPECT_EQ(ChangedSince(before), block(26, 29, 117, 119));  // 124 - 6 + 1
}

TEST_F(OverlayMap, StationMarkerOrOffTheMapText) {
    s.SetColor(kYellow);
    const Screen before = s;
    DrawStationMarker(o, map, s, station);
    EXPECT_TRUE(o.stationOnMap);
    // The map is centred on the station, so its column is 320. A row is one degree with the
    // equator at 124: 124 - 60.17 rounds to 64.
    EXPECT_EQ(o.stationX, 320);
    EXPECT_EQ(o.stationY, 64);
    // Solid light red, rim included, whatever the pass's drawing colour.
    for (const auto& [x, y] : ChangedSince(before)) {
        EXPECT_EQ(s.GetPixel(x, y), kLightRed) << x << "," << y;
        // A disc of radius 4 whose outline on the pixel grid reaches as far as (4, 2), where 16 +
        // 4 = 20.
        EXPECT_LE((x - 320) * (x - 320) + (y - 64) * (y - 64), 20);
    }
    EXPECT_EQ(s.GetPixel(316, 64), kLightRed);
    EXPECT_EQ(s.GetPixel(324, 64), kLightRed);
    // The marker has to leave the drawing colour as it found it.
    EXPECT_EQ(s.GetColor(), kYellow);

    // 78 N is above the map's upper limit of 75 degrees, so the station has no place on it.
    Prepare(78, 15);
    const Screen far = s;
    DrawStationMarker(o, map, s, station);
    // Must draw nothing for a station off the map; the image comparison below covers this call
    // too.
    RedrawStationDisc(o, s);
    EXPECT_FALSE(o.stationOnMap);
    EXPECT_EQ(s.RowText(18).substr(5, 15), "Ulkona kartalta");
    EXPECT_EQ(s.GetImage(0, 48, 620, 204).pixels, far.GetImage(0, 48, 620, 204).pixels);
}

TEST_F(OverlayMap, SatelliteMarkerSavesAndPutsBackWhatItCovers) {
    const Screen clean = s;
    s.SetColor(kYellow);  // the rim takes the pass's drawing colour
    UpdateSatelliteMarker(o, map, s, PositionAt(30, 40, 6800), 6800, true);
    EXPECT_TRUE(o.onMap);
    EXPECT_TRUE(o.markerShown);
    // The rim's rightmost pixel, 6 columns from the centre.
    EXPECT_EQ(s.GetPixel(344 + 6, 94), kYellow);
    // Drawing the digit leaves black behind, so a caller that wants its own rim colour sets it
    // again before the next marker, as this test does below.
    EXPECT_EQ(s.GetColor(), kBlack);  // the digit's
    EXPECT_EQ(o.xm, 344);             // 280 + 1.6 x 40
    EXPECT_EQ(o.ym, 94);
    EXPECT_NEAR(o.sub.Latitude / kRad, 30, 1e-6);
    EXPECT_NEAR(o.sub.Longitude / kRad, 40, 1e-6);
    EXPECT_EQ(s.RowText(14).substr(5, 6), "      ");
    const PixelSet covered = ChangedSince(clean);
    for (const auto& [x, y] : covered) {
        EXPECT_LE(std::abs(x - 344), 6);
        EXPECT_LE(std::abs(y - 94), 6);
    }
    EXPECT_EQ(s.GetPixel(344 - 5, 94 - 1), kWhite);  // inside the disc, beside the digit
    const Screen first = s;

    // The digit, black with its top-left corner at (xm - 3, ym - 3), tells the satellites of a pair apart.
    s.SetColor(kYellow);
    // Same place, other digit. The old marker is put back before the new one is drawn, so nothing
    // but the digit's pixels can differ.
    UpdateSatelliteMarker(o, map, s, PositionAt(30, 40, 6800), 6800, false);
    const PixelSet digits = ChangedSince(first);
    EXPECT_FALSE(digits.empty());
    for (const auto& [x, y] : digits) {
        EXPECT_TRUE(x >= 341 && x <= 348 && y >= 91 && y <= 98) << x << "," << y;
        // A changed pixel is black in one of the two digits; any other change would mean the disc
        // itself was drawn differently.
        EXPECT_TRUE(s.GetPixel(x, y) == kBlack || first.GetPixel(x, y) == kBlack) << x << "," << y;
    }

    // Moving on puts the old place back exactly.
    UpdateSatelliteMarker(o, map, s, PositionAt(-20, 100, 6800), 6800, true);
    // If the old place had not been restored, its pixels would show up here far outside the new
    // marker's box.
    for (const auto& [x, y] : ChangedSince(clean)) {
        EXPECT_LE(std::abs(x - o.xm), 6);
        EXPECT_LE(std::abs(y - o.ym), 6);
    }
    PutBackSatelliteMarker(o, s);
    EXPECT_FALSE(o.markerShown);
    EXPECT_TRUE(ChangedSince(clean).empty());
}

TEST_F(OverlayMap, OffTheMapTheMarkerGivesWayToUlkona) {
    const Screen clean = s;
    // Puts a marker on the map first, so that going off the map has something to take away.
    UpdateSatelliteMarker(o, map, s, PositionAt(30, 40, 6800), 6800, true);
    UpdateSatelliteMarker(o, map, s, PositionAt(80, 40, 6800), 6800, true);
    EXPECT_FALSE(o.onMap);
    EXPECT_EQ(s.RowText(14).substr(5, 6), "ULKONA");
    EXPECT_EQ(s.GetImage(0, 48, 620, 204).pixels, clean.GetImage(0, 48, 620, 204).pixels);

    // A track point there is not plotted.
    BeginTrack(o, map, s);
    // Latitude 80 is beyond the map, so the point uses no index. The next one, at 70, then becomes
    // the track's first.
    AddTrackPoint(o, map, s, PositionAt(80, 60, 6800), 6800, true);
    EXPECT_EQ(o.count, kTrackBase);
    EXPECT_EQ(o.lastTrackIndex, 0);
    AddTrackPoint(o, map, s, PositionAt(70, 60, 6800), 6800, true);
    EXPECT_EQ(o.lastTrackIndex, kTrackBase + 1);
    EXPECT_FALSE(o.markerShown);  // future positions are never marked
    EndTrack(o);

    // Just inside the 75 degree limit: the marker is back and the text is blanked.
    UpdateSatelliteMarker(o, map, s, PositionAt(74.9, 60, 6800), 6800, true);
    EXPECT_TRUE(o.onMap);
    EXPECT_EQ(s.RowText(14).substr(5, 6), "      ");
}

TEST_F(OverlayMap, AMarkerAtTheLeftEdgeLeavesTheElevationMarkersAlone) {
    // 155 W lies on column 32 of the Helsinki map.
    UpdateSatelliteElevationMarker(o, map, s, 5);  // rows 120..122, beside the marker's 115..127
    const Screen before = s;
    UpdateSatelliteMarker(o, map, s, PositionAt(3, -155, 6800), 6800, true);
    // The station's longitude less 180 is -155.06, half a turn away: 320 - 288 = 32.
    ASSERT_EQ(o.xm, 32);
    // With a radius of 6 the marker would reach column 26, where the elevation marker stands in 26
    // to 29. It has to be cut off at the edge of the map's interior.
    for (const auto& [x, y] : ChangedSince(before)) EXPECT_GE(x, kMapInteriorLeft);
    // The scale's marker moves while the satellite's marker is still showing. Had either saved
    // pixels of the other, a later erasure would bring them back as leftovers.
    UpdateSatelliteElevationMarker(o, map, s, 0);
    UpdateSatelliteMarker(o, map, s, PositionAt(40, 0, 6800), 6800, true);
    PutBackSatelliteMarker(o, s);
    EraseElevationMarkers(o, map, s);
    Screen fresh;
    fresh.EnterGraphics();
    PaintBaseMap(map, fresh);
    EXPECT_EQ(s.GetImage(0, 48, 620, 204).pixels, fresh.GetImage(0, 48, 620, 204).pixels);
}

TEST_F(OverlayMap, FootprintPointsGrowWithTheOrbit) {
    const Image clean = WholeMap();
    struct Case {
        double a;
        int count;
    };
    // About sqrt(a) points; a = 400 000 km would need some 630 and is cut at the store's end.
    const Case cases[] = {{7000, 84}, {400000, kFootprintCapacity}};
    for (const Case& c : cases) {
        // Sets the point below the satellite that the footprint is drawn around, as DrawFootprint
        // takes no position itself. The marker is then removed so that it does not disturb the
        // comparison.
        UpdateSatelliteMarker(o, map, s, PositionAt(0, 24.9384, c.a), c.a, true);
        PutBackSatelliteMarker(o, s);
        DrawFootprint(o, map, s, c.a);
        EXPECT_EQ(o.footprintCount, c.count) << c.a;
        // Every point lies at the footprint's radius from the sub-satellite point.
        const double rho = std::acos(6378.16 / c.a) / kRad;
        for (int k = 1; k <= std::min(o.footprintCount, 50); ++k) {
            // Turns the pixel back into degrees. The satellite stands above the equator on the
            // station's meridian, at column 320 and row 124, so the cosine of the distance is
            // simply cos(lat) cos(lon).
            const double lat = (124 - o.footprintY[static_cast<std::size_t>(k)]) * kRad;
            const double lon = (o.footprintX[static_cast<std::size_t>(k)] - 320) / 1.6 * kRad;
            const double dist = std::acos(std::cos(lat) * std::cos(lon)) / kRad;
            // The margin of 1.5 degrees allows for rounding to whole pixels.
            EXPECT_NEAR(dist, rho, 1.5) << c.a << " point " << k;
        }
        EraseFootprint(o, map, s);
        EXPECT_EQ(o.footprintCount, 0);
        EXPECT_EQ(WholeMap().pixels, clean.pixels) << c.a;
    }
    // Only for the present moment.
    o.currentPosition = false;
    DrawFootprint(o, map, s, 7000);
    EXPECT_EQ(o.footprintCount, 0);
    EXPECT_EQ(WholeMap().pixels, clean.pixels);
}

TEST_F(OverlayMap, DirectionLineNorthOverThePole) {
    // Places the satellite marker far from the map, so that no gap is cut into the line.
    o.xm = o.ym = -1000;
    DrawDirectionLine(o, map, s, station, "k", 0);
    const auto points = LinePoints();
    ASSERT_FALSE(points.empty());
    // Up to 75 N on the station's meridian, over the pole nothing, then down
    // the opposite meridian (half a turn away, column 32) from 75 N.
    int north = 0, south = 0;
    for (const auto& [x, y] : points) {
        EXPECT_GE(y, 49);
        if (x == 320) {
            EXPECT_EQ(south, 0) << "back on the station's meridian at y " << y;
            EXPECT_LE(y, 58);
            ++north;
        } else {
            EXPECT_EQ(x, 32);
            ++south;
        }
    }
    // Points follow each other 0.035 radians apart. The fifth, at 0.245, lies 14.0 degrees north
    // of the station, at 74.2 N; the next would be at 76.2 N, off the map.
    EXPECT_EQ(north, 5);   // d = 0.105 .. 0.245
    EXPECT_EQ(south, 53);  // d = 0.805 .. 2.625
    EXPECT_EQ(points.front(), std::make_pair(320, 58));
    // At d = 0.805 the line has gone 46.1 degrees: 60.2 + 46.1 = 106.3, which is 73.7 N on the far
    // side, at row 50.
    EXPECT_EQ(points[5], std::make_pair(32, 50));
    EXPECT_EQ(points.back(), std::make_pair(32, 155));  // 30.6 S at d = 2.625
    // 5 + 53 points: the steps over the pole are left out and take no index.
    EXPECT_EQ(o.lastLineIndex, kDirectionLineBase + 58);
}

TEST_F(OverlayMap, DirectionLineLeavesAGapAroundTheMarker) {
    Prepare(0, 0);
    // Eastward along the equator the first point (d = 0.105) is (330, 124).
    struct Case {
        int xm, ym;
        bool drawn;
    };
    // The gap is a circle of radius 10 with its edge included. (320, 124) is exactly 10 columns
    // away and suppresses the point; (320, 123) has a squared distance of 100 + 1 and does not.
    const Case cases[] = {{320, 124, false}, {320, 123, true}, {340, 124, false}, {341, 125, true}};
    for (const Case& c : cases) {
        o = OverlayState{};
        o.xm = c.xm;
        o.ym = c.ym;
        DrawDirectionLine(o, map, s, station, "k", 90);
        const auto points = LinePoints();
        const bool found = std::find(points.begin(), points.end(), std::make_pair(330, 124)) != points.end();
        EXPECT_EQ(found, c.drawn) << c.xm << "," << c.ym;
        EraseDirectionLine(o, map, s);
    }
}

TEST_F(OverlayMap, DirectionLineFollowsTheStartParameter) {
    const Image clean = WholeMap();
    o.xm = o.ym = -1000;
    // With "e" there is no line at all, whatever the azimuth.
    UpdateDirectionLine(o, map, s, station, "e", 200);
    EXPECT_EQ(o.lastLineIndex, 0);
    EXPECT_EQ(WholeMap().pixels, clean.pixels);

    // "k": drawn anew only for another azimuth; the line then moves.
    UpdateDirectionLine(o, map, s, station, "k", 135);
    const auto first = LinePoints();
    // A line with every step on the map and no gap has 73 points, from d = 0.105 to 2.625.
    EXPECT_EQ(first.size(), 73u);
    // Moves the marker onto the line. With the same azimuth "k" must keep the old line all the
    // same, without a gap.
    o.xm = first[10].first;
    o.ym = first[10].second;
    UpdateDirectionLine(o, map, s, station, "k", 135);
    EXPECT_EQ(LinePoints(), first);
    UpdateDirectionLine(o, map, s, station, "k", 120);
    // A second state on a new screen draws the 120 degree line alone. It needs the same marker
    // position, since that decides the gap. Equal images then prove that the 135 degree line left
    // nothing behind.
    OverlayState alone;
    alone.xm = o.xm;
    alone.ym = o.ym;
    Screen fresh;
    fresh.EnterGraphics();
    PaintBaseMap(map, fresh);
    DrawDirectionLine(alone, map, fresh, station, "k", 120);
    EXPECT_EQ(s.GetImage(0, 48, 620, 204).pixels, fresh.GetImage(0, 48, 620, 204).pixels);

    // "s": drawn anew on every call, so the gap follows the marker at once.
    o.xm = o.ym = -1000;
    UpdateDirectionLine(o, map, s, station, "s", 135);
    const auto blinking = LinePoints();
    ASSERT_EQ(blinking.size(), 73u);
    o.xm = blinking[30].first;
    o.ym = blinking[30].second;
    // The azimuth is unchanged, so the gap can appear here just because "s" draws regardless.
    UpdateDirectionLine(o, map, s, station, "s", 135);
    const auto gapped = LinePoints();
    EXPECT_LT(gapped.size(), blinking.size());
    EXPECT_EQ(std::find(gapped.begin(), gapped.end(), blinking[30]), gapped.end());
    EraseDirectionLine(o, map, s);
    EXPECT_EQ(WholeMap().pixels, clean.pixels);
}

TEST_F(OverlayMap, AWestwardLineCrossingTheDateLineStaysOnTheMap) {
    // From 100 W the line passes 180 W after some 80 degrees of longitude.
    Prepare(40, -100);
    o.xm = o.ym = -1000;
    DrawDirectionLine(o, map, s, station, "k", 270);
    const auto points = LinePoints();
    ASSERT_EQ(points.size(), 73u);
    int previous = 321;
    for (const auto& [x, y] : points) {
        // The columns must fall at every step. A longitude that jumped by 360 degrees at the date
        // line would throw the point to the right side of the map.
        EXPECT_LT(x, previous);  // ever further west of the station's column 320
        EXPECT_GE(x, 32);
        previous = x;
    }
    EXPECT_EQ(points.back().first, 90);  // 143.5 degrees west of the station at d = 2.625
}

TEST_F(OverlayMap, ReturningFromTheTablesBringsBackTheTrack) {
    DrawStationMarker(o, map, s, station);
    BeginTrack(o, map, s);
    for (int k = 0; k < 40; ++k)
        AddTrackPoint(o, map, s, PositionAt(-30 + 2 * k, 10 + 2 * k, 6800), 6800, true);
    EndTrack(o);
    // Taken before the footprint, line and elevation marker are drawn, since after the tables just
    // the station and the track are to be there.
    const Image trackOnly = WholeMap();
    RefreshFootprint(o, map, s, 100.0, PositionAt(20, 30, 6800), 6800, 6800, true);
    UpdateDirectionLine(o, map, s, station, "k", 150);
    UpdateSatelliteElevationMarker(o, map, s, 12);

    // Leaving comes before the switch to text and returning after graphics mode is back.
    LeaveOverlaysForTables(o, map, s);
    s.TextMode();
    s.EnterGraphics();
    ReturnOverlaysFromTables(o, map, s, station);
    EXPECT_EQ(WholeMap().pixels, trackOnly.pixels);
    // The last refresh was at 100.0, just 0.0001 day before, which alone would not be due. The
    // return must therefore have reset the refresh time.
    EXPECT_TRUE(FootprintRefreshDue(o, 100.0001, 0));
    // The same azimuth draws the line again.
    UpdateDirectionLine(o, map, s, station, "k", 150);
    // "k" normally skips an azimuth it has already drawn, so the return must also have forgotten
    // the last one; otherwise the line would stay away until the antenna moved.
    EXPECT_GT(o.lastLineIndex, kDirectionLineBase);
}

TEST(FootprintRefresh, EveryIntervalOrEveryPassInTestMode) {
    OverlayState o;
    // A new state holds the "none yet" mark, so the first pass draws a footprint at any time.
    EXPECT_TRUE(FootprintRefreshDue(o, 1.0, 0));  // none yet
    o.footprintRefreshTime = 100.0;
    // The interval is 0.0003 day, about 26 seconds, and must be exceeded.
    EXPECT_FALSE(FootprintRefreshDue(o, 100.0003, 0));
    EXPECT_TRUE(FootprintRefreshDue(o, 100.00031, 0));
    // A third argument above zero makes the refresh due even though just 0.0001 day has gone by.
    EXPECT_TRUE(FootprintRefreshDue(o, 100.0001, 10));
    EXPECT_TRUE(FootprintRefreshDue(o, 99.9, 0));  // the clock set back
}

// Onto the scale of another epoch year: a refresh time moves with the day
// numbers; "none yet" and "on the next pass" stay what they say.
TEST(FootprintRefresh, AnotherEpochYearMovesTheTimeButNotItsMarkers) {
    struct Case {
        double before, shift, after;
    };
    // 370.25 - 365 = 5.25 and 5.25 + 366 = 371.25, while -1 and 0 are marks, not times, and stay
    // as they are. Quarters are exact in binary, so plain equality will do.
    for (const Case& c :
         {Case{370.25, -365, 5.25}, Case{5.25, 366, 371.25}, Case{-1, -365, -1}, Case{0, 365, 0}}) {
        OverlayState o;
        o.footprintRefreshTime = c.before;
        ShiftFootprintRefreshTime(o, c.shift);
        EXPECT_EQ(o.footprintRefreshTime, c.after) << c.before;
    }
}

// Whatever the overlays did, the erasures of a pass-search start and of the
// direction line leave the map as it was drawn, pixel for pixel.
TEST_F(OverlayMap, EverySequenceOfOverlaysIsTakenAwayPixelForPixel) {
    // The station's disc and the frame's left ends belong to the picture that must come back, so
    // they are drawn before the clean image is taken.
    DrawStationMarker(o, map, s, station);
    DrawFrameLeftEnds(s);
    const Image clean = WholeMap();
    const OverlayState start = o;

    // A fixed seed repeats the same sequences on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(19940308);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Some positions near the map's edge column, where the marker meets the scale.
    auto longitude = [&] {
        // One longitude in four falls within 4 degrees of the meridian opposite the station, which
        // is about 6 columns either side of the map's edge.
        return pick(4) == 0 ? station.Longitude * 57.295779 - 180 + uniform(-4, 4) : uniform(-180, 180);
    };
    // One orbit in three is high, for large footprints; the others are 200 to 2000 km up.
    auto radius = [&] { return 6378.16 + (pick(3) == 0 ? uniform(19000, 36000) : uniform(200, 2000)); };
    const char* const modes[] = {"k", "s", "e"};

    for (int sequence = 0; sequence < 150; ++sequence) {
        const std::string mode = modes[pick(3)];
        const bool first = pick(2) == 0;
        double day = 300.0;
        // Collects the steps taken, so that a failing sequence can be read from the message.
        std::string log = "mode " + mode + ":";
        const int steps = 5 + pick(30);
        for (int step = 0; step < steps; ++step) {
            // Nine numbers for eight operations: 3 and 4 both stand for the refresh, which comes
            // twice as often.
            switch (pick(9)) {
                case 0:
                    log += " line";
                    // One time in three the last azimuth is repeated, to take the path on which
                    // "k" draws nothing.
                    UpdateDirectionLine(o, map, s, station, mode,
                                        pick(3) == 0 ? o.lastAzimuth : uniform(0, 360));
                    break;
                case 1:
                    log += " elevation";
                    UpdateSatelliteElevationMarker(o, map, s, uniform(-95, 95));
                    break;
                case 2:
                    log += " antenna";
                    // The antenna's range goes well past 120 degrees, where the marker is held.
                    ShowElevationMarkers(o, map, s, uniform(-10, 200), uniform(-90, 90));
                    break;
                case 3:
                case 4: {
                    log += " refresh";
                    // Steps of up to 0.001 day against an interval of 0.0003: some refreshes are
                    // due and others are skipped.
                    day += uniform(0, 0.001);
                    const double r = radius();
                    if (FootprintRefreshDue(o, day, 0))
                        RefreshFootprint(o, map, s, day, PositionAt(uniform(-89, 89), longitude(), r), r, r,
                                         first);
                    break;
                }
                case 5: {
                    log += " search";
                    BeginTrack(o, map, s);
                    double lat = uniform(-85, 85), lon = longitude();
                    const double dLat = uniform(-1, 1), dLon = uniform(-2, 2), r = radius();
                    // One search in fifteen has 2100 points, more than the 1850 the track can
                    // hold, so the store can run over and start again in mid-track.
                    const int points = pick(15) == 0 ? 2100 : pick(400);
                    for (int k = 0; k < points; ++k) {
                        // The latitude is held short of the poles. The longitude may run past 180,
                        // since PositionAt uses just its sine and cosine.
                        lat = std::clamp(lat + dLat, -89.0, 89.0);
                        lon += dLon;
                        AddTrackPoint(o, map, s, PositionAt(lat, lon, r), r, first);
                    }
                    EndTrack(o);
                    break;
                }
                case 6:
                    log += " drop";
                    // The track is dropped just when there is one to drop.
                    if (o.lastTrackIndex > 0) DropTrack(o, map, s);
                    break;
                case 7: {
                    log += " change";
                    ResetOverlaysForSatelliteChange(o, map, s, station);
                    DrawFrameLeftEnds(s);
                    const double r = radius();
                    DrawMarkerAndFootprint(o, map, s, PositionAt(uniform(-89, 89), longitude(), r), r, r,
                                           first);
                    break;
                }
                case 8:
                    log += " tables";
                    LeaveOverlaysForTables(o, map, s);
                    s.TextMode();
                    s.EnterGraphics();
                    ReturnOverlaysFromTables(o, map, s, station);
                    break;
            }
            // The disc is part of the clean picture, so it is drawn again over whatever the step
            // left in its place.
            RedrawStationDisc(o, s);
        }
        // Starting a search takes away the other overlays; the direction line has an erasure of
        // its own, so both are needed before comparing.
        BeginTrack(o, map, s);
        EraseDirectionLine(o, map, s);
        EndTrack(o);
        RedrawStationDisc(o, s);
        const Image after = WholeMap();
        // Counts the differing pixels instead of comparing the vectors, which keeps a failure's
        // output short beside the log.
        int differing = 0;
        for (std::size_t i = 0; i < after.pixels.size(); ++i) differing += after.pixels[i] != clean.pixels[i];
        // Stops at the first failure, because the screen is not repainted between sequences and
        // leftovers would make every later one fail too.
        ASSERT_EQ(differing, 0) << "sequence " << sequence << ", " << log;

        o = start;  // the next sequence starts from the same overlays
    }
}

}  // namespace
}  // namespace kiertola
