// The world map through the headless platform: KARPISTE.DTA read from the
// working directory, turned to the station and drawn; its missing-file report;
// and the demo's map with its overlays as a picture (written to the file named
// by KIERTOLA_MAP_PNG when that is set).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "data/tool.h"
#include "map/base_map.h"
#include "map/overlays.h"
#include "orbit/geometry.h"
#include "platform/png.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// Runs the map drawing inside a scripted session and then reads the screen back pixel by pixel.
// Most tests write a small map file of horizontal land runs, set the geometry from a longitude and
// draw, all through one helper struct, and compare pixels, messages and virtual time. The last
// test draws the demo's map and lays the overlays on it in sequence, with positions from a simple
// orbit and look-angle calculation made here.
constexpr int kLand = kGreen;
constexpr double kRad = 1 / 57.295779;

TEST(MapFile, MissingIsReportedAndEndsTheProgram) {
    Session s;
    MapState map;
    SetMapGeometry(map, 24.9384);
    const int code = s.RunWith([&](Platform& p) { DrawBaseMap(map, p, kLand); });
    // The code is 0 after a successful drawing too, so it is the text mode, the message and the
    // unset loaded flag that tell this ending apart.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(s.screen().mode(), Screen::Mode::Text);
    const std::string text = "Karttatiedosto KARPISTE.DTA puuttuu";
    EXPECT_EQ(s.RowTrimmed(12), std::string(9, ' ') + text);
    // The text is plain ASCII, so its 35 bytes are 35 cells, columns 10 to 44.
    for (int c = 10; c < 10 + static_cast<int>(text.size()); ++c) EXPECT_EQ(s.Cell(c, 12).fg, kLightRed) << c;
    EXPECT_EQ(s.Tones().size(), 1u);  // the bell before the text
    EXPECT_EQ(s.screen().WhereX(), 1);
    EXPECT_EQ(s.screen().WhereY(), 24);
    EXPECT_EQ(s.screen().TextAttrForeground(), 14);
    for (int r = 1; r <= 25; ++r) {
        if (r != 12) {
            EXPECT_EQ(s.RowTrimmed(r), "") << r;
        }
    }
    EXPECT_FALSE(map.loaded);
}

// The constructor does the whole run: file first, then geometry, then drawing. A test looks at
// code before anything else, since it stays -1 until the run has returned.
struct DrawnMap {
    Session session;
    MapState map;
    int code = -1;

    DrawnMap(double longitudeDeg, const std::vector<MapRun>& runs, int mapColour = kLand) {
        session.WriteFile(kMapFile, EncodeMapFile(runs));
        SetMapGeometry(map, longitudeDeg);
        code = session.RunWith([&](Platform& p) { DrawBaseMap(map, p, mapColour); });
    }
    int At(int x, int y) const { return session.screen().GetPixel(x, y); }
};

TEST(MapFile, RunsAreShiftedToTheStationAndSplitAtTheEdge) {
    struct Case {
        const char* what;
        double longitude;
        MapRun run;
        std::vector<std::pair<int, int>> land;  // columns of the drawn runs, at y = row + 24
    };
    // A degree is 1.6 columns and a full turn 576. For 100 E, column 40 moves left by 160 to -120
    // and comes back in at 456. For 10 W, 584..604 moves right by 16 to 600..620; the part past
    // 608 continues at the left edge up to 44. Columns 32 and 608 are a full turn apart, so a
    // split run covers both.
    const Case cases[] = {
        {"0: nothing moves", 0.0, {0, 50, 40, 60}, {{40, 60}}},
        {"100 E: past the left edge", 100.0, {0, 50, 40, 60}, {{456, 476}}},
        {"10 W: split at the right edge", -10.0, {0, 50, 584, 604}, {{600, 608}, {32, 44}}},
        {"180: split at the left edge", 180.0, {0, 50, 300, 330}, {{32, 42}, {588, 608}}},
    };
    for (const Case& c : cases) {
        const DrawnMap m(c.longitude, {c.run});
        ASSERT_EQ(m.code, 0) << c.what;
        EXPECT_TRUE(m.map.loaded && m.map.shown) << c.what;
        const int g = GreenwichColumn(m.map.shift);
        for (int x = kMapInteriorLeft; x <= kMapInteriorRight; ++x) {
            bool land = false;
            // Both ends of a run belong to it, so 40..60 is 21 columns of land.
            for (auto [first, last] : c.land) land = land || (x >= first && x <= last);
            if (x == g) land = !land;  // the Greenwich meridian toggles the row
            EXPECT_EQ(m.At(x, 74), land ? kLand : kSeaColour) << c.what << " x " << x;
        }
    }
}

