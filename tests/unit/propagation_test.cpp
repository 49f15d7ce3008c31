/*
 * Checks the way from an element set to a satellite position. Constants are prepared per satellite
 * at a given instant, the orbit is oriented in space for a day, and Propagate solves Kepler's
 * equation and gives the position in the inertial and the Earth-fixed frame. ComputeSatellite
 * joins the last two steps and orients anew only when the whole part of the orbit count changes or
 * after a reset. Many expected values are worked out here from the closed formulas, in radians, so
 * a change of sign or unit shows at once.
 */
#include "orbit/propagation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "orbit/geometry.h"

namespace kiertola {
namespace {

constexpr double kPi = std::numbers::pi;

// An element set in degrees as a slot stores it.
ElementSet Elements(double inclination, double node, double perigee, double eccentricity,
                    double semiMajorAxis, double meanAnomaly = 0, double epochOrbit = 0,
                    double meanMotion = 0) {
    // The sets share one epoch, day 100 of year 26. Callers give either the semi-major axis or the
    // mean motion and leave the other at 0; a set given only the motion gets its axis from it.
    ElementsRecord r;
    r.Name = "TEST";
    r.EpochYear = 26;
    r.EpochDay = 100;
    r.Inclination = inclination;
    r.Node = node;
    r.Perigee = perigee;
    r.Eccentricity = eccentricity;
    r.SemiMajorAxis = semiMajorAxis;
    r.MeanMotion = meanMotion;
    r.MeanAnomalyAtEpoch = meanAnomaly;
    r.EpochOrbit = epochOrbit;
    return ElementSetFromRecord(r);
}

// The calls need a station, but none of the values checked below depends on where it lies.
const StationGeometry kStation = MakeStationGeometry(60.1699, 24.9384, 0.030);

TEST(Kepler, WorkedIterations) {
    struct Case {
        double m, e;
        double wantE;
        int iterations;
        double lastF, lastFTolerance;
    };
    // The iteration count and LastF pin the path to the root and not only the root: a solver that
    // starts elsewhere may find the same E and still fail. The second row can be checked by hand:
    // 0.320586 - 0.7 * sin(0.320586) = 0.1, the given M.
    const Case cases[] = {
        {1.0, 0, 1.0, 1, 0, 0},  // a circle: E = M after the first iteration
        {0.1, 0.7, 0.320586, 3, 9.1e-7, 0.05e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e);
        const KeplerSolution k = SolveKepler(c.m, c.e);
        EXPECT_NEAR(k.E, c.wantE, 1e-6);
        EXPECT_EQ(k.Iterations, c.iterations);
        EXPECT_NEAR(k.LastF, c.lastF, c.lastFTolerance);
        EXPECT_TRUE(k.Converged);
    }
}

TEST(Kepler, SolvesTheEquationOverTheWholeRevolution) {
    for (double e : {0.0, 0.0007441, 0.0350524, 0.2, 0.5964937, 0.75, 0.9, 0.97}) {
        for (int i = 0; i < 64; ++i) {
            const double m = i * 6.2831853 / 64;
            const KeplerSolution k = SolveKepler(m, e);
            SCOPED_TRACE(testing::Message() << "e " << e << " M " << m);
            ASSERT_TRUE(k.Converged);
            // E is put back into Kepler's equation, so no second solver is needed for the expected
            // value.
            EXPECT_NEAR(k.E - e * std::sin(k.E), m, 1e-9);
            // The sine and cosine returned must belong to the final E; values left from before the
            // last correction could miss this tolerance.
            EXPECT_NEAR(k.SinE, std::sin(k.E), 1e-14);
            EXPECT_NEAR(k.CosE, std::cos(k.E), 1e-14);
        }
    }
}

TEST(Kepler, IterationsAreBoundedOutsideTheEllipse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Beyond an eccentricity of 1 in size, E - e sin E no longer rises steadily and can have
    // several roots, so the iteration need not settle. Only its end is required here, not a
    // solution.
    for (double e : {1.0, 1.5, 40.0, -3.0, nan}) {
        for (double m : {0.0, 0.5, 3.0, nan}) {
            const KeplerSolution k = SolveKepler(m, e);
            EXPECT_LE(k.Iterations, kKeplerIterationLimit) << e << " " << m;
        }
    }
    // Comparisons with NaN are false, so a convergence test written as the negation of "too large"
    // would wrongly accept it.
    EXPECT_FALSE(SolveKepler(3.0, nan).Converged);
}

TEST(PrepareSatellite, PerSatelliteConstants) {
    ElementSet set = Elements(98.5, 155.5, 39.8, 0.001, 7000, 90, 49488);
    set.Decay = 0.0002;
    const SatelliteConstants c = PrepareSatellite(set, set.EpochDay + 10, kStation, {});
    // The mean anomaly counts as a fraction of a revolution: 49488 + 90 / 360 = 49488.25.
    EXPECT_DOUBLE_EQ(c.RevolutionAtEpoch, 49488.25);
    // Ten days after the epoch a decay of 0.0002 has added 10 * 0.0002 = 0.002 revolutions a day.
    EXPECT_NEAR(c.MeanMotionNow, set.MeanMotion + 0.002, 1e-12);
    // The rate is in radians a day and holds no cosine of the inclination; that factor, and with
    // it the direction of the drift, comes in when the orbit is oriented.
    EXPECT_NEAR(c.PrecessionRate, 0.1254, 1e-4);
    EXPECT_NEAR(c.PrecessionRate * 57.295779, 7.18, 0.01);  // 9.95 × (6378.16/7000)^3.5
    EXPECT_FALSE(c.AttitudeMode);

    // The decay correction is fixed at the preparation instant: the orbit
    // count grows linearly with MeanMotionNow from then on.
    const double day1 = OrbitCountAt(set, c, set.EpochDay + 11);
    const double day2 = OrbitCountAt(set, c, set.EpochDay + 12);
    EXPECT_NEAR(day2 - day1, set.MeanMotion + 0.002, 1e-9);
}

TEST(OrientOrbit, NodeAndPerigeeDriftByInclination) {
    struct Case {
        double inclination;
        int nodeSign, perigeeSign;  // direction of the drift over 10 days
    };
    const Case cases[] = {
        {90, 0, -1},       // polar: the node stands still
        {63.4349, -1, 0},  // cos² i = 0.2: the perigee stands still
        {51.6318, -1, 1},  // prograde below that inclination
        {98.5, 1, -1},     // retrograde: the node advances
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inclination);
        const ElementSet set = Elements(c.inclination, 100, 50, 0.001, 7000);
        const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
        OrbitOrientation o;
        // The count gives only the orbit number, its whole part. The drift comes from the day,
        // here ten days after the epoch.
        OrientOrbit(o, set, k, 12345.6, set.EpochDay + 10);
        EXPECT_EQ(o.OrbitNumber, 12345);
        // From 100 and 50 degrees no row drifts past 0 or a full turn, so plain differences are
        // enough.
        const double nodeDrift = o.NodeNow - set.Node;
        const double perigeeDrift = o.PerigeeNow - set.Perigee;
        const double drift = k.PrecessionRate * 10;  // about 1.25 rad in 10 days
        // The threshold absorbs what rounding leaves: 63.4349 degrees is not exactly the critical
        // inclination and gives about 2e-6 rad, while the rows with a real drift are above 0.1
        // rad.
        auto sign = [](double v) { return std::fabs(v) < 1e-5 ? 0 : v < 0 ? -1 : 1; };
        EXPECT_EQ(sign(nodeDrift), c.nodeSign);
        EXPECT_EQ(sign(perigeeDrift), c.perigeeSign);
        EXPECT_NEAR(nodeDrift, -drift * std::cos(set.Inclination), 1e-12);
        // At 51.6318 degrees cos i is 0.621, so in ten days the node goes back 1.254 * 0.621 =
        // 0.78 rad and the perigee forward 1.254 * (2.5 * 0.385 - 0.5) = 0.58 rad.
        EXPECT_NEAR(perigeeDrift, drift * (2.5 * std::pow(std::cos(set.Inclination), 2) - 0.5), 1e-12);
    }
}

TEST(OrientOrbit, AxesSpanTheOrbitPlane) {
    struct Case {
        double inclination, node, perigee;
    };
    const Case cases[] = {
        {0, 0, 0}, {51.6, 223.6, 62.9}, {98.5, 155.6, 39.8}, {26.0, 193.6, 159.3}, {90, 300, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const ElementSet set = Elements(c.inclination, c.node, c.perigee, 0.01, 7000);
        const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
        OrbitOrientation o;
        // Oriented at the epoch itself, where the drift is zero, so the node and perigee of the
        // set can be used unchanged in the expected axes.
        OrientOrbit(o, set, k, 0.5, set.EpochDay);
        const Vec3& p = o.AxisP;
        const Vec3& q = o.AxisQ;
        EXPECT_NEAR(Dot(p, p), 1, 1e-12);
        EXPECT_NEAR(Dot(q, q), 1, 1e-12);
        EXPECT_NEAR(Dot(p, q), 0, 1e-12);
        // P × Q is the orbit normal: (sin Ω sin i, -cos Ω sin i, cos i).
        const double i = set.Inclination, n = set.Node;
        EXPECT_NEAR(p.y * q.z - p.z * q.y, std::sin(n) * std::sin(i), 1e-12);
        EXPECT_NEAR(p.z * q.x - p.x * q.z, -std::cos(n) * std::sin(i), 1e-12);
        EXPECT_NEAR(p.x * q.y - p.y * q.x, std::cos(i), 1e-12);
        // The perigee lies ω past the ascending node, toward the north.
        EXPECT_NEAR(p.x * std::cos(n) + p.y * std::sin(n), std::cos(set.Perigee), 1e-12);
        EXPECT_NEAR(p.z, std::sin(set.Perigee) * std::sin(i), 1e-12);
    }
}

TEST(Propagate, CircleGivesCosineAndSine) {
    // With inclination, node and perigee at 0 the orbit axes fall on x and y, and the position is
    // just the radius times the cosine and sine of the mean anomaly.
    const ElementSet set = Elements(0, 0, 0, 0, 7000, 0, 0);
    const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
    OrbitOrientation o;
    OrientOrbit(o, set, k, 0, set.EpochDay);
    for (double fraction : {0.0, 0.125, 0.5, 0.8}) {
        SCOPED_TRACE(fraction);
        SatelliteState s;
        s.OrbitCount = fraction;
        // Propagate returns the SatellitePosition base; the cast assigns that part alone and
        // leaves the members SatelliteState adds as they were.
        static_cast<SatellitePosition&>(s) = Propagate(set, k, o, s.OrbitCount, set.EpochDay);
        const double m = fraction * 6.2831853;
        EXPECT_DOUBLE_EQ(s.MeanAnomaly, m);
        EXPECT_NEAR(s.EccentricAnomaly, m, 1e-15);
        // Exact on purpose: with eccentricity 0 the term with the cosine vanishes and leaves
        // nothing to round.
        EXPECT_EQ(s.RadiusFactor, 1);
        EXPECT_NEAR(s.SatInertial.x, 7000 * std::cos(m), 1e-9);
        EXPECT_NEAR(s.SatInertial.y, 7000 * std::sin(m), 1e-9);
        EXPECT_NEAR(s.SatInertial.z, 0, 1e-9);
        EXPECT_NEAR(s.Height, 7000 - 6378.16, 1e-9);
    }
}

TEST(Propagate, EllipseRadiusAndEarthFixedTurn) {
    const ElementSet set = Elements(26.0103, 193.6298, 159.2832, 0.5964937, 0, 0, 0, 2.05871);
    const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
    OrbitOrientation o;
    OrientOrbit(o, set, k, 0, set.EpochDay);
    for (double fraction : {0.0, 0.1, 0.5, 0.9}) {
        SCOPED_TRACE(fraction);
        SatelliteState s;
        s.OrbitCount = fraction;
        // The later day turns the Earth only; the orbit keeps the orientation made for the epoch.
        const double day = set.EpochDay + 0.3;
        static_cast<SatellitePosition&>(s) = Propagate(set, k, o, s.OrbitCount, day);
        EXPECT_NEAR(Length(s.SatInertial), s.RadiusFactor * set.SemiMajorAxis, 1e-6);
        // The Earth-fixed frame is the equatorial one turned by the Earth angle.
        const double theta = EarthAngle(day, set.YearStartAngle);
        const Vec3& i = s.SatInertial;
        const Vec3& f = s.SatEarthFixed;
        EXPECT_NEAR(f.x, i.x * std::cos(theta) + i.y * std::sin(theta), 1e-6);
        EXPECT_NEAR(f.y, i.y * std::cos(theta) - i.x * std::sin(theta), 1e-6);
        // The turn is about the polar axis, so z is copied and not computed, and must match to the
        // last bit.
        EXPECT_EQ(f.z, i.z);
        // The longitude is the inertial angle less the Earth angle; remainder brings the
        // difference into -pi to pi, the range of atan2.
        EXPECT_NEAR(std::atan2(f.y, f.x), std::remainder(std::atan2(i.y, i.x) - theta, 2 * kPi), 1e-12);
    }
    SatelliteState apogee;
    apogee.OrbitCount = 0.5;
    static_cast<SatellitePosition&>(apogee) = Propagate(set, k, o, apogee.OrbitCount, set.EpochDay);
    // Half a revolution after the perigee cos E is -1, so the factor 1 - e cos E becomes 1 + e,
    // about 1.596.
    EXPECT_NEAR(apogee.RadiusFactor, 1 + set.Eccentricity, 1e-9);
}

TEST(Propagate, OrbitPhaseInTwoHundredFiftySixthsOfARevolution) {
    struct Case {
        double orbitCount;
        double phase;
    };
    // The phase is rounded, not cut: 0.998 * 256 = 255.49 gives 255 and 0.999 * 256 = 255.74 gives
    // 256. Code that uses the phase must therefore expect 256 as well as 0.
    const Case cases[] = {{1234.0, 0}, {1234.25, 64}, {1234.5, 128}, {1234.998, 255}, {1234.999, 256}};
    const ElementSet set = Elements(51.6, 10, 20, 0.001, 6800);
    const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
    OrbitOrientation o;
    OrientOrbit(o, set, k, 1234.2, set.EpochDay);
    for (const Case& c : cases) {
        SatelliteState s;
        s.OrbitCount = c.orbitCount;
        static_cast<SatellitePosition&>(s) = Propagate(set, k, o, s.OrbitCount, set.EpochDay);
        EXPECT_EQ(s.OrbitPhase, c.phase) << c.orbitCount;
    }
    SatelliteState s;
    s.OrbitCount = 1234.999;
    static_cast<SatellitePosition&>(s) = Propagate(set, k, o, s.OrbitCount, set.EpochDay);
    // Only the phase is rounded: the mean anomaly stays 0.999 * 6.2831853 = 6.2769 and is not
    // taken to a full turn.
    EXPECT_NEAR(s.MeanAnomaly, 6.2769, 1e-4);
}

// The pass step: at 1235.0 the orbit number changes, the orbit is oriented
// anew and the phase starts again from 0.
TEST(ComputeSatellite, OrientsOncePerRevolutionAndAfterAReset) {
    // One revolution a day from revolution 1234.0 at the epoch, day 100.
    const ElementSet set = Elements(51.6, 10, 20, 0.001, 0, 0, 1234, 1.0);
    const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
    OrbitOrientation o;
    ResetOrbitNumber(o);
    SatelliteState s;
    TimeBase time;
    time.ClockDayBase = 100;

    // With one revolution a day the count is 1234.2, and the node has drifted for 0.2 day.
    time.CurrentDay = 100.2;
    ComputeSatellite(time, set, k, o, s, kStation);
    EXPECT_TRUE(o.Valid);
    EXPECT_EQ(o.OrbitNumber, 1234);
    const double nodeAtFirstPass = o.NodeNow;
    EXPECT_NEAR(nodeAtFirstPass, set.Node - k.PrecessionRate * k.CosI * 0.2, 1e-12);

    // The count is 1234.999, still revolution 1234, so the node keeps its value for day 100.2 to
    // the last bit though 0.8 day has gone by.
    time.CurrentDay = 100.999;
    ComputeSatellite(time, set, k, o, s, kStation);
    EXPECT_EQ(o.NodeNow, nodeAtFirstPass);  // constant through the revolution
    EXPECT_EQ(s.OrbitPhase, 256);

    // The count reaches 1235.0 exactly, and the drift is taken anew for the whole day since the
    // epoch.
    time.CurrentDay = 101.0;
    ComputeSatellite(time, set, k, o, s, kStation);
    EXPECT_EQ(o.OrbitNumber, 1235);
    EXPECT_NEAR(o.NodeNow, set.Node - k.PrecessionRate * k.CosI * 1.0, 1e-12);
    EXPECT_EQ(s.OrbitPhase, 0);
}

TEST(ComputeSatellite, ResetOrientsEvenInRevolutionZero) {
    struct Case {
        bool valid;
        double orbitNumber, orbitCount;
        bool changed;
    };
    const Case cases[] = {
        {false, 0, 0.3, true},  // after the reset, also when Int(OrbitCount) is 0
        {true, 0, 0.3, false},         {true, 0, 1.2, true},
        {true, 1234, 1234.999, false}, {true, 1234, 1235.0, true},
    };
    // Whole parts are compared: 1234.999 still belongs to 1234, 1235.0 does not. An orientation
    // that is not valid counts as changed whatever its number is.
    for (const Case& c : cases) {
        OrbitOrientation o;
        o.Valid = c.valid;
        o.OrbitNumber = c.orbitNumber;
        EXPECT_EQ(OrbitNumberChanged(o, c.orbitCount), c.changed) << c.orbitCount;
    }

    // A satellite with EpochOrbit 0 made current after another one whose
    // orientation was for revolution 0 too: the reset makes it orient its own.
    const ElementSet other = Elements(98, 300, 200, 0.01, 7200, 10, 0);
    const ElementSet set = Elements(51.6, 10, 20, 0.001, 6800, 10, 0);
    OrbitOrientation o;
    SatelliteState s;
    TimeBase time;
    time.ClockDayBase = 100;
    time.CurrentDay = 100.01;
    ComputeSatellite(time, other, PrepareSatellite(other, 100.01, kStation, {}), o, s, kStation);
    ASSERT_EQ(o.OrbitNumber, 0);
    // Both satellites are in revolution 0, so the stored number would match; without the reset the
    // second one would be placed in the orbit plane of the first, with its node near 300 degrees
    // and not 10.
    ResetOrbitNumber(o);
    ComputeSatellite(time, set, PrepareSatellite(set, 100.01, kStation, {}), o, s, kStation);
    // The tolerance leaves room for the drift of 0.01 day, less than 0.002 rad.
    EXPECT_NEAR(o.NodeNow, set.Node, 0.01);
}

TEST(Attitude, AimFollowsAlonOnlyThroughItsTangent) {
    const ElementSet set = Elements(26.0103, 193.6298, 159.2832, 0.5964937, 0, 0, 0, 2.05871);
    auto aim = [&](double alonDegrees, double alatDegrees) {
        AttitudeState a;
        a.AttitudeMode = true;
        a.Current = {(alonDegrees - 180) / 57.295779, alatDegrees / 57.295779};
        // The attitude enters through the constants, so each aim needs its own preparation before
        // the orbit is oriented.
        const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, a);
        OrbitOrientation o;
        OrientOrbit(o, set, k, 0.5, set.EpochDay);
        // Only directions are compared, so the length of the aim is divided out.
        const double length = Length(o.Aim);
        return (1 / length) * o.Aim;
    };
    auto same = [](const Vec3& a, const Vec3& b) { return Length(a - b) < 1e-6; };
    // E: toward the apogee, opposite to the perigee axis.
    const SatelliteConstants k = PrepareSatellite(set, set.EpochDay, kStation, {});
    OrbitOrientation o;
    OrientOrbit(o, set, k, 0.5, set.EpochDay);
    EXPECT_TRUE(same(aim(180, 0), -1.0 * o.AxisP));
    EXPECT_TRUE(same(aim(0, 0), aim(180, 0)));
    // Less 180 degrees these are 120 and -60, whose tangents are equal; the 200 of the next check
    // becomes 20, whose tangent differs from that of 0.
    EXPECT_TRUE(same(aim(300, 0), aim(120, 0)));
    EXPECT_FALSE(same(aim(200, 0), aim(180, 0)));
    // Alat tilts the aim out of the orbit plane.
    const Vec3 normal = {std::sin(set.Node) * std::sin(set.Inclination),
                         -std::cos(set.Node) * std::sin(set.Inclination), std::cos(set.Inclination)};
    EXPECT_NEAR(Dot(aim(180, 0), normal), 0, 1e-9);
    // The size alone is checked, so either side of the orbit plane will do.
    EXPECT_GT(std::fabs(Dot(aim(180, 10), normal)), 0.01);
}

}  // namespace
}  // namespace kiertola
