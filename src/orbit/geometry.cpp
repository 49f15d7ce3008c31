#include "orbit/geometry.h"

#include <cmath>

#include "core/number_format.h"
#include "orbit/element_set.h"

namespace kiertola {

StationGeometry MakeStationGeometry(double latitudeDegrees, double longitudeDegrees, double heightKm) {
    StationGeometry s;
    s.Latitude = latitudeDegrees / kDegreesPerRadian;
    s.Longitude = longitudeDegrees / kDegreesPerRadian;
    s.HeightKm = heightKm;
    s.SinLat = std::sin(s.Latitude);
    s.CosLat = std::cos(s.Latitude);
    s.SinLon = std::sin(s.Longitude);
    s.CosLon = std::cos(s.Longitude);
    return s;
}

double StationRadius(const StationGeometry& station) {
    return kEarthRadiusKm * (1 + (std::cos(2 * station.Latitude) - 1) / 596.5) + station.HeightKm;
}

double GeocentricLatitude(const StationGeometry& station) {
    // (1 - 1/298.25)²; atan2 keeps the poles, where the cosine is zero.
    return std::atan2(0.993305458145 * station.SinLat, station.CosLat);
}

Vec3 StationVector(const StationGeometry& station) {
    const double r = StationRadius(station);
    const double psi = GeocentricLatitude(station);
    return {r * std::cos(psi) * station.CosLon, r * std::cos(psi) * station.SinLon, r * std::sin(psi)};
}

double AzimuthFromNorthEast(double north, double east) {
    if (north > 0) {
        const double az = std::atan(east / north);
        return east < 0 ? az + 6.2831853 : az;
    }
    if (north < 0) return std::atan(east / north) + 3.14159265359;
    return east >= 0 ? 1.5707963 : 4.7123889;
}

double SquintFromCosine(double c) {
    const double s = 1 - c * c;
    if (!(s > 0)) return 90;
    return std::fabs((1.5707963 - std::atan(c / std::sqrt(s))) * kDegreesPerRadian);
}

void LookAngles(SatelliteState& state, const SatelliteConstants& constants, const StationGeometry& station) {
    const Vec3 l = state.SatEarthFixed - constants.StationVector;
    state.LineOfSight = l;
    state.Range = Length(l);
    if (constants.AttitudeMode)
        state.SquintAngle = SquintFromCosine(Dot(state.AimEarthFixed, l) / state.Range);
    const double horizontal = l.x * station.CosLon + l.y * station.SinLon;
    state.North = l.z * station.CosLat - horizontal * station.SinLat;
    state.East = l.y * station.CosLon - l.x * station.SinLon;
    state.Up = horizontal * station.CosLat + l.z * station.SinLat;
    // arctan(sin el / cos el) with sin el = U / Range and cos el = the
    // horizontal part of the line of sight / Range: the same angle without
    // waiting for the range. Straight up is 90; straight down keeps its sign.
    const double horizontalRange = std::sqrt(state.North * state.North + state.East * state.East);
    state.Elevation = horizontalRange > 0 ? std::atan(state.Up / horizontalRange) * kDegreesPerRadian
                      : state.Up < 0      ? -90
                                          : 90;
    state.Azimuth = AzimuthFromNorthEast(state.North, state.East);
    state.AzimuthWhole = WholeDegrees(kDegreesPerRadian * state.Azimuth);
    state.ElevationWhole = WholeDegrees(state.Elevation);
}

}  // namespace kiertola
