// What moves on the base map: the station marker, the satellite marker with
// its number, the footprint, the direction line from the station, the ground
// track of the coming pass and the two elevation markers on the scale. All but
// the two discs are drawn point by point with the drawing toggle and taken
// away with the erasing toggle, so each keeps the list of points it drew; the
// satellite marker is taken away by putting back the 13 x 13 pixels saved
// under it. The map is never redrawn for an overlay.
//
// The tracking loop calls, in the order of its pass:
//   UpdateDirectionLine, UpdateSatelliteElevationMarker  without antenna control
//   DropTrack                                            below the horizon after a pass
//   DrawMarkerAndFootprint                               right after a satellite change
//   FootprintRefreshDue / RefreshFootprint               the footprint refresh
//   RedrawStationDisc                                    every pass
// the satellite set-up: DrawStationMarker (while !StationOnMap), DrawFrameLeftEnds;
// the pass search: BeginTrack at its start, AddTrackPoint per step, EndTrack at its end;
// the satellite change: ResetOverlaysForSatelliteChange, and ShiftFootprintRefreshTime
//   when the set made current has another epoch year;
// F9: LeaveOverlaysForTables before text mode, ReturnOverlaysFromTables after graphics mode;
// the antenna control: UpdateDirectionLine with the antenna's azimuth, ShowElevationMarkers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "map/base_map.h"
#include "orbit/orbit_state.h"
#include "platform/screen.h"

namespace kiertola {

// Index ranges of the overlay point store.
inline constexpr int kOverlayStoreLast = 2004;
inline constexpr int kAntennaMarkerFirst = 1, kAntennaMarkerLast = 6;
inline constexpr int kSatelliteMarkerFirst = 7, kSatelliteMarkerLast = 12;
inline constexpr int kDirectionLineBase = 50;  // the count before the line's first point
inline constexpr int kTrackBase = 150;         // the count before the track's first point
inline constexpr int kTrackLast = 2000;        // after this index the track starts again
inline constexpr int kFootprintCapacity = 500;
inline constexpr int kMarkerHalf = 6;  // the satellite marker covers (xm +- 6, ym +- 6)
inline constexpr double kNoAzimuthDrawn = 400.0;

// Of the last satellite-marker update; the footprint is drawn around it.
struct SubSatellitePoint {
    double CosRho = 1, SinRho = 0;  // the footprint's angular radius
    double SinLat = 0, CosLat = 1;
    double Latitude = 0;   // radians
    double Longitude = 0;  // radians, -pi..pi
};

struct OverlayState {
    // The overlay point store, indices 0..2004, and the index of the last point stored.
    std::array<int16_t, kOverlayStoreLast + 1> pointX{}, pointY{};
    int count = kTrackBase;
    int lastLineIndex = 0;   // 0: no direction line
    int lastTrackIndex = 0;  // 0: no track
    bool antennaElevationShown = false;
    bool satelliteElevationShown = false;

    // The footprint store, indices 1..500.
    std::array<int16_t, kFootprintCapacity + 1> footprintX{}, footprintY{};
    int footprintCount = 0;

    // The satellite marker: its centre, and the pixels saved under it.
    int xm = 0, ym = 0;
    bool markerShown = false;
    Image markerImage;
    int markerImageX = 0, markerImageY = 0;  // top-left corner of the saved pixels

    SubSatellitePoint sub;

