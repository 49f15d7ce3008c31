/*
 * Turns an element set and an instant into a satellite position, either on a slowly turning
 * ellipse or through SGP4, and adds the look angles from the station. PrepareSatellite must run
 * first, because the later steps take their trigonometry, mean motion and attitude values from its
 * result. SatelliteAt picks the model: on the ellipse path the revolution count decides whether
 * OrientOrbit has to renew the axes, and Propagate then solves Kepler's equation and places the
 * satellite on them. The caller owns the OrbitOrientation that carries the axes from one call to
 * the next; the other inputs of SatelliteAt are only read.
 */
#include "orbit/propagation.h"

#include <cmath>

#include "orbit/geometry.h"
#include "orbit/sgp4_constants.h"

namespace kiertola {

// The exponential of 3.5 times the logarithm is (kEarthRadiusKm / a) to the power 3.5, so a must
// be positive and in km, and e must stay below 1 or the division meets zero. With a at twice the
// Earth radius and e = 0 the scale is 9.95 × 0.0884 = 0.88 degrees per day, about 0.0154 rad/day.
double PrecessionRateOf(double semiMajorAxis, double eccentricity) {
    const double oneMinusE2 = 1 - eccentricity * eccentricity;
    return 9.95 * std::exp(3.5 * std::log(kEarthRadiusKm / semiMajorAxis)) / (oneMinusE2 * oneMinusE2) /
           kDegreesPerRadian;
}

// Sgp4 is not set here, so a caller that wants the SGP4 path of SatelliteAt has to put the model
// into the result itself.
SatelliteConstants PrepareSatellite(const ElementSet& elements, double currentDay,
                                    const StationGeometry& station, const AttitudeState& attitude) {
    SatelliteConstants c;
    const double e = elements.Eccentricity;
    // The anomaly is in degrees here, while Inclination goes straight into sin and cos and so is
    // in radians. Orbit 1200 with an anomaly of 90 gives 1200.25.
    c.RevolutionAtEpoch = elements.EpochOrbit + elements.MeanAnomalyAtEpoch / 360;
    // The decay is applied once, for the preparation day, and OrbitCountAt then treats the result
    // as constant. A motion of 15 with a decay of 0.001, prepared ten days after the epoch, gives
    // 15.01.
    c.MeanMotionNow = elements.MeanMotion + elements.Decay * (currentDay - elements.EpochDay);
    c.OneMinusE2 = 1 - e * e;
    c.SqrtOneMinusE2 = std::sqrt(c.OneMinusE2);
    c.PrecessionRate = PrecessionRateOf(elements.SemiMajorAxis, e);
    c.SinI = std::sin(elements.Inclination);
    c.CosI = std::cos(elements.Inclination);
    c.StationVector = StationVector(station);
    c.AttitudeMode = attitude.AttitudeMode;
    if (c.AttitudeMode) {
        // The latitude angle of the attitude tilts the orbit plane used for the aim; the plane of
        // the position keeps the untilted SinI and CosI.
        const double tilted = elements.Inclination + attitude.Current.Alat;
        c.Tilt = attitude.Current.Alat;
        c.TiltedSin = std::sin(tilted);
        c.TiltedCos = std::cos(tilted);
        // P points to perigee, so the apogee lies at -a(1 + e) along it. ApogeeY is that length
        // times the tangent of Alon, which puts the aim Alon away from the apogee direction: at
        // 45° both components are equal.
        c.ApogeeX = -elements.SemiMajorAxis * (1 + e);
        c.ApogeeY = c.ApogeeX * std::sin(attitude.Current.Alon) / std::cos(attitude.Current.Alon);
    }
    return c;
}

// The count is negative-going before the epoch and its whole part selects the orientation, so
// OrientOrbit and Propagate must get the same value.
double OrbitCountAt(const ElementSet& elements, const SatelliteConstants& constants, double currentDay) {
    return (currentDay - elements.EpochDay) * constants.MeanMotionNow + constants.RevolutionAtEpoch;
}

namespace {

// The perigee axis P and its in-plane normal Q of an orbit plane with node
// Omega, perigee omega and inclination given by its sine and cosine.
void OrbitAxes(double omega, double node, double sinI, double cosI, Vec3& p, Vec3& q) {
    const double sw = std::sin(omega), cw = std::cos(omega);
    const double sn = std::sin(node), cn = std::cos(node);
    // With all three angles zero P is the x axis and Q the y axis; at 90° inclination Q becomes
    // the z axis. Both stay unit vectors at right angles only while sinI and cosI belong to one
    // angle.
    p = {cw * cn - sw * sn * cosI, cw * sn + sw * cn * cosI, sw * sinI};
    q = {-(sw * cn + cw * sn * cosI), cw * cn * cosI - sw * sn, cw * sinI};
}

// The Earth-fixed form of an equatorial vector at Earth angle theta.
Vec3 ToEarthFixed(const Vec3& s, double cosTheta, double sinTheta) {
    // The turn keeps the length and z. At an Earth angle of 90° the vector (1, 0, 0) becomes (0,
    // -1, 0).
    return {s.x * cosTheta + s.y * sinTheta, s.y * cosTheta - s.x * sinTheta, s.z};
}

}  // namespace

// Storing the truncated count makes OrbitNumberChanged answer false until the next revolution, so
// node and perigee stay as computed for the first instant seen in this one.
void OrientOrbit(OrbitOrientation& orientation, const ElementSet& elements,
                 const SatelliteConstants& constants, double orbitCount, double currentDay) {
    const double dt = currentDay - elements.EpochDay;
    orientation.Valid = true;
    orientation.OrbitNumber = std::trunc(orbitCount);
    // The minus sign moves the node backwards for inclinations below 90° and forwards above.
    orientation.NodeNow = elements.Node - constants.PrecessionRate * constants.CosI * dt;
    // The bracket is zero where cos² i = 0.2, near 63.4°, and there the perigee stands still.
    orientation.PerigeeNow =
        elements.Perigee + constants.PrecessionRate * (2.5 * constants.CosI * constants.CosI - 0.5) * dt;
    OrbitAxes(orientation.PerigeeNow, orientation.NodeNow, constants.SinI, constants.CosI, orientation.AxisP,
              orientation.AxisQ);
    if (constants.AttitudeMode) {
        Vec3 p, q;
        OrbitAxes(orientation.PerigeeNow, orientation.NodeNow, constants.TiltedSin, constants.TiltedCos, p,
                  q);
        // Left at its full length on purpose of the later step: Propagate normalises it after the
        // turn to the Earth.
        orientation.Aim = constants.ApogeeX * p + constants.ApogeeY * q;
    }
}

namespace {

// sin(x + d) and cos(x + d) from sin x and cos x for a small d, by the series
// of sin d and cos d; for |d| < 0.01 the terms left out are far below the
// double's resolution. Saves the sine and cosine of the near-circular orbits'
// start value and of every last Newton step.
[[gnu::always_inline]] inline bool TurnBySmallAngle(double d, double& s, double& c) {
    // Written as a negated comparison so that a NaN also returns false. On false s and c are
    // untouched, and the caller must compute them afresh.
    if (!(std::fabs(d) < 0.01)) return false;
    const double d2 = d * d;
    double sinD, cosD;
    // Below |d| = 1e-4 the shorter series is enough: the first sine term left out is d⁴/120 of d,
    // under 1e-18.
    if (d2 < 1e-8) {
        sinD = d * (1 - d2 * (1.0 / 6));
        cosD = 1 - d2 * 0.5 * (1 - d2 * (1.0 / 12));
    } else {
        sinD = d * (1 - d2 * (1.0 / 6) * (1 - d2 * (1.0 / 20) * (1 - d2 * (1.0 / 42))));
        cosD = 1 - d2 * 0.5 * (1 - d2 * (1.0 / 12) * (1 - d2 * (1.0 / 30) * (1 - d2 * (1.0 / 56))));
    }
    // The cosine's line needs the old sine, which the next line overwrites.
    const double s0 = s;
    s = s0 * cosD + c * sinD;
    c = c * cosD - s0 * sinD;
    return true;
}

}  // namespace

// The sine and cosine travel with E through the loop, so a nearly circular orbit needs few library
// calls. For m = 1, e = 0.1 the start is 1.088694, the first f about 9e-5 and the corrected E
// 1.088598; the second f is already below the limit.
KeplerSolution SolveKepler(double meanAnomaly, double eccentricity) {
    const double m = meanAnomaly, e = eccentricity;
    const double sinM = std::sin(m), cosM = std::cos(m);
    KeplerSolution k;
    double E = m + e * sinM + e * e * sinM * cosM;  // M + e sin M + e²/2 sin 2M
    double s = sinM, c = cosM;
    if (!TurnBySmallAngle(E - m, s, c)) {
        s = std::sin(E);
        c = std::cos(E);
    }
    double f = 0, step = 0;
    for (;;) {
        f = E - e * s - m;
        step = f / (1 - e * c);
        // The correction is applied before the test, so the returned E is one step better than
        // LastF tells.
        E -= step;
        ++k.Iterations;
        // A NaN in f never passes the comparison; the iteration limit then ends the loop and
        // Converged stays false.
        if (std::fabs(f) < 1e-6 || k.Iterations >= kKeplerIterationLimit) break;
        if (!TurnBySmallAngle(-step, s, c)) {
            s = std::sin(E);
            c = std::cos(E);
        }
    }
    k.Converged = std::fabs(f) < 1e-6;
    k.E = E;
    k.LastF = f;
    // After the break s and c still belong to E before its last step, so they are turned once
    // more.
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
    // The whole revolutions drop out here: a count of 1200.25 with OrbitNumber 1200 gives a
    // quarter turn, π/2. The orientation must therefore be the one for this count.
    const double m = (state.OrbitCount - orientation.OrbitNumber) * kTwoPi;
    const KeplerSolution k = SolveKepler(m, e);
    // Subtracting e moves the origin from the ellipse's centre to the focus, where the Earth is;
    // at perigee, E = 0, x is a(1 - e).
    const double x = a * (k.CosE - e);
    const double y = a * constants.SqrtOneMinusE2 * k.SinE;
    const Vec3 inertial = x * orientation.AxisP + y * orientation.AxisQ;
    state.MeanAnomaly = m;
    state.EccentricAnomaly = k.E;
    state.RadiusFactor = 1 - e * k.CosE;
    // A full turn times 40.743665 is 256, and the 0.5 rounds to the nearest step: m = π gives 128,
    // and an m just short of 2π gives 256, not 0.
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

namespace {

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The attitude's aim vector (equatorial frame) on the orbit SGP4 gives at
// the instant: the plane, node and perigee of the ellipse that its position
// and velocity osculate, with the attitude's tilt and its apogee-side aim as
// the built-in model's orientation takes them.
Vec3 OsculatingAim(const SatelliteConstants& constants, const Vec3& r, const Vec3& v) {
    const Vec3 h = Cross(r, v);
    // The orbit normal is proportional to (sin i sin Ω, -sin i cos Ω, cos i), hence the sign on
    // h.y.
    const double node = std::atan2(h.x, -h.y);
    const double inclination = std::atan2(std::hypot(h.x, h.y), h.z);
    // This is the eccentricity vector, which points to perigee with length e; r is in km and v in
    // km/s to match the Earth's constant.
    const Vec3 e = (1 / kWgs72Mu) * ((Dot(v, v) - kWgs72Mu / Length(r)) * r - Dot(r, v) * v);
    const Vec3 towardNode{std::cos(node), std::sin(node), 0};
    const Vec3 ahead = Cross((1 / Length(h)) * h, towardNode);  // in the plane, 90° past the node
    const double perigee = std::atan2(Dot(e, ahead), Dot(e, towardNode));
    Vec3 p, q;
    const double tilted = inclination + constants.Tilt;
    OrbitAxes(perigee, node, std::sin(tilted), std::cos(tilted), p, q);
    return constants.ApogeeX * p + constants.ApogeeY * q;
}

}  // namespace

SatellitePosition Sgp4PositionAt(const ElementSet& elements, const SatelliteConstants& constants,
                                 double currentDay) {
    SatellitePosition state;
    const Sgp4Model& model = *constants.Sgp4;
    const Sgp4State s =
        Sgp4Propagate(model, Sgp4MinutesSinceEpoch(model.Elements, elements.EpochYearFull, currentDay));
    if (s.Error != Sgp4Error::None) {
        state.Sgp4Fault = s.Error;
        return state;
    }
    // TEME to the Earth by the sidereal angle of the UTC instant itself.
    const double theta = GreenwichSiderealAngle(JulianDateOf(elements.EpochYearFull, currentDay));
    const double cosTheta = std::cos(theta), sinTheta = std::sin(theta);
    const double distance = Length(s.Position);
    state.OrbitCount = s.Revolutions;
    state.MeanAnomaly = s.MeanAnomaly;
    // Dividing by the set's own axis makes this comparable with the 1 - e cos E that Propagate
    // stores.
    state.RadiusFactor = distance / elements.SemiMajorAxis;
    state.OrbitPhase = std::trunc(40.743665 * s.MeanAnomaly + 0.5);
    state.SatInertial = s.Position;
    state.SatEarthFixed = ToEarthFixed(s.Position, cosTheta, sinTheta);
    state.Height = distance - kEarthRadiusKm;
    if (constants.AttitudeMode) {
        const Vec3 aim = ToEarthFixed(OsculatingAim(constants, s.Position, s.Velocity), cosTheta, sinTheta);
        state.AimEarthFixed = (1 / Length(aim)) * aim;
    }
    return state;
}

SatelliteState SatelliteAt(const ElementSet& elements, const SatelliteConstants& constants,
                           OrbitOrientation& orientation, const StationGeometry& station, double currentDay) {
    SatelliteState state;
    Sgp4Error fault = Sgp4Error::None;
    if (constants.Sgp4) {
        const SatellitePosition sgp4 = Sgp4PositionAt(elements, constants, currentDay);
        fault = sgp4.Sgp4Fault;
        if (fault == Sgp4Error::None) {
            // SGP4 leaves the stored axes untouched, so they are marked stale; a later fallback to
            // the ellipse then has to orient anew even within the same revolution.
            orientation.Valid = false;
            orientation.OrbitNumber = std::trunc(sgp4.OrbitCount);
            static_cast<SatellitePosition&>(state) = sgp4;
            // LookAngles reads the position out of state, so the position part is assigned first.
            static_cast<LookAngleSet&>(state) = LookAngles(state, constants, station);
            return state;
        }
    }
    const double orbitCount = OrbitCountAt(elements, constants, currentDay);
    if (OrbitNumberChanged(orientation, orbitCount))
        OrientOrbit(orientation, elements, constants, orbitCount, currentDay);
    static_cast<SatellitePosition&>(state) =
        Propagate(elements, constants, orientation, orbitCount, currentDay);
    static_cast<LookAngleSet&>(state) = LookAngles(state, constants, station);
    // The fault belongs to the position part that the assignment from Propagate replaces, so it is
    // set last.
    state.Sgp4Fault = fault;
    return state;
}

void ComputeSatellite(TimeBase& time, const ElementSet& elements, const SatelliteConstants& constants,
                      OrbitOrientation& orientation, SatelliteState& state, const StationGeometry& station) {
    // The state is replaced whole, so a fault from an earlier pass does not linger.
    state = SatelliteAt(elements, constants, orientation, station, time.CurrentDay);
    UpdateDisplayClock(time);
}

}  // namespace kiertola
