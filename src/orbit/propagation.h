// The orbit model: a Keplerian ellipse of the epoch's size and shape whose
// mean motion takes the decay once per satellite and whose node and perigee
// drift by the Earth's oblateness (J2 secular rates). The work runs at three
// rates: PrepareSatellite when a satellite becomes current, OrientOrbit once
// per revolution, Propagate in every pass and every search step.
#pragma once

#include "orbit/element_set.h"
#include "orbit/geometry.h"
#include "orbit/orbit_state.h"
#include "orbit/time_base.h"

namespace kiertola {

// The per-satellite constants for the preparation instant currentDay,
// with the station vector and, in attitude mode, the attitude's constants.
SatelliteConstants PrepareSatellite(const ElementSet& elements, double currentDay,
                                    const StationGeometry& station, const AttitudeState& attitude);

// J2 node regression and perigee advance scale, rad/day (before the cos i factors).
double PrecessionRateOf(double semiMajorAxis, double eccentricity);

// Makes the next pass orient the orbit; at start-up and every satellite change.
inline void ResetOrbitNumber(OrbitOrientation& orientation) {
    orientation.Valid = false;
}

// Revolutions with fraction at currentDay.
double OrbitCountAt(const ElementSet& elements, const SatelliteConstants& constants, double currentDay);

// The orbit's orientation for the revolution Int(orbitCount), at currentDay.
void OrientOrbit(OrbitOrientation& orientation, const ElementSet& elements,
                 const SatelliteConstants& constants, double orbitCount, double currentDay);
inline bool OrbitNumberChanged(const OrbitOrientation& orientation, double orbitCount) {
    return !orientation.Valid || std::trunc(orbitCount) != orientation.OrbitNumber;
}

// Kepler's equation M = E - e sin E by Newton's method until |f| < 1e-6; the
// iterations are bounded, so a set outside 0 <= e < 1 cannot hang the loop.
struct KeplerSolution {
    double E = 0;
    double SinE = 0, CosE = 1;  // of the final E
    double LastF = 0;           // f of the last iteration, before its correction
    int Iterations = 0;
    bool Converged = false;
};
inline constexpr int kKeplerIterationLimit = 50;
KeplerSolution SolveKepler(double meanAnomaly, double eccentricity);

// The position at currentDay for the revolution count orbitCount: mean and
// eccentric anomaly, RadiusFactor, OrbitPhase, SatInertial, Height,
// SatEarthFixed and, in attitude mode, the aim unit vector.
SatellitePosition Propagate(const ElementSet& elements, const SatelliteConstants& constants,
                            const OrbitOrientation& orientation, double orbitCount, double currentDay);

// The position at currentDay by SGP4 (constants.Sgp4 must hold a model):
// TEME turned to the Earth by the sidereal angle of the UTC instant;
// OrbitCount and OrbitPhase from SGP4's revolution count and mean anomaly,
// RadiusFactor the distance over SemiMajorAxis, Height the distance less
// 6378.16 km, and in attitude mode the aim unit vector on the orbit plane of
// the instant. An SGP4 error gives Sgp4Fault and nothing else.
SatellitePosition Sgp4PositionAt(const ElementSet& elements, const SatelliteConstants& constants,
                                 double currentDay);

// The satellite and its look angles at currentDay: the one position of
// every reader (the loop, the pass search, the tables). By the built-in
// model, orienting the orbit first when the revolution number changed; with
// constants.Sgp4, by SGP4, and at an instant where SGP4 fails by the built-in
// model with Sgp4Fault set. Only the orientation is written, so a search step
// can evaluate a future instant with a copy of it.
SatelliteState SatelliteAt(const ElementSet& elements, const SatelliteConstants& constants,
                           OrbitOrientation& orientation, const StationGeometry& station, double currentDay);

// The position step of a pass: the orbit count, the orientation
// when the revolution number changed, Propagate, LookAngles and the display clock.
void ComputeSatellite(TimeBase& time, const ElementSet& elements, const SatelliteConstants& constants,
                      OrbitOrientation& orientation, SatelliteState& state, const StationGeometry& station);

}  // namespace kiertola
