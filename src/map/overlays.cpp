#include "map/overlays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr int kStationColour = kLightRed;
constexpr int kMarkerColour = kWhite;
constexpr int kStationRadius = 4;
constexpr int kMarkerRadius = 6;
constexpr double kFootprintInterval = 0.0003;  // days (25.92 s)
// A footprint needs about sqrt(a) / 2 bearings; beyond this many (a above
// 16 million km) the store is full long before, so the rest are not tried.
constexpr int kFootprintBearingLimit = 4 * kFootprintCapacity;

int16_t Int16Of(int v) {
    return static_cast<int16_t>(
        std::clamp(v, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()}));
}

// Points of the direction line cover one pixel; all others two.
bool CoversTwoPixels(int index) {
    return index < kDirectionLineBase || index > kTrackBase;
}

bool InMapInterior(int x, int y) {
    return x >= kMapInteriorLeft && x <= kMapInteriorRight && y >= kMapInteriorTop && y <= kMapInteriorBottom;
}

// Puts back the saved pixels under the marker, inside or outside the map's interior.
void PutBackMarkerPixels(const OverlayState& o, Screen& s, bool inside) {
    const Image& image = o.markerImage;
    for (int iy = 0; iy < image.height; ++iy)
        for (int ix = 0; ix < image.width; ++ix) {
            const int x = o.markerImageX + ix, y = o.markerImageY + iy;
            if (InMapInterior(x, y) == inside)
                s.PutPixel(x, y, image.pixels[static_cast<std::size_t>(iy * image.width + ix)]);
        }
}

void WriteOffMapText(Screen& s, int row, std::string_view cp437Text) {
    s.TextColor(kYellow);
    WriteAt(s, 6, row, cp437Text);
}

}  // namespace

SubSatellitePoint ComputeSubSatellite(const Vec3& earthFixed, double r) {
    SubSatellitePoint sub;
    const double distance = Length(earthFixed);
    if (r <= 0) r = distance;
    sub.CosRho = distance > 0 ? kEarthRadiusKm / distance : 1.0;
    sub.SinRho = std::sqrt(std::max(0.0, 1.0 - sub.CosRho * sub.CosRho));
    sub.SinLat = r > 0 ? std::clamp(earthFixed.z / r, -1.0, 1.0) : 0.0;
    sub.CosLat = std::sqrt(1.00001 - sub.SinLat * sub.SinLat);
    sub.Latitude = std::atan2(sub.SinLat, std::sqrt(std::max(0.0, 1.0 - sub.SinLat * sub.SinLat)));
    sub.Longitude = FullCircleAngle(earthFixed.x, earthFixed.y);
    if (sub.Longitude > kPi) sub.Longitude -= kTwoPi;
    return sub;
}

// --- the overlay point store ---------------------------------------------------------

void PlotPoint(OverlayState& o, const MapState& map, Screen& s, int x, int y) {
    if (!o.onMap && o.count >= kTrackBase) return;
    // The track restarts after index 2000, so the count never gets here; the
    // test keeps a caller's stray count from writing past the store.
    if (o.count < -1 || o.count >= kOverlayStoreLast) return;
    const int k = ++o.count;
    const auto index = static_cast<std::size_t>(k);
    if (k > kTrackBase) x = WrapMapColumn(x);
    o.pointX[index] = Int16Of(x);
    o.pointY[index] = Int16Of(y);
    DrawToggle(s, map, o.pointX[index], o.pointY[index]);
    if (CoversTwoPixels(k)) DrawToggle(s, map, o.pointX[index] + 1, o.pointY[index]);
    if (k > kTrackBase) o.lastTrackIndex = k;
    if (k > kTrackLast) {
        ErasePoints(o, map, s, kTrackBase + 1, k);
        o.count = kTrackBase;
    }
}