TEST(MapFile, TheConfiguredMapColourIsTheLandsAlsoWhenItIsBright) {
    // A run on map row 110 east of Greenwich (longitude 0: no shift).
    for (int colour : {kGreen, kLightBlue, kLightMagenta, kWhite}) {
        const DrawnMap m(0.0, {{0, 110, 324, 340}}, colour);
        ASSERT_EQ(m.code, 0) << colour;
        EXPECT_EQ(m.map.landColour, colour);
        EXPECT_EQ(m.At(330, 24 + 110), colour);
        // Column 200 lies on the same row but outside the run 324..340, so the land colour must
        // not spill along the row.
        EXPECT_EQ(m.At(200, 24 + 110), kBlue) << colour;  // the sea
    }
}

TEST(MapFile, AnEmptyFileGivesSeaFrameGridAndScale) {
    const DrawnMap m(24.9384, {});
    ASSERT_EQ(m.code, 0);
    EXPECT_EQ(m.session.screen().mode(), Screen::Mode::Graphics);
    EXPECT_EQ(m.session.ElapsedMicros(), 500000);  // the pause before the screen is cleared
    const int g = GreenwichColumn(m.map.shift), d = DateLineColumn(m.map.shift);
    // The equator, Greenwich and date line are skipped because grid lines share the land colour
    // and would be counted as land.
    int land = 0;
    for (int y = kMapInteriorTop; y <= kMapInteriorBottom; ++y)
        for (int x = kMapInteriorLeft; x <= kMapInteriorRight; ++x)
            if (y != kEquatorY && x != g && x != d) land += m.At(x, y) == kLand;
    EXPECT_EQ(land, 0);
    EXPECT_EQ(m.At(100, kEquatorY), kLand);
    EXPECT_EQ(m.At(g, 100), kLand);
    EXPECT_EQ(m.At(20, 48), kFrameColour);
    EXPECT_EQ(m.At(16, 70), kLand);  // a tick
}

TEST(MapFile, RunsBeyondTheStoreAreLeftOutAndTold) {
    // 1601 short runs, none split at Greenwich: the last does not fit.
    std::vector<MapRun> runs;
    // The runs fill rows 30 to 169, then start again four columns to the right, so no two touch.
    // Run 1599 lands on row 89 and run 1600 on row 90, both at columns 84..85, well west of
    // Greenwich.
    for (int k = 0; k <= 1600; ++k)
        runs.push_back({0, static_cast<int16_t>(30 + k % 140), static_cast<int16_t>(40 + 4 * (k / 140)),
                        static_cast<int16_t>(41 + 4 * (k / 140))});
    const DrawnMap m(0.0, runs);
    ASSERT_EQ(m.code, 0);
    EXPECT_EQ(m.map.runs.size(), kMapRunStoreSize);
    EXPECT_EQ(m.map.runsNeeded, 1601u);
    const MapRun& kept = runs[1599];
    const MapRun& dropped = runs[1600];
    EXPECT_EQ(m.At(kept.first, kept.row + 24), kLand);
    EXPECT_EQ(m.At(dropped.first, dropped.row + 24), kSeaColour);
    EXPECT_EQ(m.session.RowTrimmed(3), "KARPISTE.DTA: 1601 viivaa, kartalle mahtuu vain 1600 ensimmäistä");
    EXPECT_EQ(m.session.Cell(1, 3).fg, kLightRed);
    EXPECT_EQ(m.session.screen().TextAttrForeground(), 14);
    // The usual half second before clearing plus 3 s for the message.
    EXPECT_EQ(m.session.ElapsedMicros(), 3500000);  // time to read it

    // Exactly 1600 runs is the limit that still fits: no message and no extra wait.
    const DrawnMap fits(0.0, std::vector<MapRun>(runs.begin(), runs.end() - 1));
    EXPECT_EQ(fits.session.RowTrimmed(3), "");
    EXPECT_EQ(fits.session.ElapsedMicros(), 500000);
}

