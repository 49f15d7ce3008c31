/*
 * Paints the world map from stored land runs and supplies the projection and pixel toggles that
 * overlays draw with. All of it works on one MapState, and the order matters: SetMapGeometry fixes
 * the shift, ReadMapFile turns the runs by it once, and DrawBaseMap then paints and saves the
 * clean areas. RestoreMapArea later copies those saved images back. Because the land is shifted at
 * loading, a shift changed afterwards would move the meridians and projected points but not the
 * coastlines.
 */
#include "map/base_map.h"

#include <array>
#include <cmath>
#include <string>

#include "core/number_format.h"
#include "core/text_out.h"
#include "map/map_file.h"
#include "platform/cp437.h"

namespace kiertola {

MapRect MapAreaRect(MapArea area) {
    switch (area) {
        case MapArea::WholeMap:
            return {0, 48, 620, 204};
        case MapArea::Row9Strip:
            return {20, 128, 230, 144};
        case MapArea::Row10Strip:
            return {20, 145, 230, 159};
        case MapArea::Doppler:
            return {416, 160, 616, 176};
    }
    return {};
}

// A station at 25 degrees east gets shift -40 and x0 280, so its own longitude projects to 280 +
// 40 = 320, the centre column.
void SetMapGeometry(MapState& map, double stationLongitudeDeg) {
    map.shift = MapShift(stationLongitudeDeg);
    map.x0 = LongitudeZeroColumn(map.shift);
}

namespace {

[[noreturn]] void ReportMissingMap(Screen& s) {
    s.ClrScr();
    s.TextColor(kLightRed);
    s.GotoXY(10, 12);
    s.Write(cp437("\aKarttatiedosto KARPISTE.DTA puuttuu"));
    s.GotoXY(1, 24);
    s.TextColor(kYellow);
    throw ProgramExit{0, "KARPISTE.DTA missing"};
}

}  // namespace

void ReadMapFile(MapState& map, Platform& p) {
    if (map.loaded) return;
    TypedFile file = p.files.OpenTyped(kMapFile, kMapRecordSize);
    if (!file.IsOpen()) ReportMissingMap(p.screen);
    std::vector<MapRun> runs;
    runs.reserve(file.RecordCount());
    std::array<uint8_t, kMapRecordSize> bytes{};
    for (std::size_t k = 0; k < file.RecordCount(); ++k) {
        if (file.Read(k, bytes) != ReadStatus::Ok) throw RuntimeError{kRuntimeReadPastEnd, "ReadMapFile"};
        runs.push_back(DecodeMapRun(bytes));
    }
    // The store keeps the first runs in file order; what does not fit is only counted.
    ShiftedRuns shifted = ShiftAndSplitRuns(runs, map.shift);
    map.runs = std::move(shifted.runs);
    map.runsNeeded = shifted.needed;
    // Set last, so a read that throws leaves the map marked as not loaded.
    map.loaded = true;
}

int GreenwichColumn(int shift) {
    return WrapMapColumn(kMapCentreColumn + shift);
}

// Shift 40 puts Greenwich on 360 and the date line on 648, past the edge, so it becomes 72. One
// subtraction is enough because the Greenwich column is at most 608.
int DateLineColumn(int shift) {
    int d = GreenwichColumn(shift) + kMapColumnsPerTurn / 2;
    if (d > kMapLastColumn) d -= kMapColumnsPerTurn;
    return d;
}

void PaintBaseMap(const MapState& map, Screen& s) {
    // Sea, with the strip of the elevation markers left of the frame.
    s.SetColor(kSeaColour);
    for (int y = 48; y <= 200; ++y) s.Line(21, y, 609, y);
    for (int y = 201; y <= 203; ++y) s.Line(21, y, 29, y);

    // Land goes over the sea and under the frame, whose lines must win on the border rows 48 and
    // 200.
    s.SetColor(map.landColour);
    for (const StoredRun& run : map.runs)
        s.Line(run.first, run.row + kMapOffsetY, run.last, run.row + kMapOffsetY);

    s.SetColor(kFrameColour);
    s.Line(20, 48, 620, 48);
    s.Line(620, 48, 620, 204);
    s.Line(620, 204, 20, 204);
    s.Line(20, 204, 20, 48);
    s.Line(610, 48, 610, 200);
    s.Line(610, 200, 30, 200);
    s.Line(30, 203, 30, 48);
    s.Line(25, 70, 25, 178);

    // These lines are toggled, so they show on both land and sea. Where two of them cross, the
    // pixel is toggled twice and goes back to its first colour.
    for (int x = 30; x <= 610; ++x) DrawToggle(s, map, x, kEquatorY);
    const int g = GreenwichColumn(map.shift);
    for (int y = 48; y <= 200; ++y) DrawToggle(s, map, g, y);
    // Dotted, on every fourth row counted from map row 0. With a shift of 0 it
    // falls on column 608, the right edge, where the date line then lies.
    const int d = DateLineColumn(map.shift);
    for (int y = 48; y <= 200; y += 4) DrawToggle(s, map, d, y);

    s.SetColor(kScaleLabelColour);
    struct Label {
        int y;
        const char* text;
    };
    static constexpr Label kLabels[] = {{67, "90"},  {85, "60"},  {103, "30"}, {121, " 0"},
                                        {139, "30"}, {157, "60"}, {175, "90"}};
    for (const Label& label : kLabels) s.OutTextXY(1, label.y, label.text);
    // Six pixels are 10 degrees at 0.6 pixels a degree: +90 lies at 124 - 54 = 70 and -90 at 178.
    // Each label's y is 3 less than its tick's.
    for (int y = 70; y <= 178; y += 6)
        for (int x = 16; x <= 19; ++x) DrawToggle(s, map, x, y);
}

// Must run after painting and before any overlay is drawn, or the overlay would return with each
// restore. The index is cast to MapArea, so kMapAreaCount has to match the enum.
void SaveMapAreas(MapState& map, const Screen& s) {
    for (std::size_t k = 0; k < kMapAreaCount; ++k) {
        const MapRect r = MapAreaRect(static_cast<MapArea>(k));
        map.areas[k] = s.GetImage(r.x1, r.y1, r.x2, r.y2);
    }
}

// Only the screen changes. Overlay code must also forget the points it had drawn here, since
// erasing them on the restored map would draw them again.
void RestoreMapArea(const MapState& map, Screen& s, MapArea area) {
    const MapRect r = MapAreaRect(area);
    s.PutImage(r.x1, r.y1, map.areas[static_cast<std::size_t>(area)]);
}

void DrawBaseMap(MapState& map, Platform& p, int mapColour) {
    // Reading comes before graphics mode, so a missing file is reported and ends the program
    // before the mode changes.
    ReadMapFile(map, p);
    Screen& s = p.screen;
    // Set before painting because the toggles compare pixels with it. The mask keeps it in 0..15:
    // 18 becomes 2.
    map.landColour = mapColour & 15;
    s.EnterGraphics();
    s.SetColor(kSeaColour);
    s.SetBkColor(kBlack);
    p.Wait(500);
    s.ClearDevice();
    PaintBaseMap(map, s);
    SaveMapAreas(map, s);
    map.shown = true;
    if (map.runsNeeded > kMapRunStoreSize) {
        // Row 3 lies above the map; the tracking set-up clears it after the wait.
        WriteAt(s, 1, 3, kLightRed,
                std::string(cp437("KARPISTE.DTA: ")) + std::to_string(map.runsNeeded) +
                    std::string(cp437(" viivaa, kartalle mahtuu vain 1600 ensimmäistä")));
        s.TextColor(kYellow);
        p.Wait(3000);
    }
}

void DrawFrameLeftEnds(Screen& s) {
    s.SetColor(kFrameColour);
    s.Line(30, 200, 150, 200);
    s.Line(20, 204, 150, 204);
}

int MapRound(double value) {
    constexpr double kFar = 30000.0;  // far off the screen, and within an Int16
    // The negated test also catches NaN, which fails both comparisons and gives -30000. Limiting
    // first keeps the conversion to int defined.
    if (!(value > -kFar && value < kFar)) return value > 0 ? static_cast<int>(kFar) : -static_cast<int>(kFar);
    return static_cast<int>(RoundHalfAway(value));
}

// 620 becomes 44 and 31 becomes 607. A column more than one turn out stays outside.
int WrapMapColumn(int x) {
    if (x < kMapFirstColumn) return x + kMapColumnsPerTurn;
    if (x > kMapLastColumn) return x - kMapColumnsPerTurn;
    return x;
}

// One row is one degree: latitude 60 north gives y = 124 - 60 = 64.
MapPixel ProjectToMap(const MapState& map, double latitudeRad, double longitudeRad) {
    return {MapRound(kMapColumnsPerRadian * longitudeRad + map.x0),
            MapRound(kEquatorY - kDegreesPerRadian * latitudeRad)};
}

double VisibleBandSine() {
    static const double kSin75 = std::sin(75.0 / kDegreesPerRadian);
    return kSin75;
}

// Sine rises steadily from -90 to 90 degrees, so comparing sines equals comparing latitudes. The
// limit itself counts as visible.
bool SineInVisibleBand(double sinLatitude) {
    return std::fabs(sinLatitude) <= VisibleBandSine();
}

bool InVisibleBand(double latitudeRad) {
    return SineInVisibleBand(std::sin(latitudeRad));
}

// The old colour is not recorded. A frame pixel becomes land here and sea when erased, so its own
// colour is lost.
void DrawToggle(Screen& s, const MapState& map, int x, int y) {
    s.PutPixel(x, y, s.GetPixel(x, y) == map.landColour ? kSeaColour : map.landColour);
}

void EraseToggle(Screen& s, const MapState& map, int x, int y) {
    s.PutPixel(x, y, s.GetPixel(x, y) == kSeaColour ? map.landColour : kSeaColour);
}

}  // namespace kiertola
