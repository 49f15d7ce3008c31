// The state of the orbit model and the observer geometry, as plain values
// owned by the caller: the station as the geometry takes it, the spacecraft
// attitude of elliptical orbits, the per-satellite constants, the orientation
// of the current revolution, and the per-pass position and look angles.
// Lengths are kilometres, angles radians unless marked.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "orbit/sgp4.h"
#include "orbit/vector.h"

namespace kiertola {

// The station as the geometry takes it (the start-up maps the station file's
// values here): geodetic latitude and longitude (east positive), height above
// sea level, and their sines and cosines.
struct StationGeometry {
    double Latitude = 0;
    double Longitude = 0;
    double HeightKm = 0;
    double SinLat = 0, CosLat = 1;
    double SinLon = 0, CosLon = 1;
};

// The spacecraft attitude as the model holds it: Alon' = (Alon - 180°) and
// Alat' = Alat, both in radians; 0 and 0 point the antennas at the Earth's
// centre at apogee.
struct Attitude {
    double Alon = 0;
    double Alat = 0;
    bool operator==(const Attitude&) const = default;
};

// The attitude last entered for the satellite of one pair slot.
struct AttitudeSlot {
    std::string Name;  // empty until the question has been asked for the slot
    Attitude Entered;
};

struct AttitudeState {
    bool AttitudeMode = false;  // Eccentricity above 0.2
    Attitude Current;
    std::array<AttitudeSlot, 2> Slots;  // pair slot 1 (also the single satellite) and slot 2
};

// Set once each time a satellite becomes current.
struct SatelliteConstants {
    double RevolutionAtEpoch = 0;  // revolutions
    double MeanMotionNow = 0;      // rev/day, decay applied at the preparation instant
    double OneMinusE2 = 1;
    double SqrtOneMinusE2 = 1;
    double PrecessionRate = 0;  // rad/day
    double SinI = 0, CosI = 1;
    Vec3 StationVector;  // Earth-fixed
    // attitude mode only
    bool AttitudeMode = false;
    double TiltedSin = 0, TiltedCos = 1;  // of inclination + Alat'
    double Tilt = 0;                      // Alat', for an orbit plane SGP4 gives
    double ApogeeX = 0, ApogeeY = 0;      // in-plane components of the aim vector
    // SGP4 in place of the built-in model, from the slot's TLE lines: with a
    // model here every position of the satellite is SGP4's (SatelliteAt).
    std::optional<Sgp4Model> Sgp4;
};

// The orbit's orientation, constant during one revolution. Under SGP4 it
// keeps only OrbitNumber, the whole revolutions of SGP4's count (for the
// display), and stays invalid, so that the built-in model orients its orbit
// afresh should it take over.
struct OrbitOrientation {
    bool Valid = false;  // false: the next pass orients the orbit whatever its number
    double OrbitNumber = 0;
    double NodeNow = 0, PerigeeNow = 0;
    Vec3 AxisP, AxisQ;  // perigee direction and the in-plane normal to it, equatorial frame
    Vec3 Aim;           // attitude mode: the antenna aim vector, equatorial frame
};

// Where the satellite is at one instant.
struct SatellitePosition {
    double OrbitCount = 0;  // revolutions with fraction
    double MeanAnomaly = 0;
    double EccentricAnomaly = 0;
    double RadiusFactor = 1;  // distance from the Earth's centre / SemiMajorAxis
    double OrbitPhase = 0;    // whole number 0..256
    double Height = 0;
    Vec3 SatInertial;
    Vec3 SatEarthFixed;
    Vec3 AimEarthFixed;  // attitude mode: unit vector
    // Under SGP4: the model's error at this instant, for which the position
    // is the built-in model's instead (None: SGP4's own, or no SGP4).
    Sgp4Error Sgp4Fault = Sgp4Error::None;
};

// How the station sees it.
struct LookAngleSet {
    Vec3 LineOfSight;  // Earth-fixed, station to satellite
    double Range = 0;
    double North = 0, East = 0, Up = 0;
    double Elevation = 0;  // degrees
    double Azimuth = 0;    // radians, 0 <= az < 2π from north through east
    double AzimuthWhole = 0;
    double ElevationWhole = 0;
    double SquintAngle = 0;  // degrees, attitude mode only
};

// The per-pass satellite state read by the display, the antenna, the Doppler
// control, the map and the pass search.
struct SatelliteState : SatellitePosition, LookAngleSet {};

}  // namespace kiertola