void ErasePoints(OverlayState& o, const MapState& map, Screen& s, int first, int last) {
    if (first > last) return;
    for (int k = std::max(first, 0); k <= std::min(last, kOverlayStoreLast); ++k) {
        const auto index = static_cast<std::size_t>(k);
        EraseToggle(s, map, o.pointX[index], o.pointY[index]);
        if (CoversTwoPixels(k)) EraseToggle(s, map, o.pointX[index] + 1, o.pointY[index]);
    }
    if (first > kDirectionLineBase && last < kTrackBase) o.lastLineIndex = 0;
    if (first > kTrackBase) o.lastTrackIndex = 0;
}

// --- elevation markers ------------------------------------------------------------------

void DrawElevationMarker(OverlayState& o, const MapState& map, Screen& s, int startColumn, int firstIndex,
                         int lastIndex, double elevationDeg) {
    // Only the indices below the direction line's are elevation markers.
    if (firstIndex < 0 || lastIndex >= kDirectionLineBase) return;
    if (startColumn == 19) o.antennaElevationShown = true;
    if (startColumn == 24) o.satelliteElevationShown = true;
    // The scale's 0.6 pixels a degree go on past 90 (an antenna may be
    // commanded up to about 117 degrees); held to 120 either way, so that the
    // block's three rows stay on the sea strip and toggle back exactly.
    const double e = std::isnan(elevationDeg) ? 0.0 : std::clamp(elevationDeg, -120.0, 120.0);
    const int y = MapRound(kEquatorY - kElevationScalePixelsPerDegree * e + 1);
    o.count = firstIndex;
    int c = startColumn;
    do {
        c += 2;
        PlotPoint(o, map, s, c, y);
        PlotPoint(o, map, s, c, y - 1);
        PlotPoint(o, map, s, c, y - 2);
    } while (o.count < lastIndex);
}

void EraseElevationMarkers(OverlayState& o, const MapState& map, Screen& s) {
    if (o.antennaElevationShown) {
        ErasePoints(o, map, s, kAntennaMarkerFirst, kAntennaMarkerLast);
        o.antennaElevationShown = false;
    }
    if (o.satelliteElevationShown) {
        ErasePoints(o, map, s, kSatelliteMarkerFirst, kSatelliteMarkerLast);
        o.satelliteElevationShown = false;
    }
}

void UpdateSatelliteElevationMarker(OverlayState& o, const MapState& map, Screen& s, double elevationDeg) {
    EraseElevationMarkers(o, map, s);
    DrawElevationMarker(o, map, s, 24, 6, 12, elevationDeg);
}

void ShowElevationMarkers(OverlayState& o, const MapState& map, Screen& s, double antennaElevationDeg,
                          double satelliteElevationDeg) {
    EraseElevationMarkers(o, map, s);
    DrawElevationMarker(o, map, s, 19, 0, 6, antennaElevationDeg);
    DrawElevationMarker(o, map, s, 24, 6, 12, satelliteElevationDeg);
}

// --- station marker -----------------------------------------------------------------------

void DrawStationMarker(OverlayState& o, const MapState& map, Screen& s, const StationGeometry& station) {
    if (!InVisibleBand(station.Latitude)) {
        WriteOffMapText(s, 18, cp437("Ulkona kartalta"));
        return;
    }
    o.stationOnMap = true;
    const MapPixel centre = ProjectToMap(map, station.Latitude, station.Longitude);
    o.stationX = centre.x;
    o.stationY = centre.y;
    RedrawStationDisc(o, s);
}

void RedrawStationDisc(const OverlayState& o, Screen& s) {
    if (!o.stationOnMap) return;
    // Rim and fill both light red, whatever the drawing colour of the pass is.
    const int colour = s.GetColor();
    s.SetColor(kStationColour);
    s.SetFillColor(kStationColour);
    s.FillDisc(o.stationX, o.stationY, kStationRadius);
    s.SetColor(colour);
}

// --- satellite marker ------------------------------------------------------------------------

