// The base map: KARPISTE.DTA read once and turned to the station's meridian,
// drawn in the upper part of the graphics screen with its frame, equator,
// meridians and elevation scale; the four screen areas saved after drawing;
// the projection from latitude and longitude to screen pixels; and the two
// toggles with which every overlay draws and erases single map pixels.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/constants.h"
#include "map/map_runs.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kiertola {

// Geometry of the map in screen pixels.
inline constexpr int kMapOffsetY = 24;  // screen y of map row 0
inline constexpr int kEquatorY = 124;
inline constexpr double kMapColumnsPerRadian = 91.6732464;  // 1.6 columns per degree
inline constexpr double kElevationScalePixelsPerDegree = 0.6;
// The map's interior, between the frame lines: nothing but land and sea lies here.
inline constexpr int kMapInteriorLeft = 31, kMapInteriorRight = 609;
inline constexpr int kMapInteriorTop = 49, kMapInteriorBottom = 199;

inline constexpr int kSeaColour = kBlue;
inline constexpr int kFrameColour = kLightCyan;
inline constexpr int kScaleLabelColour = kLightRed;

// The areas saved after drawing, put back by the code that writes text or
// overlays over them: the whole map, the two countdown strips, the Doppler lines.
enum class MapArea {
    WholeMap,    // (0, 48)-(620, 204): return from the tables, satellite change
    Row9Strip,   // (20, 128)-(230, 144): under the line at column 5, row 9
    Row10Strip,  // (20, 145)-(230, 159): under the line at column 5, row 10
    Doppler,     // (416, 160)-(616, 176): under the receiver Doppler lines
};
inline constexpr std::size_t kMapAreaCount = 4;

struct MapRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // corners inclusive
};
MapRect MapAreaRect(MapArea area);

struct MapState {
    int shift = 0;                // columns; from the station longitude at start-up
    double x0 = 320;              // the column of longitude 0 on the shifted map
    int landColour = kGreen;      // the configuration's MapColour, fixed when the map is drawn
    bool loaded = false;          // KARPISTE.DTA has been read
    bool shown = false;           // the map has been drawn and its areas saved
    std::vector<StoredRun> runs;  // at most kMapRunStoreSize
    std::size_t runsNeeded = 0;   // entries every run of the file takes after splitting
    std::array<Image, kMapAreaCount> areas;
};

// The shift and x0 for the station's longitude (degrees, east positive).
// Called once at start-up, after the station file has been read.
void SetMapGeometry(MapState& map, double stationLongitudeDeg);

// Reads KARPISTE.DTA when it has not been read yet. A missing file is
// reported ("Karttatiedosto KARPISTE.DTA puuttuu") and ends the program with
// exit code 0; a read error after the open ends it with a run-time error.
// Runs beyond the store's 1600 entries are not kept (RunsNeeded tells).
void ReadMapFile(MapState& map, Platform& p);

// Reads the map file if needed, enters graphics mode, draws the map in the
// land colour mapColour and saves the four areas. When the file held more
// runs than the store, says so once on row 3 and waits 3 s. The banner line
// of the tracking display is the caller's to write next.
void DrawBaseMap(MapState& map, Platform& p, int mapColour);

// The drawing itself, on a screen already in graphics mode: sea, land, frame,
// equator, Greenwich, date line, scale labels and ticks.
void PaintBaseMap(const MapState& map, Screen& s);
void SaveMapAreas(MapState& map, const Screen& s);
void RestoreMapArea(const MapState& map, Screen& s, MapArea area);

// The Greenwich column, and the date-line column half a turn from it. With a
// shift of 0 the date line lies on the right edge, column 608.
int GreenwichColumn(int shift);
int DateLineColumn(int shift);

// Redraws the left ends of the two lower frame lines, which the tracking
// display's text under the map wears away; drawn each time a satellite
// starts being tracked.
void DrawFrameLeftEnds(Screen& s);

// Rounding of map coordinates: half away from zero; values far off the
// screen (or not numbers at all) become a coordinate far off the screen.
int MapRound(double value);
// Brings a column into 32..608 by adding or subtracting 576 once.
int WrapMapColumn(int x);

struct MapPixel {
    int x = 0;
    int y = 0;
    bool operator==(const MapPixel&) const = default;
};
// A latitude and longitude in radians (east positive) as a screen pixel; the
// column is not brought into 32..608.
MapPixel ProjectToMap(const MapState& map, double latitudeRad, double longitudeRad);
// Whether a latitude lies within the visible band of +-75 degrees.
bool InVisibleBand(double latitudeRad);
bool SineInVisibleBand(double sinLatitude);
double VisibleBandSine();  // sin 75 degrees, as the band tests use it

// The two toggles: drawing turns land into sea and anything else into land;
// erasing turns sea into land and anything else into sea. One after the other
// they leave a land or sea pixel as it was.
void DrawToggle(Screen& s, const MapState& map, int x, int y);
void EraseToggle(Screen& s, const MapState& map, int x, int y);

}  // namespace kiertola
