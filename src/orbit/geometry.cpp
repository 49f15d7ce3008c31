/*
 * Places the station on the ellipsoid and works out how it sees a satellite. MakeStationGeometry
 * comes first, because the later steps use its radians, sines and cosines. The result of
 * StationVector must be in SatelliteConstants before LookAngles runs, which subtracts it from the
 * satellite's position and turns the difference into north, east and up parts.
 */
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

// At the equator the cosine is 1 and the factor is 1; at a pole it is -1, giving 1 - 2/596.5,
// which is 1 - 1/298.25.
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

// Arc cosine by way of the arctangent: for c = 0.5, s is 0.75, the arctangent is 30 degrees and
// the result 60; c = -0.5 gives 120.
double SquintFromCosine(double c) {
    const double s = 1 - c * c;
    if (!(s > 0)) return 90;
    return std::fabs((kHalfPi - std::atan(c / std::sqrt(s))) * kDegreesPerRadian);
}

LookAngleSet LookAngles(const SatellitePosition& position, const SatelliteConstants& constants,
                        const StationGeometry& station) {
    LookAngleSet state;
    const Vec3 l = position.SatEarthFixed - constants.StationVector;
    state.LineOfSight = l;
    state.Range = Length(l);
    // AimEarthFixed is a unit vector, so dividing by Range alone yields the cosine.
    if (constants.AttitudeMode)
        state.SquintAngle = SquintFromCosine(Dot(position.AimEarthFixed, l) / state.Range);
    // Turns by longitude first, then by latitude. For a station at 0, 0 this leaves North = l.z,
    // East = l.y and Up = l.x.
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
    // Azimuth stays in radians while Elevation is already in degrees, so just one of the two
    // roundings below converts.
    state.Azimuth = FullCircleAngle(state.North, state.East);
    state.AzimuthWhole = WholeDegrees(kDegreesPerRadian * state.Azimuth);
    state.ElevationWhole = WholeDegrees(state.Elevation);
    return state;
}

}  // namespace kiertola