// An ISS-like circular orbit (420 km, 51.6 degrees), Earth-fixed, t in minutes.
Vec3 IssLike(double t) {
    // The radius is in km from the Earth's centre. At t = 14 the argument of latitude is about 83
    // degrees, which puts the satellite near 51 N, 12 E.
    const double r = 6378.16 + 420, inclination = 51.64 * kRad;
    const double u = 2 * std::numbers::pi * t / 92.9 + 0.503;  // argument of latitude
    const double node =
        -1.107 - 2 * std::numbers::pi * t / 1436.07;  // node longitude, turning with the Earth
    return {r * (std::cos(u) * std::cos(node) - std::sin(u) * std::sin(node) * std::cos(inclination)),
            r * (std::cos(u) * std::sin(node) + std::sin(u) * std::cos(node) * std::cos(inclination)),
            r * std::sin(u) * std::sin(inclination)};
}

// Azimuth and elevation in degrees from a station on a spherical Earth.
std::pair<double, double> LookFrom(const StationGeometry& st, const Vec3& sat) {
    const Vec3 up{st.CosLat * st.CosLon, st.CosLat * st.SinLon, st.SinLat};
    const Vec3 east{-st.SinLon, st.CosLon, 0};
    const Vec3 north{-st.SinLat * st.CosLon, -st.SinLat * st.SinLon, st.CosLat};
    const Vec3 los = sat - 6378.16 * up;
    const double az = std::atan2(Dot(los, east), Dot(los, north)) / kRad;
    return {az < 0 ? az + 360 : az, std::asin(Dot(los, up) / Length(los)) / kRad};
}

TEST(MapPicture, TheDemoStationWithASatellite) {
    const data::BuildResult demo =
        data::BuildFromSetupFile(std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
    ASSERT_TRUE(demo.ok());
    Session s;
    s.WriteFile(kMapFile, demo.files.at(kMapFile));

    const StationGeometry helsinki = MakeStationGeometry(60.1699, 24.9384, 0);

    MapState map;
    OverlayState o;
    SetMapGeometry(map, 24.9384);
    // Must stay equal to the radius in IssLike, as the track and the footprint are given it along
    // with those positions.
    const double a = 6378.16 + 420;
    ASSERT_EQ(s.RunWith([&](Platform& p) {
        Screen& screen = p.screen;
        DrawBaseMap(map, p, 2);
        DrawStationMarker(o, map, screen, helsinki);
        DrawFrameLeftEnds(screen);
        // The coming pass, as the pass search draws it, then the satellite now.
        BeginTrack(o, map, screen);
        // The step of 0.25 is exact in binary, so t reaches 40 and 161 points are added, a little
        // under half a revolution.
        for (double t = 0; t <= 40; t += 0.25) AddTrackPoint(o, map, screen, IssLike(t), a, true);
        EndTrack(o);
        const Vec3 now = IssLike(14);
        RefreshFootprint(o, map, screen, 330.5, now, a, a, true);
        const auto [az, el] = LookFrom(helsinki, now);
        UpdateDirectionLine(o, map, screen, helsinki, "k", std::round(az));
        UpdateSatelliteElevationMarker(o, map, screen, std::round(el));
        // Comes after the direction line and the elevation marker; the check below expects the
        // station's own pixel in light red once everything is drawn.
        RedrawStationDisc(o, screen);
    }),
              0);
    EXPECT_TRUE(o.onMap && o.markerShown);
    EXPECT_GT(o.footprintCount, 70);
    EXPECT_GT(o.lastTrackIndex, kTrackBase + 100);
    EXPECT_GT(o.lastLineIndex, kDirectionLineBase + 20);
    EXPECT_EQ(s.screen().GetPixel(o.stationX, o.stationY), kLightRed);

    if (const char* path = std::getenv("KIERTOLA_MAP_PNG")) {
        // The map and its frame at twice the size, pixels kept square.
        std::vector<uint32_t> frame;
        s.screen().Render(frame, true);
        const int top = 40, height = 172, scale = 2;
        std::vector<uint32_t> out;
        // Integer division repeats each source pixel in a 2 by 2 block: output x 5, y 3 reads
        // column 2 of frame row 41.
        for (int y = 0; y < height * scale; ++y)
            for (int x = 0; x < kGraphicsWidth * scale; ++x)
                out.push_back(
                    frame[static_cast<std::size_t>((top + y / scale) * kGraphicsWidth + x / scale)]);
        ASSERT_TRUE(WritePng(path, kGraphicsWidth * scale, height * scale, out)) << path;
    }
}

}  // namespace
}  // namespace kiertola::testing