void PutBackSatelliteMarker(OverlayState& o, Screen& s) {
    if (!o.markerShown) return;
    // Outside the interior the marker left the pixels as they were, and the
    // elevation markers there may have changed since.
    PutBackMarkerPixels(o, s, true);
    o.markerShown = false;
}

void UpdateSatelliteMarker(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                           bool firstOfPair) {
    if (o.lastLineIndex > 0) {
        // The line leaves a gap around the marker, which is about to move.
        EraseDirectionLine(o, map, s);
        o.lastAzimuth = kNoAzimuthDrawn;
    }
    if (o.onMap && o.markerShown) PutBackSatelliteMarker(o, s);

    o.sub = ComputeSubSatellite(earthFixed, r);
    o.onMap = SineInVisibleBand(o.sub.SinLat);
    WriteOffMapText(s, 14, o.onMap ? cp437("      ") : cp437("ULKONA"));
    const MapPixel centre = ProjectToMap(map, o.sub.Latitude, o.sub.Longitude);
    o.xm = centre.x;
    o.ym = centre.y;
    if (!o.onMap || !o.currentPosition) return;

    o.xm = WrapMapColumn(o.xm);
    o.markerImageX = o.xm - kMarkerHalf;
    o.markerImageY = o.ym - kMarkerHalf;
    o.markerImage = s.GetImage(o.markerImageX, o.markerImageY, o.xm + kMarkerHalf, o.ym + kMarkerHalf);
    s.SetFillColor(kMarkerColour);
    s.FillDisc(o.xm, o.ym, kMarkerRadius);
    s.SetColor(kBlack);
    s.OutTextXY(o.xm - 3, o.ym - 3, firstOfPair ? "1" : "2");
    // Kept within the frame: the scale's strip beside it is the elevation markers'.
    PutBackMarkerPixels(o, s, false);
    o.markerShown = true;
}

// --- footprint ------------------------------------------------------------------------------

void DrawFootprint(OverlayState& o, const MapState& map, Screen& s, double semiMajorAxis) {
    if (!o.currentPosition) return;
    o.footprintCount = 0;
    if (!(semiMajorAxis > 0) || !std::isfinite(semiMajorAxis)) return;
    const SubSatellitePoint& sub = o.sub;
    const double sin75 = VisibleBandSine();
    auto store = [&](int x, int y) {
        if (o.footprintCount >= kFootprintCapacity) return false;
        const auto k = static_cast<std::size_t>(++o.footprintCount);
        o.footprintX[k] = Int16Of(x);
        o.footprintY[k] = Int16Of(y);
        DrawToggle(s, map, o.footprintX[k], o.footprintY[k]);
        DrawToggle(s, map, o.footprintX[k] + 1, o.footprintY[k]);
        return true;
    };
    const double step = kPi * 2 / std::sqrt(semiMajorAxis);
    int bearings = 0;
    for (double t = step / 2; t < kPi && bearings < kFootprintBearingLimit; t += step, ++bearings) {
        // The point at angular distance rho and bearing t from the sub-satellite point.
        const double sinLat = sub.SinRho * sub.CosLat * std::cos(t) + sub.CosRho * sub.SinLat;
        const double cos2Lat = 1 - sinLat * sinLat;
        if (cos2Lat <= 0) continue;
        const double c = (sub.CosRho - sinLat * sub.SinLat) / (std::sqrt(cos2Lat) * sub.CosLat);
        if (1 - c * c <= 0 || !(std::fabs(sinLat) < sin75)) continue;
        const double lat = std::atan(sinLat / std::sqrt(cos2Lat));
        const double dLon = kHalfPi - std::atan(c / std::sqrt(1 - c * c));
        const int y = MapRound(kEquatorY - kDegreesPerRadian * lat);
        const int x1 = WrapMapColumn(MapRound(kMapColumnsPerRadian * (sub.Longitude + dLon) + map.x0));
        if (!store(x1, y)) break;
        const int x2 = MapRound(kMapColumnsPerRadian * (sub.Longitude - dLon) + map.x0);
        if (x2 != x1 && !store(WrapMapColumn(x2), y)) break;
    }
}

