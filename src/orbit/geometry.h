// What the station sees: the station on the Earth's ellipsoid (flattening
// 1/298.25), and per pass the line of sight to the satellite, its range,
// elevation and azimuth (real and whole degrees) and, for satellites in
// attitude mode, the squint angle between the spacecraft's antenna axis and the
// direction to the station.
#pragma once

#include "orbit/orbit_state.h"

namespace kiertola {

// From the station file's degrees and kilometres.
StationGeometry MakeStationGeometry(double latitudeDegrees, double longitudeDegrees, double heightKm);

// Radius and geocentric latitude of the station, and its Earth-fixed vector.
double StationRadius(const StationGeometry& station);
double GeocentricLatitude(const StationGeometry& station);
Vec3 StationVector(const StationGeometry& station);

// The angle in degrees whose cosine is c, as the squint is given; an exact 1
// or -1 gives 90.
double SquintFromCosine(double c);

// LineOfSight, Range, the squint in attitude mode, North/East/Up, Elevation,
// Azimuth, AzimuthWhole and ElevationWhole, from state.SatEarthFixed.
LookAngleSet LookAngles(const SatellitePosition& position, const SatelliteConstants& constants,
                        const StationGeometry& station);

}  // namespace kiertola