    bool onMap = false;           // the last sub-satellite point lies in the visible band
    bool currentPosition = true;  // clear while the pass search steps through future times
    bool stationOnMap = false;
    int stationX = 0, stationY = 0;
    double lastAzimuth = kNoAzimuthDrawn;  // degrees
    double footprintRefreshTime = -1.0;    // days; 0: refresh on the next pass
};

// The sub-satellite point and footprint radius of an Earth-fixed position
// (km) at the distance r from the Earth's centre.
SubSatellitePoint ComputeSubSatellite(const Vec3& earthFixed, double r);

// --- the overlay point store -----------------------------------------------------
// Stores (x, y) at the next index and draws it; a point with an index below 50
// or above 150 covers two pixels, (x, y) and (x + 1, y). Track points (above
// 150) are brought into columns 32..608, and nothing is stored above 150 while
// the satellite is off the map. After index 2000 the whole track is erased and
// the next point gets index 151.
void PlotPoint(OverlayState& o, const MapState& map, Screen& s, int x, int y);
// Erasing toggles of the points first..last; nothing when first > last.
void ErasePoints(OverlayState& o, const MapState& map, Screen& s, int first, int last);

// --- elevation markers -------------------------------------------------------------
// A block three rows high at the elevation's row of the scale: start column 24
// with indices 6..12 for the satellite (columns 26..29), 19 with 0..6 for the
// antenna (columns 21..24). The elevation is held to the scale's -90..90.
void DrawElevationMarker(OverlayState& o, const MapState& map, Screen& s, int startColumn, int firstIndex,
                         int lastIndex, double elevationDeg);
void EraseElevationMarkers(OverlayState& o, const MapState& map, Screen& s);
// Erases both markers and draws the satellite's.
void UpdateSatelliteElevationMarker(OverlayState& o, const MapState& map, Screen& s, double elevationDeg);
// Erases both markers and draws the antenna's and the satellite's (antenna control).
void ShowElevationMarkers(OverlayState& o, const MapState& map, Screen& s, double antennaElevationDeg,
                          double satelliteElevationDeg);

// --- station marker ----------------------------------------------------------------
// A solid light-red disc of radius 4 at the station, or "Ulkona kartalta" at
// column 6, row 18 when the station lies outside the visible band.
void DrawStationMarker(OverlayState& o, const MapState& map, Screen& s, const StationGeometry& station);
// The disc again at its centre, when the station is on the map.
void RedrawStationDisc(const OverlayState& o, Screen& s);

// --- satellite marker ----------------------------------------------------------------
// Erases the direction line, puts back the pixels under the old marker,
// computes the sub-satellite point (leaving (Xm, Ym) as the track's current
// point), writes "ULKONA" or six spaces at column 6, row 14 and, with the
// satellite on the map and at the present moment, draws the white disc with
// "1" (first satellite of the pair) or "2". The marker is kept within the
// map's frame, so that it never covers the elevation markers beside it.
void UpdateSatelliteMarker(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                           bool firstOfPair);
// Puts back the pixels under the marker when it is shown, and marks it not shown.
void PutBackSatelliteMarker(OverlayState& o, Screen& s);

// --- footprint ---------------------------------------------------------------------
// The circle within which the satellite is above the horizon, around the last
// sub-satellite point, for the semi-major axis a (km); about sqrt(a) points,
// cut at the store's 500. Drawn only at the present moment.
void DrawFootprint(OverlayState& o, const MapState& map, Screen& s, double semiMajorAxis);
void EraseFootprint(OverlayState& o, const MapState& map, Screen& s);

// --- direction line ----------------------------------------------------------------
// The great circle leaving the station in the azimuth (degrees), from about
// 6 to 150 degrees of arc, leaving out points within 10 pixels of the
// satellite marker; none with the start parameter "e".
void DrawDirectionLine(OverlayState& o, const MapState& map, Screen& s, const StationGeometry& station,
                       std::string_view startMode, double azimuthDeg);
void EraseDirectionLine(OverlayState& o, const MapState& map, Screen& s);
// Redraws the line when the azimuth differs from the one last drawn, or on
// every call with the start parameter "s" (the line blinks).
void UpdateDirectionLine(OverlayState& o, const MapState& map, Screen& s, const StationGeometry& station,
                         std::string_view startMode, double azimuthDeg);

// --- life cycle ----------------------------------------------------------------------
// More than 0.0003 day since the last refresh, or test mode (a time step above 0).
bool FootprintRefreshDue(const OverlayState& o, double currentDay, int testStep);
// Erases the old footprint, records currentDay, moves the marker and draws
// the footprint.
void RefreshFootprint(OverlayState& o, const MapState& map, Screen& s, double currentDay,
                      const Vec3& earthFixed, double r, double semiMajorAxis, bool firstOfPair);
// The refresh time moved by `days` when the day scale changes (another epoch
// year); -1 (none yet) and 0 (refresh on the next pass) are markers and stay.
void ShiftFootprintRefreshTime(OverlayState& o, double days);
// The marker and the footprint at once, after a satellite change.
void DrawMarkerAndFootprint(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                            double semiMajorAxis, bool firstOfPair);

// The pass search: BeginTrack puts back the marker, erases the footprint, the
// elevation markers and the old track, and steps into future times;
// AddTrackPoint moves the (undrawn) marker to a future position and plots it
// as a track point; EndTrack returns to the present moment.
void BeginTrack(OverlayState& o, const MapState& map, Screen& s);
void AddTrackPoint(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                   bool firstOfPair);
void EndTrack(OverlayState& o);
// Below the horizon after the pass: the marker is put back and the track erased.
void DropTrack(OverlayState& o, const MapState& map, Screen& s);

// The map part of the satellite change: marker, track, elevation markers and
// direction line taken away, the footprint forgotten, and (with the map shown)
// the whole map restored and the station marker drawn. The banner is the caller's.
void ResetOverlaysForSatelliteChange(OverlayState& o, const MapState& map, Screen& s,
                                     const StationGeometry& station);

// F9: before leaving graphics mode, and after entering it again (the whole
// map restored, the station marker and the track drawn again; the next
// refresh draws a new footprint and the next pass the direction line and the
// elevation markers). The banner is the caller's.
void LeaveOverlaysForTables(OverlayState& o, const MapState& map, Screen& s);
void ReturnOverlaysFromTables(OverlayState& o, const MapState& map, Screen& s,
                              const StationGeometry& station);

}  // namespace kiertola