void EraseFootprint(OverlayState& o, const MapState& map, Screen& s) {
    for (int k = 1; k <= std::min(o.footprintCount, kFootprintCapacity); ++k) {
        const auto index = static_cast<std::size_t>(k);
        EraseToggle(s, map, o.footprintX[index], o.footprintY[index]);
        EraseToggle(s, map, o.footprintX[index] + 1, o.footprintY[index]);
    }
    o.footprintCount = 0;
}

// --- direction line ------------------------------------------------------------------------------

void DrawDirectionLine(OverlayState& o, const MapState& map, Screen& s, const StationGeometry& station,
                       std::string_view startMode, double azimuthDeg) {
    if (startMode == "e") return;
    o.count = kDirectionLineBase;
    const double sinLat0 = std::sin(station.Latitude), cosLat0 = std::cos(station.Latitude);
    const double cosAz = std::cos(azimuthDeg / kDegreesPerRadian);
    const double band = 75.0 / kDegreesPerRadian;
    double d = 0.07;  // radians of arc from the station
    do {
        d += 0.035;
        const double sinLat = cosLat0 * std::sin(d) * cosAz + sinLat0 * std::cos(d);
        const double cos2Lat = 1 - sinLat * sinLat;
        if (cos2Lat < 0.0001) continue;
        const double lat = std::atan(sinLat / std::sqrt(cos2Lat));
        if (std::fabs(lat) > band) continue;
        const double c = (std::cos(d) - sinLat0 * sinLat) / (cosLat0 * std::cos(lat));
        double dLon = 0;
        if (1 - c * c < 0.0001)
            dLon = c > 0 ? 0.0 : kPi;
        else
            dLon = kHalfPi - std::atan(c / std::sqrt(1 - c * c));
        double lon = azimuthDeg > 180 ? station.Longitude - dLon : station.Longitude + dLon;
        // Below -pi this takes a second turn off; bringing the column into
        // 32..608 afterwards adds one back, which lands on the same column.
        if (std::fabs(lon) > kPi) lon -= kTwoPi;
        const int x = WrapMapColumn(MapRound(kMapColumnsPerRadian * lon + map.x0));
        const int y = MapRound(kEquatorY - kDegreesPerRadian * lat);
        const long long dx = x - o.xm, dy = y - o.ym;
        if (dx * dx + dy * dy > 100) PlotPoint(o, map, s, x, y);
    } while (d < 2.62);
    o.lastLineIndex = o.count;
}

void EraseDirectionLine(OverlayState& o, const MapState& map, Screen& s) {
    if (o.lastLineIndex <= 0) return;
    ErasePoints(o, map, s, kDirectionLineBase + 1, o.lastLineIndex);
    o.lastLineIndex = 0;
}

void UpdateDirectionLine(OverlayState& o, const MapState& map, Screen& s, const StationGeometry& station,
                         std::string_view startMode, double azimuthDeg) {
    if (azimuthDeg == o.lastAzimuth && startMode != "s") return;
    o.lastAzimuth = azimuthDeg;
    EraseDirectionLine(o, map, s);
    DrawDirectionLine(o, map, s, station, startMode, azimuthDeg);
}

// --- life cycle --------------------------------------------------------------------------------------

bool FootprintRefreshDue(const OverlayState& o, double currentDay, int testStep) {
    // Either way: a clock set back refreshes too, instead of waiting for the old time.
    return testStep > 0 || std::fabs(currentDay - o.footprintRefreshTime) > kFootprintInterval;
}

