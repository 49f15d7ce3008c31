// SGP4/SDP4, the model that two-line element sets are mean elements of:
// the Earth's zonal harmonics to J4 and an exponential atmosphere with the
// set's B* for orbits under 225 minutes; for longer periods the Sun's and
// the Moon's secular and periodic terms and, for one-day and 12-hour orbits,
// the Earth's resonance terms, integrated from the epoch. Constants are
// WGS-72, as the sets are fitted with. The model runs in its improved mode:
// the sidereal angle of the epoch is IAU-82's, and Lyddane's form of the
// lunar-solar terms keeps a negative node as it is. Positions and velocities
// are in TEME, the frame of the true equator and the mean equinox of the
// instant.
//
// Sgp4Init takes a set once; Sgp4Propagate gives the state at any time from
// the epoch and changes nothing, so that one model serves any number of
// instants, in any order. A set the model cannot run, or a time at which its
// orbit has decayed or its elements leave their range, gives an error code
// in place of the state.
#pragma once

#include <string_view>

#include "orbit/tle.h"
#include "orbit/vector.h"

namespace kiertola {

// The model's mean elements of a set.
struct Sgp4Elements {
    int CatalogueNumber = 0;
    int EpochYear = 2000;      // four digits
    double EpochDay = 1;       // day of the epoch year, 1 January 00:00 UTC = 1.0
    double EpochDays1950 = 0;  // the epoch in days from 1949 December 31 00:00 UTC
    double BStar = 0;          // drag term, 1/Earth radii
    double Inclination = 0;    // radians
    double Node = 0;           // radians
    double Eccentricity = 0;
    double Perigee = 0;        // radians
    double MeanAnomaly = 0;    // radians
    double MeanMotion = 0;     // rad/min, as the set gives it
    int RevolutionNumber = 0;  // at the epoch
};

// The elements of a parsed set: angles to radians, the mean motion from
// revolutions a day to radians a minute, the two-digit year to four.
Sgp4Elements Sgp4ElementsFrom(const TwoLineElements& set);

// The model's error codes. Eccentricity: the mean eccentricity out of
// -0.001..1 (also a set given with one outside 0..1); MeanMotion: a mean
// motion not above zero; PerturbedEccentricity: the eccentricity with the
// lunar-solar terms out of 0..1; SemiLatusRectum: a negative semi-latus
// rectum; Decayed: the satellite below the Earth's surface. SubOrbital is the
// model's old code for a set sub-orbital at its epoch, no longer given.
enum class Sgp4Error {
    None = 0,
    Eccentricity = 1,
    MeanMotion = 2,
    PerturbedEccentricity = 3,
    SemiLatusRectum = 4,
    SubOrbital = 5,
    Decayed = 6,
};

// "mean eccentricity out of range", ...: what the code means, for a message.
std::string_view Sgp4ErrorText(Sgp4Error error);

// Resonance of the Earth's tesseral harmonics with the orbit's period.
enum class Sgp4Resonance { None, Synchronous, HalfDay };

// The Sun's or the Moon's periodic terms of one set: the coefficients of
// eccentricity (e), inclination (i), mean longitude (l), perigee (gh) and
// node (h), and the body's mean anomaly at the epoch.
struct Sgp4PeriodicTerms {
    double E2 = 0, E3 = 0;
    double I2 = 0, I3 = 0;
    double L2 = 0, L3 = 0, L4 = 0;
    double Gh2 = 0, Gh3 = 0, Gh4 = 0;
    double H2 = 0, H3 = 0;
    double MeanAnomalyAtEpoch = 0;
};

// The deep-space part of a model: the lunar-solar secular rates (per
// minute), both bodies' periodic terms and the resonance's coefficients.
struct Sgp4DeepSpace {
    double EccentricityRate = 0, InclinationRate = 0, MeanAnomalyRate = 0;
    double PerigeeRate = 0, NodeRate = 0;
    Sgp4PeriodicTerms Sun, Moon;
    Sgp4Resonance Resonance = Sgp4Resonance::None;
    // synchronous: the three terms' amplitudes
    double Del1 = 0, Del2 = 0, Del3 = 0;
    // 12 hours: the ten terms' amplitudes, D2201 .. D5433
    double D2201 = 0, D2211 = 0, D3210 = 0, D3222 = 0, D4410 = 0;
    double D4422 = 0, D5220 = 0, D5232 = 0, D5421 = 0, D5433 = 0;
    double ResonanceAngleAtEpoch = 0;  // λ at the epoch
    double ResonanceRate = 0;          // λ's rate less the mean motion
};

// A set made ready for the model.
struct Sgp4Model {
    Sgp4Elements Elements;
    Sgp4Error Error = Sgp4Error::None;  // of the set: the state at the epoch gave it
    bool DeepSpace = false;
    bool SimpleDrag = false;     // perigee under 220 km, or deep space: the higher drag terms left out
    double MeanMotion = 0;       // rad/min, the model's own (Brouwer's) from the set's
    double SemiMajorAxis = 0;    // Earth radii
    double SiderealAtEpoch = 0;  // rad
    // secular rates, rad/min
    double MeanAnomalyRate = 0, PerigeeRate = 0, NodeRate = 0;
    // drag
    double C1 = 0, C4 = 0, C5 = 0, D2 = 0, D3 = 0, D4 = 0;
    double Eta = 0;
    double PerigeeDragFactor = 0, MeanAnomalyDragFactor = 0, NodeDragFactor = 0;
    double CubedEtaCosMeanAnomalyAtEpoch = 0;  // (1 + η cos M0)³
    double SinMeanAnomalyAtEpoch = 0;
    double T2 = 0, T3 = 0, T4 = 0, T5 = 0;  // mean longitude's terms in t², .. t⁵
    // long- and short-period terms of the inclination at the epoch
    double LongitudeFactor = 0, AxisFactor = 0;  // J3's terms in L and in a_yN
    double ThreeCos2Minus1 = 0, OneMinusCos2 = 0, SevenCos2Minus1 = 0;
    Sgp4DeepSpace Deep;
};

// The model of a set, with Error set when the set cannot be propagated.
Sgp4Model Sgp4Init(const Sgp4Elements& elements);

struct Sgp4State {
    Sgp4Error Error = Sgp4Error::None;
    Vec3 Position;  // km, TEME; zero when Error is set
    Vec3 Velocity;  // km/s, TEME
    // The mean elements' mean anomaly at the instant (radians, 0..2π), and
    // the revolution number with its fraction: the set's at the epoch plus
    // the turns of the mean anomaly since, counting each revolution from
    // perigee.
    double MeanAnomaly = 0;
    double Revolutions = 0;
};

// The state at minutesSinceEpoch (negative before the epoch).
Sgp4State Sgp4Propagate(const Sgp4Model& model, double minutesSinceEpoch);

// Minutes from the set's epoch to day dayOfYear of year (four digits, the
// day as EpochDay counts it; a day past the year's end counts on into the
// next year).
double Sgp4MinutesSinceEpoch(const Sgp4Elements& elements, int year, double dayOfYear);

// The Julian date of day dayOfYear of year (1 January 00:00 = 1.0).
double JulianDateOf(int year, double dayOfYear);

// The Greenwich mean sidereal angle (IAU-82) in radians, 0..2π, at a
// Julian date of UT1 (UTC serves: they are within a second).
double GreenwichSiderealAngle(double julianDateUt1);

// A TEME state turned to the Earth-fixed frame by the sidereal angle
// (polar motion left out): the position, and the velocity as seen from the
// rotating Earth.
struct EarthFixedState {
    Vec3 Position;  // km
    Vec3 Velocity;  // km/s
};
EarthFixedState TemeToEarthFixed(const Vec3& position, const Vec3& velocity, double siderealAngle);

}  // namespace kiertola
