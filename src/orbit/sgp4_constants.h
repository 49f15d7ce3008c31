// The constants of the SGP4/SDP4 model: the WGS-72 Earth that element sets
// are fitted with, the model's atmosphere, the Sun's and the Moon's mean
// motions and orbits, and the Earth's resonance terms for 12-hour and
// one-day orbits. Lengths inside the model are Earth radii, times minutes,
// angles radians.
#pragma once

#include <cmath>
#include <numbers>

namespace kiertola {

inline constexpr double kSgp4Pi = std::numbers::pi;
inline constexpr double kSgp4TwoPi = 2 * std::numbers::pi;
inline constexpr double kSgp4RadiansPerDegree = std::numbers::pi / 180;
inline constexpr double kSgp4MinutesPerDay = 1440;

// WGS-72: equatorial radius (km), gravitational parameter (km³/s²) and the
// zonal harmonics J2, J3, J4.
inline constexpr double kWgs72RadiusKm = 6378.135;
inline constexpr double kWgs72Mu = 398600.8;
inline constexpr double kWgs72J2 = 0.001082616;
inline constexpr double kWgs72J3 = -0.00000253881;
inline constexpr double kWgs72J4 = -0.00000165597;
inline constexpr double kWgs72J3OverJ2 = kWgs72J3 / kWgs72J2;
// √(µ/r³) in 1/min: the mean motion of a circular orbit of one Earth radius.
inline const double kSgp4Ke = 60.0 / std::sqrt(kWgs72RadiusKm * kWgs72RadiusKm * kWgs72RadiusKm / kWgs72Mu);
// Earth radii per minute to km/s.
inline const double kSgp4KmPerSecond = kWgs72RadiusKm * kSgp4Ke / 60.0;

// The atmosphere: density parameter s at 78 km above the Earth and the
// (q0 - s)⁴ of its 120 km reference height, lowered for perigees under 156 km
// (s no lower than 20 km).
inline constexpr double kSgp4DensityHeightKm = 78;
inline constexpr double kSgp4ReferenceHeightKm = 120;
inline constexpr double kSgp4LowPerigeeKm = 156;
inline constexpr double kSgp4LowestPerigeeKm = 98;
inline constexpr double kSgp4LowestDensityHeightKm = 20;
// Perigees under 220 km drop the higher drag terms.
inline constexpr double kSgp4SimpleDragPerigeeKm = 220;
// Orbits of this period and longer take the deep-space terms.
inline constexpr double kSgp4DeepSpacePeriodMinutes = 225;

// The Sun: mean motion (rad/min), eccentricity, the perturbation scale, and
// the ecliptic's inclination and the Sun's perigee as cosines and sines.
inline constexpr double kSunMeanMotion = 1.19459e-5;
inline constexpr double kSunEccentricity = 0.01675;
inline constexpr double kSunPerturbation = 2.9864797e-6;
inline constexpr double kSunCosInclination = 0.91744867;
inline constexpr double kSunSinInclination = 0.39785416;
inline constexpr double kSunCosPerigee = 0.1945905;
inline constexpr double kSunSinPerigee = -0.98088458;
// The Sun's mean anomaly: at the model's day 0 and per day.
inline constexpr double kSunMeanAnomalyAtZero = 6.2565837;
inline constexpr double kSunMeanAnomalyRate = 0.017201977;

// The Moon: mean motion (rad/min), eccentricity, perturbation scale.
inline constexpr double kMoonMeanMotion = 1.5835218e-4;
inline constexpr double kMoonEccentricity = 0.05490;
inline constexpr double kMoonPerturbation = 4.7968065e-7;
// The Moon's node on the ecliptic (angle at day 0 and per day), the
// inclination of its orbit to the equator (cosine = a - b cos node), the
// sine of its inclination to the ecliptic, its perigee and mean longitude.
inline constexpr double kMoonNodeAtZero = 4.5236020;
inline constexpr double kMoonNodeRate = 9.2422029e-4;
inline constexpr double kMoonCosInclinationMean = 0.91375164;
inline constexpr double kMoonCosInclinationSwing = 0.03568096;
inline constexpr double kMoonSinEclipticInclination = 0.089683511;
inline constexpr double kMoonPerigeeAtZero = 5.8351514;
inline constexpr double kMoonPerigeeRate = 0.0019443680;
inline constexpr double kMoonLongitudeAtZero = 4.7199672;
inline constexpr double kMoonLongitudeRate = 0.22997150;
// The lunar-solar day scale counts from 1900 January 0.5: 18261.5 days
// before the model's epoch scale of days from 1949 December 31 00:00 UTC.
inline constexpr double kSgp4LunarSolarDayOffset = 18261.5;

// Below 3° of inclination (and above 177°) the node's lunar-solar rate is
// not taken, as the node is undefined there.
inline constexpr double kSgp4NearEquatorial = 5.2359877e-2;
// Under 0.2 rad of inclination the lunar-solar periodics are applied to the
// node and perigee in Lyddane's form, free of the 1/sin i.
inline constexpr double kSgp4LyddaneInclination = 0.2;

// The Earth's rotation as the resonance terms take it, rad/min.
inline constexpr double kSgp4EarthRotation = 4.37526908801129966e-3;
// Resonance: the mean motions of one-day orbits (rad/min), and of 12-hour
// orbits with their least eccentricity.
inline constexpr double kSynchronousLowest = 0.0034906585;
inline constexpr double kSynchronousHighest = 0.0052359877;
inline constexpr double kHalfDayLowest = 8.26e-3;
inline constexpr double kHalfDayHighest = 9.24e-3;
inline constexpr double kHalfDayLeastEccentricity = 0.5;
// The synchronous resonance's coefficients Q22, Q31, Q33 and phases λ31, λ22, λ33.
inline constexpr double kResonanceQ22 = 1.7891679e-6;
inline constexpr double kResonanceQ31 = 2.1460748e-6;
inline constexpr double kResonanceQ33 = 2.2123015e-7;
inline constexpr double kResonanceLambda31 = 0.13130908;
inline constexpr double kResonanceLambda22 = 2.8843198;
inline constexpr double kResonanceLambda33 = 0.37448087;
// The 12-hour resonance's roots and phases of the tesseral harmonics 22, 32, 44, 52, 54.
inline constexpr double kResonanceRoot22 = 1.7891679e-6;
inline constexpr double kResonanceRoot32 = 3.7393792e-7;
inline constexpr double kResonanceRoot44 = 7.3636953e-9;
inline constexpr double kResonanceRoot52 = 1.1428639e-7;
inline constexpr double kResonanceRoot54 = 2.1765803e-9;
inline constexpr double kResonancePhase22 = 5.7686396;
inline constexpr double kResonancePhase32 = 0.95240898;
inline constexpr double kResonancePhase44 = 1.8014998;
inline constexpr double kResonancePhase52 = 1.0508330;
inline constexpr double kResonancePhase54 = 4.4108898;
// The resonance integrator's step, minutes.
inline constexpr double kSgp4ResonanceStep = 720;

// Kepler's equation: the iterations and the tolerance of the correction, and
// the largest correction taken in one step.
inline constexpr int kSgp4KeplerIterations = 10;
inline constexpr double kSgp4KeplerTolerance = 1e-12;
inline constexpr double kSgp4KeplerLargestStep = 0.95;

// The Earth's rotation rate, rad/s, for velocities in the Earth-fixed frame.
inline constexpr double kEarthRotationRadPerSecond = 7.292115146706979e-5;

// The epoch scale of the model: days from 1949 December 31 00:00 UTC,
// Julian date 2433281.5; and the J2000 epoch for the sidereal angle.
inline constexpr double kSgp4EpochScaleJulianDate = 2433281.5;
inline constexpr double kJ2000JulianDate = 2451545.0;

}  // namespace kiertola