void RefreshFootprint(OverlayState& o, const MapState& map, Screen& s, double currentDay,
                      const Vec3& earthFixed, double r, double semiMajorAxis, bool firstOfPair) {
    // The stored points are what is on the screen: every restore that takes
    // the footprint away forgets them, so erasing them is always right, also
    // when a satellite change drew a footprint after the return from the tables.
    EraseFootprint(o, map, s);
    o.footprintRefreshTime = currentDay;
    DrawMarkerAndFootprint(o, map, s, earthFixed, r, semiMajorAxis, firstOfPair);
}

void ShiftFootprintRefreshTime(OverlayState& o, double days) {
    if (o.footprintRefreshTime > 0) o.footprintRefreshTime += days;
}

void DrawMarkerAndFootprint(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                            double semiMajorAxis, bool firstOfPair) {
    UpdateSatelliteMarker(o, map, s, earthFixed, r, firstOfPair);
    DrawFootprint(o, map, s, semiMajorAxis);
}

void BeginTrack(OverlayState& o, const MapState& map, Screen& s) {
    PutBackSatelliteMarker(o, s);
    EraseFootprint(o, map, s);
    EraseElevationMarkers(o, map, s);
    if (o.lastTrackIndex > 0) ErasePoints(o, map, s, kTrackBase + 1, o.lastTrackIndex);
    o.count = kTrackBase;
    o.currentPosition = false;
}

void AddTrackPoint(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                   bool firstOfPair) {
    UpdateSatelliteMarker(o, map, s, earthFixed, r, firstOfPair);
    PlotPoint(o, map, s, o.xm, o.ym);
}

void EndTrack(OverlayState& o) {
    o.currentPosition = true;
}

void DropTrack(OverlayState& o, const MapState& map, Screen& s) {
    PutBackSatelliteMarker(o, s);
    if (o.lastTrackIndex > 0) ErasePoints(o, map, s, kTrackBase + 1, o.lastTrackIndex);
}

void ResetOverlaysForSatelliteChange(OverlayState& o, const MapState& map, Screen& s,
                                     const StationGeometry& station) {
    // The marker goes back with or without a track, so that its flag does
    // not outlive the restore below.
    PutBackSatelliteMarker(o, s);
    if (o.lastTrackIndex > 0) ErasePoints(o, map, s, kTrackBase + 1, o.lastTrackIndex);
    o.count = kTrackBase;
    EraseElevationMarkers(o, map, s);
    EraseDirectionLine(o, map, s);
    o.lastAzimuth = kNoAzimuthDrawn;  // drawn again for the new satellite, whatever its azimuth
    o.footprintCount = 0;             // the restore takes it away
    o.currentPosition = true;
    if (map.shown) {
        RestoreMapArea(map, s, MapArea::WholeMap);
        DrawStationMarker(o, map, s, station);
    }
}

void LeaveOverlaysForTables(OverlayState& o, const MapState& map, Screen& s) {
    o.footprintRefreshTime = 0;
    EraseDirectionLine(o, map, s);
    // Drawn again on the first pass back, whatever the azimuth is then.
    o.lastAzimuth = kNoAzimuthDrawn;
}

void ReturnOverlaysFromTables(OverlayState& o, const MapState& map, Screen& s,
                              const StationGeometry& station) {
    RestoreMapArea(map, s, MapArea::WholeMap);
    DrawStationMarker(o, map, s, station);
    // The restore took the track away with the rest; on clean land and sea the
    // erasing toggle draws it again, and the track stays recorded as it was.
    for (int k = kTrackBase + 1; k <= std::min(o.lastTrackIndex, kOverlayStoreLast); ++k) {
        const auto index = static_cast<std::size_t>(k);
        EraseToggle(s, map, o.pointX[index], o.pointY[index]);
        EraseToggle(s, map, o.pointX[index] + 1, o.pointY[index]);
    }
    // The footprint and the elevation markers went with the restore; the next
    // refresh and the next pass draw them anew.
    o.footprintCount = 0;
    o.antennaElevationShown = false;
    o.satelliteElevationShown = false;
    o.footprintRefreshTime = 0;
}

}  // namespace kiertola
