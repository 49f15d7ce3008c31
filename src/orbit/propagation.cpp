/*
 * Turns a day number and an element set into the satellite's position and its direction from the
 * station. ComputeSatellite goes through SatelliteAt, which takes the revolution count, renews the
 * orientation when the whole part changed, places the satellite on its ellipse through Kepler's
 * equation and then derives the look angles. The constants must be prepared first, and again when
 * elements, station or attitude change. Between calls the caller's OrbitOrientation carries the
 * state, so the real instant and a search each use their own.
 */
#include "orbit/propagation.h"

#include <cmath>

#include "orbit/geometry.h"

namespace kiertola {

// The exponential of the logarithm is (kEarthRadiusKm / a) to the power 3.5: an orbit with a of
// two Earth radii and e = 0 gives 9.95 * 0.0884, about 0.88 degrees a day, before the change to
// radians. Needs a > 0 and e below 1.
double PrecessionRateOf(double semiMajorAxis, double eccentricity) {
    const double oneMinusE2 = 1 - eccentricity * eccentricity;
    return 9.95 * std::exp(3.5 * std::log(kEarthRadiusKm / semiMajorAxis)) / (oneMinusE2 * oneMinusE2) /
           kDegreesPerRadian;
}

SatelliteConstants PrepareSatellite(const ElementSet& elements, double currentDay,
                                    const StationGeometry& station, const AttitudeState& attitude) {
    SatelliteConstants c;
    const double e = elements.Eccentricity;
    // The mean anomaly is in degrees here: orbit 1200 at 90 degrees becomes 1200.25.
    c.RevolutionAtEpoch = elements.EpochOrbit + elements.MeanAnomalyAtEpoch / 360;
    // Fixed at the preparation instant, so later orbit counts grow linearly with the day until the
    // satellite is prepared again.
    c.MeanMotionNow = elements.MeanMotion + elements.Decay * (currentDay - elements.EpochDay);
    c.OneMinusE2 = 1 - e * e;
    c.SqrtOneMinusE2 = std::sqrt(c.OneMinusE2);
    c.PrecessionRate = PrecessionRateOf(elements.SemiMajorAxis, e);
    c.SinI = std::sin(elements.Inclination);
    c.CosI = std::cos(elements.Inclination);
    c.StationVector = StationVector(station);
    c.AttitudeMode = attitude.AttitudeMode;
    if (c.AttitudeMode) {
        const double tilted = elements.Inclination + attitude.Current.Alat;
        c.TiltedSin = std::sin(tilted);
        c.TiltedCos = std::cos(tilted);
        // Negative because the apogee lies opposite the perigee axis, a(1 + e) from the Earth's
        // centre; ApogeeY then turns that direction by Alon within the tilted plane.
        c.ApogeeX = -elements.SemiMajorAxis * (1 + e);
        c.ApogeeY = c.ApogeeX * std::sin(attitude.Current.Alon) / std::cos(attitude.Current.Alon);
    }
    return c;
}

double OrbitCountAt(const ElementSet& elements, const SatelliteConstants& constants, double currentDay) {
    return (currentDay - elements.EpochDay) * constants.MeanMotionNow + constants.RevolutionAtEpoch;
}

namespace {

// The perigee axis P and its in-plane normal Q of an orbit plane with node
// Omega, perigee omega and inclination given by its sine and cosine.
void OrbitAxes(double omega, double node, double sinI, double cosI, Vec3& p, Vec3& q) {
    const double sw = std::sin(omega), cw = std::cos(omega);
    const double sn = std::sin(node), cn = std::cos(node);
    // P and Q are perpendicular unit vectors, so in-plane kilometres keep their length. With node
    // and perigee at 0, P is (1, 0, 0) and Q is (0, cosI, sinI).
    p = {cw * cn - sw * sn * cosI, cw * sn + sw * cn * cosI, sw * sinI};
    q = {-(sw * cn + cw * sn * cosI), cw * cn * cosI - sw * sn, cw * sinI};
}

// The Earth-fixed form of an equatorial vector at Earth angle theta.
Vec3 ToEarthFixed(const Vec3& s, double cosTheta, double sinTheta) {
    return {s.x * cosTheta + s.y * sinTheta, s.y * cosTheta - s.x * sinTheta, s.z};
}

}  // namespace

void OrientOrbit(OrbitOrientation& orientation, const ElementSet& elements,
                 const SatelliteConstants& constants, double orbitCount, double currentDay) {
    // The drift runs from the epoch to the first instant asked for in this revolution, and the
    // axes then stay put until the number changes.
    const double dt = currentDay - elements.EpochDay;
    orientation.Valid = true;
    orientation.OrbitNumber = std::trunc(orbitCount);
    orientation.NodeNow = elements.Node - constants.PrecessionRate * constants.CosI * dt;
    // The factor runs from 2 at the equator to -0.5 for a polar orbit and vanishes near 63.4
    // degrees, where the perigee stands still.
    orientation.PerigeeNow =
        elements.Perigee + constants.PrecessionRate * (2.5 * constants.CosI * constants.CosI - 0.5) * dt;
    OrbitAxes(orientation.PerigeeNow, orientation.NodeNow, constants.SinI, constants.CosI, orientation.AxisP,
              orientation.AxisQ);
    if (constants.AttitudeMode) {
        Vec3 p, q;
        OrbitAxes(orientation.PerigeeNow, orientation.NodeNow, constants.TiltedSin, constants.TiltedCos, p,
                  q);
        orientation.Aim = constants.ApogeeX * p + constants.ApogeeY * q;
    }
}

namespace {

// sin(x + d) and cos(x + d) from sin x and cos x for a small d, by the series
// of sin d and cos d; for |d| < 0.01 the terms left out are far below the
// double's resolution. Saves the sine and cosine of the near-circular orbits'
// start value and of every last Newton step.
[[gnu::always_inline]] inline bool TurnBySmallAngle(double d, double& s, double& c) {
    // Written as a negation so that a NaN also returns false; s and c are then untouched and the
    // caller must compute them in full.
    if (!(std::fabs(d) < 0.01)) return false;
    const double d2 = d * d;
    double sinD, cosD;
    if (d2 < 1e-8) {
        sinD = d * (1 - d2 * (1.0 / 6));
        cosD = 1 - d2 * 0.5 * (1 - d2 * (1.0 / 12));
    } else {
        sinD = d * (1 - d2 * (1.0 / 6) * (1 - d2 * (1.0 / 20) * (1 - d2 * (1.0 / 42))));
        cosD = 1 - d2 * 0.5 * (1 - d2 * (1.0 / 12) * (1 - d2 * (1.0 / 30) * (1 - d2 * (1.0 / 56))));
    }
    // The cosine line needs the sine from before the turn.
    const double s0 = s;
    s = s0 * cosD + c * sinD;
    c = c * cosD - s0 * sinD;
    return true;
}

}  // namespace

KeplerSolution SolveKepler(double meanAnomaly, double eccentricity) {
    const double m = meanAnomaly, e = eccentricity;
    const double sinM = std::sin(m), cosM = std::cos(m);
    KeplerSolution k;
    double E = m + e * sinM + e * e * sinM * cosM;  // M + e sin M + e²/2 sin 2M
    double s = sinM, c = cosM;
    // s and c still belong to M here and are turned on to E; the offset is at most about e, so
    // only nearly circular orbits take the short way.
    if (!TurnBySmallAngle(E - m, s, c)) {
        s = std::sin(E);
        c = std::cos(E);
    }
    double f = 0, step = 0;
    for (;;) {
        f = E - e * s - m;
        step = f / (1 - e * c);
        E -= step;
        ++k.Iterations;
        // E is already corrected when the loop ends, while s and c lag one step behind; the turn
        // after the loop brings them level.
        if (std::fabs(f) < 1e-6 || k.Iterations >= kKeplerIterationLimit) break;
        if (!TurnBySmallAngle(-step, s, c)) {
            s = std::sin(E);
            c = std::cos(E);
        }
    }
    k.Converged = std::fabs(f) < 1e-6;
    k.E = E;
    k.LastF = f;
    if (!TurnBySmallAngle(-step, s, c)) {
        s = std::sin(E);
        c = std::cos(E);
    }
    k.SinE = s;
    k.CosE = c;
    return k;
}

SatellitePosition Propagate(const ElementSet& elements, const SatelliteConstants& constants,
                            const OrbitOrientation& orientation, double orbitCount, double currentDay) {
    SatellitePosition state;
    state.OrbitCount = orbitCount;
    const double e = elements.Eccentricity;
    const double a = elements.SemiMajorAxis;
    // The Earth angle first: its sine and cosine need nothing of the orbit.
    const double theta = EarthAngle(currentDay, elements.YearStartAngle);
    const double cosTheta = std::cos(theta), sinTheta = std::sin(theta);
    // The fraction of the revolution as an angle: count 1201.25 with OrbitNumber 1201 gives a
    // quarter turn. The orientation must belong to this count.
    const double m = (state.OrbitCount - orientation.OrbitNumber) * kTwoPi;
    const KeplerSolution k = SolveKepler(m, e);
    // Measured from the Earth's centre at the focus, hence the - e: a(1 - e) at perigee, -a(1 + e)
    // at apogee.
    const double x = a * (k.CosE - e);
    const double y = a * constants.SqrtOneMinusE2 * k.SinE;
    const Vec3 inertial = x * orientation.AxisP + y * orientation.AxisQ;
    state.MeanAnomaly = m;
    state.EccentricAnomaly = k.E;
    state.RadiusFactor = 1 - e * k.CosE;
    // Rounds to 256ths of a turn: half a revolution gives 128, and the last half step before
    // perigee gives 256, not 0.
    state.OrbitPhase = std::trunc(40.743665 * m + 0.5);
    state.SatInertial = inertial;
    state.SatEarthFixed = ToEarthFixed(inertial, cosTheta, sinTheta);
    state.Height = Length(inertial) - kEarthRadiusKm;
    if (constants.AttitudeMode) {
        const Vec3 aim = ToEarthFixed(orientation.Aim, cosTheta, sinTheta);
        state.AimEarthFixed = (1 / Length(aim)) * aim;
    }
    return state;
}

SatelliteState SatelliteAt(const ElementSet& elements, const SatelliteConstants& constants,
                           OrbitOrientation& orientation, const StationGeometry& station, double currentDay) {
    const double orbitCount = OrbitCountAt(elements, constants, currentDay);
    if (OrbitNumberChanged(orientation, orbitCount))
        OrientOrbit(orientation, elements, constants, orbitCount, currentDay);
    SatelliteState state;
    // The position part is filled first because LookAngles reads it from the same state.
    static_cast<SatellitePosition&>(state) =
        Propagate(elements, constants, orientation, orbitCount, currentDay);
    static_cast<LookAngleSet&>(state) = LookAngles(state, constants, station);
    return state;
}

void ComputeSatellite(TimeBase& time, const ElementSet& elements, const SatelliteConstants& constants,
                      OrbitOrientation& orientation, SatelliteState& state, const StationGeometry& station) {
    state = SatelliteAt(elements, constants, orientation, station, time.CurrentDay);
    // Follows the same instant as the state, so a search step can take its rise, peak and set
    // texts straight from this clock.
    UpdateDisplayClock(time);
}

}  // namespace kiertola
