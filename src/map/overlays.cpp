#include "map/overlays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kHalfPi = 1.5707963;
constexpr double kEarthRadius = 6378.16;
constexpr int kStationColour = 12;
constexpr int kMarkerColour = 15;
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
    const Image& image = o.MarkerImage;
    for (int iy = 0; iy < image.height; ++iy)
        for (int ix = 0; ix < image.width; ++ix) {
            const int x = o.MarkerImageX + ix, y = o.MarkerImageY + iy;
            if (InMapInterior(x, y) == inside)
                s.PutPixel(x, y, image.pixels[static_cast<std::size_t>(iy * image.width + ix)]);
        }
}

void WriteOffMapText(Screen& s, int row, std::string_view cp437Text) {
    s.TextColor(14);
    WriteAt(s, 6, row, cp437Text);
}

}  // namespace

double FullCircleAngle(double x, double y) {
    if (x == 0) return y >= 0 ? 1.5707963 : 4.7123889;
    const double a = std::atan(y / x);
    if (x < 0) return a + 3.14159265359;
    if (y < 0) return a + 6.2831853;
    return a;
}

SubSatellitePoint ComputeSubSatellite(const Vec3& earthFixed, double r) {
    SubSatellitePoint sub;
    const double distance = Length(earthFixed);
    if (r <= 0) r = distance;
    sub.CosRho = distance > 0 ? kEarthRadius / distance : 1.0;
    sub.SinRho = std::sqrt(std::max(0.0, 1.0 - sub.CosRho * sub.CosRho));
    sub.SinLat = r > 0 ? std::clamp(earthFixed.z / r, -1.0, 1.0) : 0.0;
    sub.CosLat = std::sqrt(1.00001 - sub.SinLat * sub.SinLat);
    sub.Latitude = std::atan2(sub.SinLat, std::sqrt(std::max(0.0, 1.0 - sub.SinLat * sub.SinLat)));
    sub.Longitude = FullCircleAngle(earthFixed.x, earthFixed.y);
    if (sub.Longitude > 3.14159265359) sub.Longitude -= 6.2831853;
    return sub;
}

// --- the overlay point store ---------------------------------------------------------

void PlotPoint(OverlayState& o, const MapState& map, Screen& s, int x, int y) {
    if (!o.OnMap && o.Count >= kTrackBase) return;
    // The track restarts after index 2000, so the count never gets here; the
    // test keeps a caller's stray count from writing past the store.
    if (o.Count < -1 || o.Count >= kOverlayStoreLast) return;
    const int k = ++o.Count;
    const auto index = static_cast<std::size_t>(k);
    if (k > kTrackBase) x = WrapMapColumn(x);
    o.PointX[index] = Int16Of(x);
    o.PointY[index] = Int16Of(y);
    DrawToggle(s, map, o.PointX[index], o.PointY[index]);
    if (CoversTwoPixels(k)) DrawToggle(s, map, o.PointX[index] + 1, o.PointY[index]);
    if (k > kTrackBase) o.LastTrackIndex = k;
    if (k > kTrackLast) {
        ErasePoints(o, map, s, kTrackBase + 1, k);
        o.Count = kTrackBase;
    }
}

void ErasePoints(OverlayState& o, const MapState& map, Screen& s, int first, int last) {
    if (first > last) return;
    for (int k = std::max(first, 0); k <= std::min(last, kOverlayStoreLast); ++k) {
        const auto index = static_cast<std::size_t>(k);
        EraseToggle(s, map, o.PointX[index], o.PointY[index]);
        if (CoversTwoPixels(k)) EraseToggle(s, map, o.PointX[index] + 1, o.PointY[index]);
    }
    if (first > kDirectionLineBase && last < kTrackBase) o.LastLineIndex = 0;
    if (first > kTrackBase) o.LastTrackIndex = 0;
}

// --- elevation markers ------------------------------------------------------------------

void DrawElevationMarker(OverlayState& o, const MapState& map, Screen& s, int startColumn, int firstIndex,
                         int lastIndex, double elevationDeg) {
    // Only the indices below the direction line's are elevation markers.
    if (firstIndex < 0 || lastIndex >= kDirectionLineBase) return;
    if (startColumn == 19) o.AntennaElevationShown = true;
    if (startColumn == 24) o.SatelliteElevationShown = true;
    // The scale's 0.6 pixels a degree go on past 90 (an antenna may be
    // commanded up to about 117 degrees); held to 120 either way, so that the
    // block's three rows stay on the sea strip and toggle back exactly.
    const double e = std::isnan(elevationDeg) ? 0.0 : std::clamp(elevationDeg, -120.0, 120.0);
    const int y = MapRound(kEquatorY - kElevationScalePixelsPerDegree * e + 1);
    o.Count = firstIndex;
    int c = startColumn;
    do {
        c += 2;
        PlotPoint(o, map, s, c, y);
        PlotPoint(o, map, s, c, y - 1);
        PlotPoint(o, map, s, c, y - 2);
    } while (o.Count < lastIndex);
}

void EraseElevationMarkers(OverlayState& o, const MapState& map, Screen& s) {
    if (o.AntennaElevationShown) {
        ErasePoints(o, map, s, kAntennaMarkerFirst, kAntennaMarkerLast);
        o.AntennaElevationShown = false;
    }
    if (o.SatelliteElevationShown) {
        ErasePoints(o, map, s, kSatelliteMarkerFirst, kSatelliteMarkerLast);
        o.SatelliteElevationShown = false;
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

void DrawStationMarker(OverlayState& o, const MapState& map, Screen& s, const Station& station) {
    if (!InVisibleBand(station.LatitudeRad)) {
        WriteOffMapText(s, 18, cp437("Ulkona kartalta"));
        return;
    }
    o.StationOnMap = true;
    const MapPixel centre = ProjectToMap(map, station.LatitudeRad, station.LongitudeRad);
    o.StationX = centre.x;
    o.StationY = centre.y;
    RedrawStationDisc(o, s);
}

void RedrawStationDisc(const OverlayState& o, Screen& s) {
    if (!o.StationOnMap) return;
    // Rim and fill both light red, whatever the drawing colour of the pass is.
    const int colour = s.GetColor();
    s.SetColor(kStationColour);
    s.SetFillColor(kStationColour);
    s.FillDisc(o.StationX, o.StationY, kStationRadius);
    s.SetColor(colour);
}

// --- satellite marker ------------------------------------------------------------------------

void PutBackSatelliteMarker(OverlayState& o, Screen& s) {
    if (!o.MarkerShown) return;
    // Outside the interior the marker left the pixels as they were, and the
    // elevation markers there may have changed since.
    PutBackMarkerPixels(o, s, true);
    o.MarkerShown = false;
}

void UpdateSatelliteMarker(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                           bool firstOfPair) {
    if (o.LastLineIndex > 0) {
        // The line leaves a gap around the marker, which is about to move.
        EraseDirectionLine(o, map, s);
        o.LastAzimuth = kNoAzimuthDrawn;
    }
    if (o.OnMap && o.MarkerShown) PutBackSatelliteMarker(o, s);

    o.Sub = ComputeSubSatellite(earthFixed, r);
    o.OnMap = SineInVisibleBand(o.Sub.SinLat);
    WriteOffMapText(s, 14, o.OnMap ? cp437("      ") : cp437("ULKONA"));
    const MapPixel centre = ProjectToMap(map, o.Sub.Latitude, o.Sub.Longitude);
    o.Xm = centre.x;
    o.Ym = centre.y;
    if (!o.OnMap || !o.CurrentPosition) return;

    o.Xm = WrapMapColumn(o.Xm);
    o.MarkerImageX = o.Xm - kMarkerHalf;
    o.MarkerImageY = o.Ym - kMarkerHalf;
    o.MarkerImage = s.GetImage(o.MarkerImageX, o.MarkerImageY, o.Xm + kMarkerHalf, o.Ym + kMarkerHalf);
    s.SetFillColor(kMarkerColour);
    s.FillDisc(o.Xm, o.Ym, kMarkerRadius);
    s.SetColor(0);
    s.OutTextXY(o.Xm - 3, o.Ym - 3, firstOfPair ? "1" : "2");
    // Kept within the frame: the scale's strip beside it is the elevation markers'.
    PutBackMarkerPixels(o, s, false);
    o.MarkerShown = true;
}

// --- footprint ------------------------------------------------------------------------------

void DrawFootprint(OverlayState& o, const MapState& map, Screen& s, double semiMajorAxis) {
    if (!o.CurrentPosition) return;
    o.FootprintCount = 0;
    if (!(semiMajorAxis > 0) || !std::isfinite(semiMajorAxis)) return;
    const SubSatellitePoint& sub = o.Sub;
    const double sin75 = VisibleBandSine();
    auto store = [&](int x, int y) {
        if (o.FootprintCount >= kFootprintCapacity) return false;
        const auto k = static_cast<std::size_t>(++o.FootprintCount);
        o.FootprintX[k] = Int16Of(x);
        o.FootprintY[k] = Int16Of(y);
        DrawToggle(s, map, o.FootprintX[k], o.FootprintY[k]);
        DrawToggle(s, map, o.FootprintX[k] + 1, o.FootprintY[k]);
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
        const int x1 = WrapMapColumn(MapRound(kMapColumnsPerRadian * (sub.Longitude + dLon) + map.X0));
        if (!store(x1, y)) break;
        const int x2 = MapRound(kMapColumnsPerRadian * (sub.Longitude - dLon) + map.X0);
        if (x2 != x1 && !store(WrapMapColumn(x2), y)) break;
    }
}

void EraseFootprint(OverlayState& o, const MapState& map, Screen& s) {
    for (int k = 1; k <= std::min(o.FootprintCount, kFootprintCapacity); ++k) {
        const auto index = static_cast<std::size_t>(k);
        EraseToggle(s, map, o.FootprintX[index], o.FootprintY[index]);
        EraseToggle(s, map, o.FootprintX[index] + 1, o.FootprintY[index]);
    }
    o.FootprintCount = 0;
}

// --- direction line ------------------------------------------------------------------------------

void DrawDirectionLine(OverlayState& o, const MapState& map, Screen& s, const Station& station,
                       std::string_view startMode, double azimuthDeg) {
    if (startMode == "e") return;
    o.Count = kDirectionLineBase;
    const double sinLat0 = std::sin(station.LatitudeRad), cosLat0 = std::cos(station.LatitudeRad);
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
        double lon = azimuthDeg > 180 ? station.LongitudeRad - dLon : station.LongitudeRad + dLon;
        // Below -pi this takes a second turn off; bringing the column into
        // 32..608 afterwards adds one back, which lands on the same column.
        if (std::fabs(lon) > kPi) lon -= 6.28318530718;
        const int x = WrapMapColumn(MapRound(kMapColumnsPerRadian * lon + map.X0));
        const int y = MapRound(kEquatorY - kDegreesPerRadian * lat);
        const long long dx = x - o.Xm, dy = y - o.Ym;
        if (dx * dx + dy * dy > 100) PlotPoint(o, map, s, x, y);
    } while (d < 2.62);
    o.LastLineIndex = o.Count;
}

void EraseDirectionLine(OverlayState& o, const MapState& map, Screen& s) {
    if (o.LastLineIndex <= 0) return;
    ErasePoints(o, map, s, kDirectionLineBase + 1, o.LastLineIndex);
    o.LastLineIndex = 0;
}

void UpdateDirectionLine(OverlayState& o, const MapState& map, Screen& s, const Station& station,
                         std::string_view startMode, double azimuthDeg) {
    if (azimuthDeg == o.LastAzimuth && startMode != "s") return;
    o.LastAzimuth = azimuthDeg;
    EraseDirectionLine(o, map, s);
    DrawDirectionLine(o, map, s, station, startMode, azimuthDeg);
}

// --- life cycle --------------------------------------------------------------------------------------

bool FootprintRefreshDue(const OverlayState& o, double currentDay, int testStep) {
    // Either way: a clock set back refreshes too, instead of waiting for the old time.
    return testStep > 0 || std::fabs(currentDay - o.FootprintRefreshTime) > kFootprintInterval;
}

void RefreshFootprint(OverlayState& o, const MapState& map, Screen& s, double currentDay,
                      const Vec3& earthFixed, double r, double semiMajorAxis, bool firstOfPair) {
    // The stored points are what is on the screen: every restore that takes
    // the footprint away forgets them, so erasing them is always right, also
    // when a satellite change drew a footprint after the return from the tables.
    EraseFootprint(o, map, s);
    o.FootprintRefreshTime = currentDay;
    DrawMarkerAndFootprint(o, map, s, earthFixed, r, semiMajorAxis, firstOfPair);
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
    if (o.LastTrackIndex > 0) ErasePoints(o, map, s, kTrackBase + 1, o.LastTrackIndex);
    o.Count = kTrackBase;
    o.CurrentPosition = false;
}

void AddTrackPoint(OverlayState& o, const MapState& map, Screen& s, const Vec3& earthFixed, double r,
                   bool firstOfPair) {
    UpdateSatelliteMarker(o, map, s, earthFixed, r, firstOfPair);
    PlotPoint(o, map, s, o.Xm, o.Ym);
}

void EndTrack(OverlayState& o) {
    o.CurrentPosition = true;
}

void DropTrack(OverlayState& o, const MapState& map, Screen& s) {
    PutBackSatelliteMarker(o, s);
    if (o.LastTrackIndex > 0) ErasePoints(o, map, s, kTrackBase + 1, o.LastTrackIndex);
}

void ResetOverlaysForSatelliteChange(OverlayState& o, const MapState& map, Screen& s,
                                     const Station& station) {
    // The marker goes back with or without a track, so that its flag does
    // not outlive the restore below.
    PutBackSatelliteMarker(o, s);
    if (o.LastTrackIndex > 0) ErasePoints(o, map, s, kTrackBase + 1, o.LastTrackIndex);
    o.Count = kTrackBase;
    EraseElevationMarkers(o, map, s);
    EraseDirectionLine(o, map, s);
    o.LastAzimuth = kNoAzimuthDrawn;  // drawn again for the new satellite, whatever its azimuth
    o.FootprintCount = 0;             // the restore takes it away
    o.CurrentPosition = true;
    if (map.Shown) {
        RestoreMapArea(map, s, MapArea::WholeMap);
        DrawStationMarker(o, map, s, station);
    }
}

void LeaveOverlaysForTables(OverlayState& o, const MapState& map, Screen& s) {
    o.FootprintRefreshTime = 0;
    EraseDirectionLine(o, map, s);
    // Drawn again on the first pass back, whatever the azimuth is then.
    o.LastAzimuth = kNoAzimuthDrawn;
}

void ReturnOverlaysFromTables(OverlayState& o, const MapState& map, Screen& s, const Station& station) {
    RestoreMapArea(map, s, MapArea::WholeMap);
    DrawStationMarker(o, map, s, station);
    // The restore took the track away with the rest; on clean land and sea the
    // erasing toggle draws it again, and the track stays recorded as it was.
    for (int k = kTrackBase + 1; k <= std::min(o.LastTrackIndex, kOverlayStoreLast); ++k) {
        const auto index = static_cast<std::size_t>(k);
        EraseToggle(s, map, o.PointX[index], o.PointY[index]);
        EraseToggle(s, map, o.PointX[index] + 1, o.PointY[index]);
    }
    // The footprint and the elevation markers went with the restore; the next
    // refresh and the next pass draw them anew.
    o.FootprintCount = 0;
    o.AntennaElevationShown = false;
    o.SatelliteElevationShown = false;
    o.FootprintRefreshTime = 0;
}

}  // namespace kiertola
