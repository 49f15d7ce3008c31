/*
 * Predicts satellite positions and velocities from two-line elements by SGP4, including its
 * deep-space part for long periods. Sgp4ElementsFrom converts the units, Sgp4Init derives every
 * coefficient that does not depend on time, and Sgp4Propagate evaluates the model at t minutes
 * from the epoch. The model is only read during propagation and the resonance integration restarts
 * at the epoch on each call, so instants can be asked for in any order. Inside, lengths are in
 * Earth radii and angles in radians per minute; km and km/s appear at the very end. The closing
 * functions supply the dates, the sidereal angle and the turn into the Earth-fixed frame.
 */
#include "orbit/sgp4.h"

#include <cmath>

#include "orbit/element_set.h"
#include "orbit/sgp4_constants.h"
#include "orbit/time_base.h"

namespace kiertola {

namespace {

// The exponent of Kepler's third law: (kSgp4Ke / n)^(2/3) turns a mean motion in rad/min into a
// semi-major axis in Earth radii.
constexpr double kTwoThirds = 2.0 / 3.0;
// Where 1 + cos i is this small (a retrograde equatorial orbit), the J3
// long-period term's divisor is held at it.
constexpr double kSmallestOnePlusCos = 1.5e-12;
// The resonance integrator's step term: step² / 2.
constexpr double kHalfStepSquared = 0.5 * kSgp4ResonanceStep * kSgp4ResonanceStep;

// The set's angles as the lunar-solar set-up takes them.
struct SetShape {
    double SinI = 0, CosI = 1;
    double SinPerigee = 0, CosPerigee = 1;
    double Eccentricity = 0, EccentricitySquared = 0;
    double Beta2 = 1, Beta = 1;  // 1 - e², √(1 - e²)
    double InverseMeanMotion = 0;
};

// One body's geometry against the orbit: the s and z factors of its
// secular and periodic terms.
struct BodyFactors {
    double S1 = 0, S2 = 0, S3 = 0, S4 = 0, S5 = 0, S6 = 0, S7 = 0;
    double Z1 = 0, Z2 = 0, Z3 = 0;
    double Z11 = 0, Z12 = 0, Z13 = 0;
    double Z21 = 0, Z22 = 0, Z23 = 0;
    double Z31 = 0, Z32 = 0, Z33 = 0;
};

// The body's orbit given by the cosine and sine of its perigee argument (g)
// and inclination (i) to the equator and of the satellite's node from the
// body's (h); perturbation is the body's strength.
BodyFactors FactorsOf(const SetShape& set, double cosG, double sinG, double cosI, double sinI, double cosH,
                      double sinH, double perturbation) {
    // The body's two orbit axes are resolved along three directions: a1 and a3 along the
    // satellite's node, a7 and a9 at right angles to it in the equator, a8 and a10 along the pole.
    const double a1 = cosG * cosH + sinG * cosI * sinH;
    const double a3 = -sinG * cosH + cosG * cosI * sinH;
    const double a7 = -cosG * sinH + sinG * cosI * cosH;
    const double a8 = sinG * sinI;
    const double a9 = sinG * sinH + cosG * cosI * cosH;
    const double a10 = cosG * sinI;
    // Tilting by the satellite's inclination gives a2 and a4 in its orbit plane, 90° past the
    // node, and a5 and a6 along the orbit normal.
    const double a2 = set.CosI * a7 + set.SinI * a8;
    const double a4 = set.CosI * a9 + set.SinI * a10;
    const double a5 = -set.SinI * a7 + set.CosI * a8;
    const double a6 = -set.SinI * a9 + set.CosI * a10;

    const double sw = set.SinPerigee, cw = set.CosPerigee;
    // Turning by the perigee argument gives x1 and x2 towards perigee, x3 and x4 90° ahead of it.
    const double x1 = a1 * cw + a2 * sw;
    const double x2 = a3 * cw + a4 * sw;
    const double x3 = -a1 * sw + a2 * cw;
    const double x4 = -a3 * sw + a4 * cw;
    const double x5 = a5 * sw;
    const double x6 = a6 * sw;
    const double x7 = a5 * cw;
    const double x8 = a6 * cw;

    const double e2 = set.EccentricitySquared;
    BodyFactors f;
    f.Z31 = 12 * x1 * x1 - 3 * x3 * x3;
    f.Z32 = 24 * x1 * x2 - 6 * x3 * x4;
    f.Z33 = 12 * x2 * x2 - 3 * x4 * x4;
    // z1 to z3 are only partial sums; Z1 to Z3 double them and add the Beta2 share further down,
    // so Z31 to Z33 have to exist first.
    const double z1 = 3 * (a1 * a1 + a2 * a2) + f.Z31 * e2;
    const double z2 = 6 * (a1 * a3 + a2 * a4) + f.Z32 * e2;
    const double z3 = 3 * (a3 * a3 + a4 * a4) + f.Z33 * e2;
    f.Z11 = -6 * a1 * a5 + e2 * (-24 * x1 * x7 - 6 * x3 * x5);
    f.Z12 = -6 * (a1 * a6 + a3 * a5) + e2 * (-24 * (x2 * x7 + x1 * x8) - 6 * (x3 * x6 + x4 * x5));
    f.Z13 = -6 * a3 * a6 + e2 * (-24 * x2 * x8 - 6 * x4 * x6);
    f.Z21 = 6 * a2 * a5 + e2 * (24 * x1 * x5 - 6 * x3 * x7);
    f.Z22 = 6 * (a4 * a5 + a2 * a6) + e2 * (24 * (x2 * x5 + x1 * x6) - 6 * (x4 * x7 + x3 * x8));
    f.Z23 = 6 * a4 * a6 + e2 * (24 * x2 * x6 - 6 * x4 * x8);
    f.Z1 = z1 + z1 + set.Beta2 * f.Z31;
    f.Z2 = z2 + z2 + set.Beta2 * f.Z32;
    f.Z3 = z3 + z3 + set.Beta2 * f.Z33;

    f.S3 = perturbation * set.InverseMeanMotion;
    // Beta is a divisor, so e must be below 1, which Sgp4Init checks before it gets here. S1
    // carries e as a factor and vanishes for a circular orbit.
    f.S2 = -0.5 * f.S3 / set.Beta;
    f.S4 = f.S3 * set.Beta;
    f.S1 = -15 * set.Eccentricity * f.S4;
    f.S5 = x1 * x3 + x2 * x4;
    f.S6 = x2 * x3 + x1 * x4;
    f.S7 = x2 * x4 - x1 * x3;
    return f;
}

// The periodic terms' coefficients of a body of eccentricity bodyE.
Sgp4PeriodicTerms PeriodicTermsOf(const BodyFactors& f, double eccentricitySquared, double bodyE,
                                  double meanAnomalyAtEpoch) {
    Sgp4PeriodicTerms p;
    // Names ending in 2 are later multiplied by f2 of PeriodicsAt and those ending in 3 by f3. L4
    // and Gh4 go with the plain sine of the body's anomaly and scale with the body's own
    // eccentricity.
    p.E2 = 2 * f.S1 * f.S6;
    p.E3 = 2 * f.S1 * f.S7;
    p.I2 = 2 * f.S2 * f.Z12;
    p.I3 = 2 * f.S2 * (f.Z13 - f.Z11);
    p.L2 = -2 * f.S3 * f.Z2;
    p.L3 = -2 * f.S3 * (f.Z3 - f.Z1);
    p.L4 = -2 * f.S3 * (-21 - 9 * eccentricitySquared) * bodyE;
    p.Gh2 = 2 * f.S4 * f.Z32;
    p.Gh3 = 2 * f.S4 * (f.Z33 - f.Z31);
    p.Gh4 = -18 * f.S4 * bodyE;
    p.H2 = -2 * f.S2 * f.Z22;
    p.H3 = -2 * f.S2 * (f.Z23 - f.Z21);
    p.MeanAnomalyAtEpoch = meanAnomalyAtEpoch;
    return p;
}

// One body's secular rates of e, i, M, the perigee-and-node sum (gh) and
// the node times sin i (h), per minute; bodyRate is its mean motion.
struct SecularRates {
    double E = 0, I = 0, M = 0, Gh = 0, H = 0;
};
SecularRates SecularRatesOf(const BodyFactors& f, double eccentricitySquared, double bodyRate,
                            double inclination) {
    SecularRates r;
    r.E = f.S1 * bodyRate * f.S5;
    r.I = f.S2 * bodyRate * (f.Z11 + f.Z13);
    r.M = -bodyRate * f.S3 * (f.Z1 + f.Z3 - 14 - 6 * eccentricitySquared);
    r.Gh = f.S4 * bodyRate * (f.Z31 + f.Z33 - 6);
    r.H = -bodyRate * f.S2 * (f.Z21 + f.Z23);
    // DeepSpaceOf divides H by sin i. Close to 0° or 180° that quotient would grow without bound,
    // so the node's share is dropped there.
    if (inclination < kSgp4NearEquatorial || inclination > kSgp4Pi - kSgp4NearEquatorial) r.H = 0;
    return r;
}

// The resonance terms' amplitudes for a one-day orbit.
void SynchronousTerms(Sgp4DeepSpace& d, double meanMotion, double semiMajorAxisInverse, double e2,
                      double sinI, double cosI) {
    // The g values depend on eccentricity alone and are all 1 for a circular orbit; the f values
    // depend on inclination alone. At i = 0 they are f220 = 3, f311 = -1.5 and f330 = 15.
    const double g200 = 1 + e2 * (-2.5 + 0.8125 * e2);
    const double g310 = 1 + 2 * e2;
    const double g300 = 1 + e2 * (-6 + 6.60937 * e2);
    const double f220 = 0.75 * (1 + cosI) * (1 + cosI);
    const double f311 = 0.9375 * sinI * sinI * (1 + 3 * cosI) - 0.75 * (1 + cosI);
    const double f330 = 1.875 * (1 + cosI) * (1 + cosI) * (1 + cosI);
    const double base = 3 * meanMotion * meanMotion * semiMajorAxisInverse * semiMajorAxisInverse;
    // The factors 2 and 3 match the multiples of the resonance angle inside the sines of
    // ResonanceRatesAt. Del3 and Del1 take one more power of 1/a than Del2.
    d.Del2 = 2 * base * f220 * g200 * kResonanceQ22;
    d.Del3 = 3 * base * f330 * g300 * kResonanceQ33 * semiMajorAxisInverse;
    d.Del1 = base * f311 * g310 * kResonanceQ31 * semiMajorAxisInverse;
}

// The ten resonance terms' amplitudes for a 12-hour orbit of eccentricity e:
// the eccentricity functions G are fits in e, over 0.5..0.65 and above.
void HalfDayTerms(Sgp4DeepSpace& d, double meanMotion, double semiMajorAxisInverse, double e, double sinI,
                  double cosI) {
    const double e2 = e * e, e3 = e2 * e;
    const double g201 = -0.306 - (e - 0.64) * 0.440;
    double g211, g310, g322, g410, g422, g520;
    // The fits change over at different eccentricities: 0.65 for this group, 0.715 within it for
    // g520, and 0.7 for the last three. An e of exactly 0.7 thus takes the upper fits here, the
    // quadratic g520, and the upper fits below.
    if (e <= 0.65) {
        g211 = 3.616 - 13.2470 * e + 16.2900 * e2;
        g310 = -19.302 + 117.3900 * e - 228.4190 * e2 + 156.5910 * e3;
        g322 = -18.9068 + 109.7927 * e - 214.6334 * e2 + 146.5816 * e3;
        g410 = -41.122 + 242.6940 * e - 471.0940 * e2 + 313.9530 * e3;
        g422 = -146.407 + 841.8800 * e - 1629.014 * e2 + 1083.4350 * e3;
        g520 = -532.114 + 3017.977 * e - 5740.032 * e2 + 3708.2760 * e3;
    } else {
        g211 = -72.099 + 331.819 * e - 508.738 * e2 + 266.724 * e3;
        g310 = -346.844 + 1582.851 * e - 2415.925 * e2 + 1246.113 * e3;
        g322 = -342.585 + 1554.908 * e - 2366.899 * e2 + 1215.972 * e3;
        g410 = -1052.797 + 4758.686 * e - 7193.992 * e2 + 3651.957 * e3;
        g422 = -3581.690 + 16178.110 * e - 24462.770 * e2 + 12422.520 * e3;
        if (e > 0.715)
            g520 = -5149.66 + 29936.92 * e - 54087.36 * e2 + 31324.56 * e3;
        else
            g520 = 1464.74 - 4664.75 * e + 3763.64 * e2;
    }
    double g533, g521, g532;
    if (e < 0.7) {
        g533 = -919.22770 + 4988.6100 * e - 9064.7700 * e2 + 5542.21 * e3;
        g521 = -822.71072 + 4568.6173 * e - 8491.4146 * e2 + 5337.524 * e3;
        g532 = -853.66600 + 4690.2500 * e - 8624.7700 * e2 + 5341.4 * e3;
    } else {
        g533 = -37995.780 + 161616.52 * e - 229838.20 * e2 + 109377.94 * e3;
        g521 = -51752.104 + 218913.95 * e - 309468.16 * e2 + 146349.42 * e3;
        g532 = -40023.880 + 170470.89 * e - 242699.48 * e2 + 115605.82 * e3;
    }

    const double c = cosI, c2 = cosI * cosI, s2 = sinI * sinI;
    // Apart from f220 each of these carries a factor sin i, so at zero inclination only D2201
    // survives, with f220 = 3.
    const double f220 = 0.75 * (1 + 2 * c + c2);
    const double f221 = 1.5 * s2;
    const double f321 = 1.875 * sinI * (1 - 2 * c - 3 * c2);
    const double f322 = -1.875 * sinI * (1 + 2 * c - 3 * c2);
    const double f441 = 35 * s2 * f220;
    const double f442 = 39.3750 * s2 * s2;
    const double f522 = 9.84375 * sinI * (s2 * (1 - 2 * c - 5 * c2) + 0.33333333 * (-2 + 4 * c + 6 * c2));
    const double f523 = sinI * (4.92187512 * s2 * (-2 - 4 * c + 10 * c2) + 6.56250012 * (1 + 2 * c - 3 * c2));
    const double f542 = 29.53125 * sinI * (2 - 8 * c + c2 * (-12 + 8 * c + 10 * c2));
    const double f543 = 29.53125 * sinI * (-2 - 8 * c + c2 * (12 + 8 * c - 10 * c2));

    // Each degree of the harmonics takes one more power of 1/a.
    double scale = 3 * meanMotion * meanMotion * semiMajorAxisInverse * semiMajorAxisInverse;
    d.D2201 = scale * kResonanceRoot22 * f220 * g201;
    d.D2211 = scale * kResonanceRoot22 * f221 * g211;
    scale *= semiMajorAxisInverse;
    d.D3210 = scale * kResonanceRoot32 * f321 * g310;
    d.D3222 = scale * kResonanceRoot32 * f322 * g322;
    scale *= semiMajorAxisInverse;
    // The terms with a leading 2 are the ones whose sines in ResonanceRatesAt take twice the
    // resonance angle.
    d.D4410 = 2 * scale * kResonanceRoot44 * f441 * g410;
    d.D4422 = 2 * scale * kResonanceRoot44 * f442 * g422;
    scale *= semiMajorAxisInverse;
    d.D5220 = scale * kResonanceRoot52 * f522 * g520;
    d.D5232 = scale * kResonanceRoot52 * f523 * g532;
    d.D5421 = 2 * scale * kResonanceRoot54 * f542 * g521;
    d.D5433 = 2 * scale * kResonanceRoot54 * f543 * g533;
}

// The deep-space part of a model whose near-Earth part is set.
Sgp4DeepSpace DeepSpaceOf(const Sgp4Model& m, const SetShape& set) {
    const Sgp4Elements& el = m.Elements;
    Sgp4DeepSpace d;

    // The Moon's orbit at the epoch: its node moves along the ecliptic, which
    // tilts its inclination to the equator and its node and perigee there.
    const double day = el.EpochDays1950 + kSgp4LunarSolarDayOffset;
    const double moonNode = std::fmod(kMoonNodeAtZero - kMoonNodeRate * day, kSgp4TwoPi);
    const double sinMoonNode = std::sin(moonNode), cosMoonNode = std::cos(moonNode);
    const double cosMoonI = kMoonCosInclinationMean - kMoonCosInclinationSwing * cosMoonNode;
    // The Moon's inclination to the equator swings between roughly 18° and 29°, so this sine stays
    // clear of zero and can be a divisor below.
    const double sinMoonI = std::sqrt(1 - cosMoonI * cosMoonI);
    const double sinMoonH = kMoonSinEclipticInclination * sinMoonNode / sinMoonI;
    // The positive root is the right one because the Moon's node on the equator stays within about
    // 13° of the equinox.
    const double cosMoonH = std::sqrt(1 - sinMoonH * sinMoonH);
    const double moonPerigee = kMoonPerigeeAtZero + kMoonPerigeeRate * day;
    const double sinX = kSunSinInclination * sinMoonNode / sinMoonI;
    const double cosX = cosMoonH * cosMoonNode + kSunCosInclination * sinMoonH * sinMoonNode;
    // The two-argument arctangent keeps the quadrant of the angle between the Moon's node on the
    // ecliptic and its node on the equator.
    const double moonG = moonPerigee + std::atan2(sinX, cosX) - moonNode;

    const double sinNode = std::sin(el.Node), cosNode = std::cos(el.Node);
    const BodyFactors sun = FactorsOf(set, kSunCosPerigee, kSunSinPerigee, kSunCosInclination,
                                      kSunSinInclination, cosNode, sinNode, kSunPerturbation);
    // The last two angle arguments are the cosine and sine of the satellite's node less the
    // Moon's, written out by the difference formulas. The Sun's call passes the node itself, since
    // the Sun's orbit has its node at zero.
    const BodyFactors moon = FactorsOf(set, std::cos(moonG), std::sin(moonG), cosMoonI, sinMoonI,
                                       cosMoonH * cosNode + sinMoonH * sinNode,
                                       sinNode * cosMoonH - cosNode * sinMoonH, kMoonPerturbation);

    const double e2 = set.EccentricitySquared;
    d.Sun = PeriodicTermsOf(sun, e2, kSunEccentricity,
                            std::fmod(kSunMeanAnomalyAtZero + kSunMeanAnomalyRate * day, kSgp4TwoPi));
    d.Moon =
        PeriodicTermsOf(moon, e2, kMoonEccentricity,
                        std::fmod(kMoonLongitudeAtZero + kMoonLongitudeRate * day - moonPerigee, kSgp4TwoPi));

    // Secular rates: the node's rate and the perigee's share of gh come from
    // h / sin i.
    const SecularRates s = SecularRatesOf(sun, e2, kSunMeanMotion, el.Inclination);
    const SecularRates l = SecularRatesOf(moon, e2, kMoonMeanMotion, el.Inclination);
    d.EccentricityRate = s.E + l.E;
    d.InclinationRate = s.I + l.I;
    d.MeanAnomalyRate = s.M + l.M;
    // A sine of exactly zero occurs at zero inclination, where SecularRatesOf has already made H
    // zero, so taking H undivided adds nothing.
    const double sunNodeRate = set.SinI != 0 ? s.H / set.SinI : s.H;
    d.PerigeeRate = s.Gh - set.CosI * sunNodeRate + l.Gh;
    d.NodeRate = sunNodeRate;
    if (set.SinI != 0) {
        d.PerigeeRate -= set.CosI / set.SinI * l.H;
        d.NodeRate += l.H / set.SinI;
    }

    // Resonance of one-day orbits, and of 12-hour orbits of e 0.5 and more.
    const double n = m.MeanMotion;
    // Motions are in rad/min: a period of 1436 minutes gives 2π/1436 = 0.004375, and one of 718
    // minutes twice that. The one-day window excludes its ends, the 12-hour window includes them.
    if (n > kSynchronousLowest && n < kSynchronousHighest)
        d.Resonance = Sgp4Resonance::Synchronous;
    else if (n >= kHalfDayLowest && n <= kHalfDayHighest && set.Eccentricity >= kHalfDayLeastEccentricity)
        d.Resonance = Sgp4Resonance::HalfDay;
    // Without a resonance Sgp4Propagate never calls the integrator, so the amplitudes and the
    // angle can stay at their defaults.
    if (d.Resonance == Sgp4Resonance::None) return d;

    const double aInverse = std::pow(n / kSgp4Ke, kTwoThirds);
    const double theta = std::fmod(m.SiderealAtEpoch, kSgp4TwoPi);
    if (d.Resonance == Sgp4Resonance::HalfDay) {
        HalfDayTerms(d, n, aInverse, set.Eccentricity, set.SinI, set.CosI);
        // For a 12-hour orbit the slow angle is λ = M + 2Ω - 2θ, with θ the sidereal angle.
        // Sgp4Propagate solves the same relation for M, so the two must change together.
        d.ResonanceAngleAtEpoch = std::fmod(el.MeanAnomaly + el.Node + el.Node - theta - theta, kSgp4TwoPi);
        // The rate of λ without the mean motion: n is subtracted because ResonanceRatesAt adds the
        // current, integrated n back in.
        d.ResonanceRate =
            m.MeanAnomalyRate + d.MeanAnomalyRate + 2 * (m.NodeRate + d.NodeRate - kSgp4EarthRotation) - n;
    } else {
        SynchronousTerms(d, n, aInverse, e2, set.SinI, set.CosI);
        // For a one-day orbit the slow angle is λ = M + Ω + ω - θ, which is why the perigee's
        // rates enter the next statement but not the 12-hour one.
        d.ResonanceAngleAtEpoch = std::fmod(el.MeanAnomaly + el.Node + el.Perigee - theta, kSgp4TwoPi);
        d.ResonanceRate = m.MeanAnomalyRate + m.PerigeeRate + m.NodeRate - kSgp4EarthRotation +
                          d.MeanAnomalyRate + d.PerigeeRate + d.NodeRate - n;
    }
    return d;
}

// One body's periodic terms at t minutes from the epoch.
struct Periodics {
    double E = 0, I = 0, L = 0, Gh = 0, H = 0;
};
Periodics PeriodicsAt(const Sgp4PeriodicTerms& p, double bodyRate, double bodyE, double t) {
    const double zm = p.MeanAnomalyAtEpoch + bodyRate * t;
    // The first-order equation of the centre takes the body's mean anomaly to its true anomaly.
    const double zf = zm + 2 * bodyE * std::sin(zm);
    const double sinZf = std::sin(zf);
    // Over a turn f2 swings between -0.25, where the sine is zero, and 0.25, where it is ±1; f3 is
    // zero at both.
    const double f2 = 0.5 * sinZf * sinZf - 0.25;
    const double f3 = -0.5 * sinZf * std::cos(zf);
    return {p.E2 * f2 + p.E3 * f3, p.I2 * f2 + p.I3 * f3, p.L2 * f2 + p.L3 * f3 + p.L4 * sinZf,
            p.Gh2 * f2 + p.Gh3 * f3 + p.Gh4 * sinZf, p.H2 * f2 + p.H3 * f3};
}

struct MeanElements {
    double E = 0, I = 0, Node = 0, Perigee = 0, M = 0;
};

// The Sun's and the Moon's periodic terms added to the elements; at low
// inclination the node and perigee take them in Lyddane's form, through
// the components of the orbit normal, so that no term divides by sin i.
void AddLunarSolarPeriodics(const Sgp4DeepSpace& d, double t, MeanElements& x) {
    const Periodics s = PeriodicsAt(d.Sun, kSunMeanMotion, kSunEccentricity, t);
    const Periodics l = PeriodicsAt(d.Moon, kMoonMeanMotion, kMoonEccentricity, t);
    const double pe = s.E + l.E, pinc = s.I + l.I, pl = s.L + l.L;
    double pgh = s.Gh + l.Gh, ph = s.H + l.H;

    x.I += pinc;
    x.E += pe;
    const double sinI = std::sin(x.I), cosI = std::cos(x.I);
    // The inclination tested already holds its periodic change, and a value driven below zero
    // takes the second form too. In the first form the division by sin i is harmless because the
    // threshold keeps i away from zero.
    if (x.I >= kSgp4LyddaneInclination) {
        ph /= sinI;
        pgh -= cosI * ph;
        x.Perigee += pgh;
        x.Node += ph;
        x.M += pl;
        return;
    }
    const double sinNode = std::sin(x.Node), cosNode = std::cos(x.Node);
    // alpha and beta are sin i sin Ω and sin i cos Ω with their first-order changes, so they stay
    // finite when sin i goes to zero.
    const double alpha = sinI * sinNode + (ph * cosNode + pinc * cosI * sinNode);
    const double beta = sinI * cosNode + (-ph * sinNode + pinc * cosI * cosNode);
    x.Node = std::fmod(x.Node, kSgp4TwoPi);  // a negative node stays negative, as in the improved mode
    // The longitude of the satellite, M + ω + Ω cos i, with its periodic change.
    const double longitude = x.M + x.Perigee + cosI * x.Node + (pl + pgh - pinc * x.Node * sinI);
    const double oldNode = x.Node;
    x.Node = std::atan2(alpha, beta);
    // The arctangent returns values in -π..π, which can jump a full turn against the old node. An
    // old node of 6.20 and a result of -0.07 differ by more than π, so 2π is added and the node
    // becomes 6.21.
    if (std::fabs(oldNode - x.Node) > kSgp4Pi) x.Node += x.Node < oldNode ? kSgp4TwoPi : -kSgp4TwoPi;
    x.M += pl;
    // The perigee takes whatever remains, so M + ω + Ω cos i equals the longitude computed above
    // even when the node itself moved a lot.
    x.Perigee = longitude - x.M - cosI * x.Node;
}

// The resonance angle λ, the mean motion n and their rates.
struct ResonanceRates {
    double Ndot = 0, Nddot = 0, LambdaDot = 0;
};
ResonanceRates ResonanceRatesAt(const Sgp4Model& m, double lambda, double n, double atTime) {
    const Sgp4DeepSpace& d = m.Deep;
    ResonanceRates r;
    // Comes before the second derivatives, which are the derivative of Ndot by λ times this rate.
    r.LambdaDot = n + d.ResonanceRate;
    if (d.Resonance == Sgp4Resonance::Synchronous) {
        r.Ndot = d.Del1 * std::sin(lambda - kResonanceLambda31) +
                 d.Del2 * std::sin(2 * (lambda - kResonanceLambda22)) +
                 d.Del3 * std::sin(3 * (lambda - kResonanceLambda33));
        // Differentiating the sines of 2λ and 3λ brings the extra factors 2 and 3.
        r.Nddot = (d.Del1 * std::cos(lambda - kResonanceLambda31) +
                   2 * d.Del2 * std::cos(2 * (lambda - kResonanceLambda22)) +
                   3 * d.Del3 * std::cos(3 * (lambda - kResonanceLambda33))) *
                  r.LambdaDot;
        return r;
    }
    // The perigee as the near-Earth rates move it.
    const double w = m.Elements.Perigee + m.PerigeeRate * atTime;
    const double w2 = w + w, l2 = lambda + lambda;
    r.Ndot = d.D2201 * std::sin(w2 + lambda - kResonancePhase22) +
             d.D2211 * std::sin(lambda - kResonancePhase22) +
             d.D3210 * std::sin(w + lambda - kResonancePhase32) +
             d.D3222 * std::sin(-w + lambda - kResonancePhase32) +
             d.D4410 * std::sin(w2 + l2 - kResonancePhase44) + d.D4422 * std::sin(l2 - kResonancePhase44) +
             d.D5220 * std::sin(w + lambda - kResonancePhase52) +
             d.D5232 * std::sin(-w + lambda - kResonancePhase52) +
             d.D5421 * std::sin(w + l2 - kResonancePhase54) + d.D5433 * std::sin(-w + l2 - kResonancePhase54);
    r.Nddot =
        (d.D2201 * std::cos(w2 + lambda - kResonancePhase22) +
         d.D2211 * std::cos(lambda - kResonancePhase22) + d.D3210 * std::cos(w + lambda - kResonancePhase32) +
         d.D3222 * std::cos(-w + lambda - kResonancePhase32) +
         d.D5220 * std::cos(w + lambda - kResonancePhase52) +
         d.D5232 * std::cos(-w + lambda - kResonancePhase52) +
         2 * (d.D4410 * std::cos(w2 + l2 - kResonancePhase44) + d.D4422 * std::cos(l2 - kResonancePhase44) +
              d.D5421 * std::cos(w + l2 - kResonancePhase54) +
              d.D5433 * std::cos(-w + l2 - kResonancePhase54))) *
        r.LambdaDot;
    return r;
}

// λ and n at t: Euler-Maclaurin steps of 720 minutes from the epoch
// towards t, then a Taylor step over the remainder.
struct Resonant {
    double Lambda = 0, MeanMotion = 0;
};
// Every call starts again at the epoch, so the result depends on t alone and the cost grows by one
// step per 720 minutes of distance. For t = 1500 there are two steps to 1440 and a remainder of
// 60; for t = -1500 the same with both signs turned.
Resonant IntegrateResonance(const Sgp4Model& m, double t) {
    const double step = t > 0 ? kSgp4ResonanceStep : -kSgp4ResonanceStep;
    double atTime = 0, lambda = m.Deep.ResonanceAngleAtEpoch, n = m.MeanMotion;
    ResonanceRates r = ResonanceRatesAt(m, lambda, n, atTime);
    while (std::fabs(t - atTime) >= kSgp4ResonanceStep) {
        // The linear term takes the signed step, while the squared term is the same in both
        // directions.
        lambda += r.LambdaDot * step + r.Ndot * kHalfStepSquared;
        n += r.Ndot * step + r.Nddot * kHalfStepSquared;
        atTime += step;
        // Renewed after each step, so that the closing Taylor step uses the rates at atTime and
        // not those of the step before.
        r = ResonanceRatesAt(m, lambda, n, atTime);
    }
    const double rest = t - atTime;
    return {lambda + r.LambdaDot * rest + r.Ndot * rest * rest * 0.5,
            n + r.Ndot * rest + r.Nddot * rest * rest * 0.5};
}

Sgp4State Failed(Sgp4Error error) {
    Sgp4State s;
    s.Error = error;
    return s;
}

}  // namespace

// Angles go from degrees to radians, while EpochYear is widened to four digits before it is used
// in the Julian date.
Sgp4Elements Sgp4ElementsFrom(const TwoLineElements& set) {
    Sgp4Elements el;
    el.CatalogueNumber = set.CatalogueNumber;
    el.EpochYear = FourDigitYear(set.EpochYear);
    el.EpochDay = set.EpochDay;
    // Stored relative to a fixed Julian date, which Sgp4Init adds back for the sidereal angle.
    el.EpochDays1950 = JulianDateOf(el.EpochYear, set.EpochDay) - kSgp4EpochScaleJulianDate;
    el.BStar = set.BStar;
    el.Inclination = set.Inclination * kSgp4RadiansPerDegree;
    el.Node = set.Node * kSgp4RadiansPerDegree;
    el.Eccentricity = set.Eccentricity;
    el.Perigee = set.Perigee * kSgp4RadiansPerDegree;
    el.MeanAnomaly = set.MeanAnomaly * kSgp4RadiansPerDegree;
    // Revolutions per day become rad/min: 15.5 a day gives 15.5 × 2π / 1440 = 0.0676.
    el.MeanMotion = set.MeanMotion / (kSgp4MinutesPerDay / kSgp4TwoPi);
    el.RevolutionNumber = set.RevolutionNumber;
    return el;
}

// The views point at string literals, so they stay valid for the whole run. The text after the
// switch covers a value outside the enumeration.
std::string_view Sgp4ErrorText(Sgp4Error error) {
    switch (error) {
        case Sgp4Error::None:
            return "no error";
        case Sgp4Error::Eccentricity:
            return "mean eccentricity out of range";
        case Sgp4Error::MeanMotion:
            return "mean motion not above zero";
        case Sgp4Error::PerturbedEccentricity:
            return "perturbed eccentricity out of range";
        case Sgp4Error::SemiLatusRectum:
            return "semi-latus rectum below zero";
        case Sgp4Error::SubOrbital:
            return "sub-orbital at the epoch";
        case Sgp4Error::Decayed:
            return "satellite decayed";
    }
    return "unknown error";
}

// A failed check leaves its reason in Error and the remaining coefficients unset; Sgp4Propagate
// looks at Error first and returns the same reason for every instant.
Sgp4Model Sgp4Init(const Sgp4Elements& elements) {
    Sgp4Model m;
    m.Elements = elements;
    const Sgp4Elements& el = m.Elements;
    const double e0 = el.Eccentricity, n0 = el.MeanMotion, bStar = el.BStar;
    // The negated comparison catches NaN as well as zero and negative motions, and isfinite
    // catches infinity. This must precede the powers of ke / n.
    if (!(n0 > 0) || !std::isfinite(n0)) {
        m.Error = Sgp4Error::MeanMotion;
        return m;
    }
    // Also false for NaN. Below this point sqrt(1 - e²) is real and above zero, so it can serve as
    // a divisor.
    if (!(e0 >= 0 && e0 < 1)) {
        m.Error = Sgp4Error::Eccentricity;
        return m;
    }

    SetShape set;
    set.SinI = std::sin(el.Inclination);
    set.CosI = std::cos(el.Inclination);
    set.SinPerigee = std::sin(el.Perigee);
    set.CosPerigee = std::cos(el.Perigee);
    set.Eccentricity = e0;
    set.EccentricitySquared = e0 * e0;
    set.Beta2 = 1 - set.EccentricitySquared;
    set.Beta = std::sqrt(set.Beta2);
    const double cos2 = set.CosI * set.CosI, cos4 = cos2 * cos2;
    const double beta2 = set.Beta2, beta = set.Beta;

    // The set's mean motion is Kozai's; the model's is Brouwer's, by J2.
    const double kozaiA = std::pow(kSgp4Ke / n0, kTwoThirds);
    const double j2Term = 0.75 * kWgs72J2 * (3 * cos2 - 1) / (beta * beta2);
    double delta = j2Term / (kozaiA * kozaiA);
    const double a1 = kozaiA * (1 - delta * delta - delta * (1.0 / 3.0 + 134 * delta * delta / 81));
    delta = j2Term / (a1 * a1);
    const double n = n0 / (1 + delta);
    const double a = std::pow(kSgp4Ke / n, kTwoThirds);
    m.MeanMotion = n;
    m.SemiMajorAxis = a;
    set.InverseMeanMotion = 1 / n;
    m.SiderealAtEpoch = GreenwichSiderealAngle(el.EpochDays1950 + kSgp4EpochScaleJulianDate);

    const double p = a * beta2;  // semi-latus rectum
    const double perigeeRadius = a * (1 - e0);
    // Lengths are in Earth radii from the Earth's centre, so a height in km is divided by the
    // radius and raised by 1.
    m.SimpleDrag = perigeeRadius < kSgp4SimpleDragPerigeeKm / kWgs72RadiusKm + 1;

    // The atmosphere's s and (q0 - s)⁴, lowered for low perigees.
    double s = kSgp4DensityHeightKm / kWgs72RadiusKm + 1;
    double q0ms4 = std::pow((kSgp4ReferenceHeightKm - kSgp4DensityHeightKm) / kWgs72RadiusKm, 4.0);
    const double perigeeKm = (perigeeRadius - 1) * kWgs72RadiusKm;
    if (perigeeKm < kSgp4LowPerigeeKm) {
        // For a low perigee the reference height follows it down and is held at a floor for the
        // lowest ones. Both q0ms4 and s enter the drag coefficients and must come from the same
        // sKm.
        double sKm = perigeeKm - kSgp4DensityHeightKm;
        if (perigeeKm < kSgp4LowestPerigeeKm) sKm = kSgp4LowestDensityHeightKm;
        q0ms4 = std::pow((kSgp4ReferenceHeightKm - sKm) / kWgs72RadiusKm, 4.0);
        s = sKm / kWgs72RadiusKm + 1;
    }

    m.ThreeCos2Minus1 = 3 * cos2 - 1;
    m.OneMinusCos2 = 1 - cos2;
    m.SevenCos2Minus1 = 7 * cos2 - 1;
    const double oneMinus5Cos2 = 1 - 5 * cos2;

    const double xi = 1 / (a - s);
    const double eta = a * e0 * xi;
    const double eta2 = eta * eta, eEta = e0 * eta;
    // The absolute value keeps the power 3.5 below real when eta exceeds 1.
    const double psi2 = std::fabs(1 - eta2);
    const double coef = q0ms4 * std::pow(xi, 4.0);
    const double coef1 = coef / std::pow(psi2, 3.5);
    const double c2 = coef1 * n *
                      (a * (1 + 1.5 * eta2 + eEta * (4 + eta2)) +
                       0.375 * kWgs72J2 * xi / psi2 * m.ThreeCos2Minus1 * (8 + 3 * eta2 * (8 + eta2)));
    m.Eta = eta;
    m.C1 = bStar * c2;
    // Both this term and MeanAnomalyDragFactor divide by the eccentricity, so at 1e-4 and below
    // they are set to zero; the drag shift in Sgp4Propagate then disappears for nearly circular
    // orbits.
    const double c3 = e0 > 1e-4 ? -2 * coef * xi * kWgs72J3OverJ2 * n * set.SinI / e0 : 0;
    m.C4 = 2 * n * coef1 * a * beta2 *
           (eta * (2 + 0.5 * eta2) + e0 * (0.5 + 2 * eta2) -
            kWgs72J2 * xi / (a * psi2) *
                (-3 * m.ThreeCos2Minus1 * (1 - 2 * eEta + eta2 * (1.5 - 0.5 * eEta)) +
                 0.75 * m.OneMinusCos2 * (2 * eta2 - eEta * (1 + eta2)) * std::cos(2 * el.Perigee)));
    m.C5 = 2 * coef1 * a * beta2 * (1 + 2.75 * (eta2 + eEta) + eEta * eta2);

    // Secular rates of M, ω and Ω by J2 and J4.
    const double pInverse2 = 1 / (p * p);
    // k1 is of first order in J2, k2 of second order and k4 carries J4, all falling with powers of
    // the semi-latus rectum.
    const double k1 = 1.5 * kWgs72J2 * pInverse2 * n;
    const double k2 = 0.5 * k1 * kWgs72J2 * pInverse2;
    const double k4 = -0.46875 * kWgs72J4 * pInverse2 * pInverse2 * n;
    m.MeanAnomalyRate =
        n + 0.5 * k1 * beta * m.ThreeCos2Minus1 + 0.0625 * k2 * beta * (13 - 78 * cos2 + 137 * cos4);
    m.PerigeeRate = -0.5 * k1 * oneMinus5Cos2 + 0.0625 * k2 * (7 - 114 * cos2 + 395 * cos4) +
                    k4 * (3 - 36 * cos2 + 49 * cos4);
    // Kept apart because NodeDragFactor uses only this first-order part of the node's rate.
    const double nodeRateJ2 = -k1 * set.CosI;
    m.NodeRate = nodeRateJ2 + (0.5 * k2 * (4 - 19 * cos2) + 2 * k4 * (3 - 7 * cos2)) * set.CosI;

    m.PerigeeDragFactor = bStar * c3 * std::cos(el.Perigee);
    m.MeanAnomalyDragFactor = e0 > 1e-4 ? -kTwoThirds * coef * bStar / eEta : 0;
    m.NodeDragFactor = 3.5 * beta2 * nodeRateJ2 * m.C1;
    m.T2 = 1.5 * m.C1;
    const double onePlusCos =
        std::fabs(set.CosI + 1) > kSmallestOnePlusCos ? 1 + set.CosI : kSmallestOnePlusCos;
    m.LongitudeFactor = -0.25 * kWgs72J3OverJ2 * set.SinI * (3 + 5 * set.CosI) / onePlusCos;
    m.AxisFactor = -0.5 * kWgs72J3OverJ2 * set.SinI;
    const double etaCos = 1 + eta * std::cos(el.MeanAnomaly);
    // The epoch values of the two drag terms that swing with M; Sgp4Propagate subtracts them, so
    // these terms are zero at t = 0.
    m.CubedEtaCosMeanAnomalyAtEpoch = etaCos * etaCos * etaCos;
    m.SinMeanAnomalyAtEpoch = std::sin(el.MeanAnomaly);

    // The period is taken from the corrected motion n, not from the set's own. Deep-space orbits
    // always use the short drag form, so this has to stand before the test of SimpleDrag.
    if (kSgp4TwoPi / n >= kSgp4DeepSpacePeriodMinutes) {
        m.DeepSpace = true;
        m.SimpleDrag = true;
        m.Deep = DeepSpaceOf(m, set);
    }

    if (!m.SimpleDrag) {
        const double c1sq = m.C1 * m.C1;
        // D2 to D4 and T3 to T5 are the coefficients of higher powers of t, built from growing
        // powers of C1. With SimpleDrag they stay unset, and Sgp4Propagate skips them by the same
        // flag.
        m.D2 = 4 * a * xi * c1sq;
        const double d = m.D2 * xi * m.C1 / 3;
        m.D3 = (17 * a + s) * d;
        m.D4 = 0.5 * d * a * xi * (221 * a + 31 * s) * m.C1;
        m.T3 = m.D2 + 2 * c1sq;
        m.T4 = 0.25 * (3 * m.D3 + m.C1 * (12 * m.D2 + 10 * c1sq));
        m.T5 = 0.2 * (3 * m.D4 + 12 * m.C1 * m.D3 + 6 * m.D2 * m.D2 + 15 * c1sq * (2 * m.D2 + c1sq));
    }

    // A trial run at the epoch finds sets that pass the range checks but give no usable orbit,
    // such as one whose radius lies below the Earth's. It must come last, since it reads all the
    // coefficients.
    m.Error = Sgp4Propagate(m, 0).Error;
    return m;
}

Sgp4State Sgp4Propagate(const Sgp4Model& m, double t) {
    if (m.Error != Sgp4Error::None) return Failed(m.Error);
    const Sgp4Elements& el = m.Elements;

    // Secular gravity and drag.
    const double mSecular = el.MeanAnomaly + m.MeanAnomalyRate * t;
    const double wSecular = el.Perigee + m.PerigeeRate * t;
    const double t2 = t * t;
    MeanElements x;
    x.E = el.Eccentricity;
    x.I = el.Inclination;
    x.Node = el.Node + m.NodeRate * t + m.NodeDragFactor * t2;
    x.Perigee = wSecular;
    x.M = mSecular;
    // Three drag effects are gathered here and applied later: tempA scales the square root of the
    // axis, tempE is subtracted from e, and tempL times the epoch's mean motion is added to M.
    double tempA = 1 - m.C1 * t;
    double tempE = el.BStar * m.C4 * t;
    double tempL = m.T2 * t2;
    if (!m.SimpleDrag) {
        const double etaCos = 1 + m.Eta * std::cos(mSecular);
        // Added to M and taken from the perigee, so the sum M + ω is unchanged by it.
        const double shift =
            m.PerigeeDragFactor * t +
            m.MeanAnomalyDragFactor * (etaCos * etaCos * etaCos - m.CubedEtaCosMeanAnomalyAtEpoch);
        x.M = mSecular + shift;
        x.Perigee = wSecular - shift;
        const double t3 = t2 * t, t4 = t3 * t;
        tempA = tempA - m.D2 * t2 - m.D3 * t3 - m.D4 * t4;
        // Uses M with the shift already in it, so it has to follow the assignment of x.M.
        tempE = tempE + el.BStar * m.C5 * (std::sin(x.M) - m.SinMeanAnomalyAtEpoch);
        tempL = tempL + m.T3 * t3 + t4 * (m.T4 + t * m.T5);
    }

    double n = m.MeanMotion;
    double turningM = 0;  // the mean anomaly as it turns, unwrapped
    if (m.DeepSpace) {
        const Sgp4DeepSpace& d = m.Deep;
        x.E += d.EccentricityRate * t;
        x.I += d.InclinationRate * t;
        x.Perigee += d.PerigeeRate * t;
        x.Node += d.NodeRate * t;
        x.M += d.MeanAnomalyRate * t;
        turningM = x.M;
        if (d.Resonance != Sgp4Resonance::None) {
            const Resonant r = IntegrateResonance(m, t);
            const double theta = std::fmod(m.SiderealAtEpoch + t * kSgp4EarthRotation, kSgp4TwoPi);
            // λ without its starting value, so that at t = 0 the result is the epoch's mean
            // anomaly. Together with unwrapped node, perigee and Earth turns it yields an M that
            // counts whole revolutions.
            const double lambdaTurned = r.Lambda - d.ResonanceAngleAtEpoch + el.MeanAnomaly;
            if (d.Resonance == Sgp4Resonance::HalfDay) {
                // The definition of λ in DeepSpaceOf solved for M; theta is wrapped, which is
                // harmless for x.M but would lose turns in turningM.
                x.M = r.Lambda - 2 * x.Node + 2 * theta;
                turningM = lambdaTurned - 2 * (x.Node - el.Node) + 2 * t * kSgp4EarthRotation;
            } else {
                x.M = r.Lambda - x.Node - x.Perigee + theta;
                turningM =
                    lambdaTurned - (x.Node - el.Node) - (x.Perigee - el.Perigee) + t * kSgp4EarthRotation;
            }
            n = r.MeanMotion;
        }
    } else {
        turningM = x.M;
    }

    // A power of ke / n needs a positive n, and the resonance integration may have changed it
    // since Sgp4Init checked.
    if (n <= 0) return Failed(Sgp4Error::MeanMotion);
    const double am = std::pow(kSgp4Ke / n, kTwoThirds) * tempA * tempA;
    // Drag has altered the axis, so the mean motion is computed again to fit it.
    n = kSgp4Ke / std::pow(am, 1.5);
    x.E -= tempE;
    // Drag may push a small e slightly below zero. Starting from 0.0005 with a tempE of 0.001
    // gives -0.0005, which passes and is raised to 1e-6; anything under -0.001 is an error.
    if (x.E >= 1 || x.E < -0.001) return Failed(Sgp4Error::Eccentricity);
    if (x.E < 1e-6) x.E = 1e-6;
    x.M += m.MeanMotion * tempL;
    turningM += m.MeanMotion * tempL;
    // The sum is taken before node and perigee are wrapped, and M is then recovered from it, so
    // all three end within one turn while the longitude stays the same.
    const double longitude = std::fmod(x.M + x.Perigee + x.Node, kSgp4TwoPi);
    x.Node = std::fmod(x.Node, kSgp4TwoPi);
    x.Perigee = std::fmod(x.Perigee, kSgp4TwoPi);
    x.M = std::fmod(longitude - x.Perigee - x.Node, kSgp4TwoPi);

    Sgp4State out;
    // Taken before the periodic terms, so the count follows only the secular, drag and resonance
    // motion. Revolution number 1200 and a mean anomaly of π/2 give 1200.25 at the epoch.
    out.Revolutions = el.RevolutionNumber + turningM / kSgp4TwoPi;
    out.MeanAnomaly = std::fmod(turningM, kSgp4TwoPi);
    // fmod keeps the sign of its argument, which is negative for instants far enough before the
    // epoch.
    if (out.MeanAnomaly < 0) out.MeanAnomaly += kSgp4TwoPi;

    // Lunar-solar periodics; an inclination driven below zero turns the orbit over.
    double axisFactor = m.AxisFactor, longitudeFactor = m.LongitudeFactor;
    double threeCos2Minus1 = m.ThreeCos2Minus1, oneMinusCos2 = m.OneMinusCos2,
           sevenCos2Minus1 = m.SevenCos2Minus1;
    if (m.DeepSpace) {
        AddLunarSolarPeriodics(m.Deep, t, x);
        if (x.I < 0) {
            // An inclination of -0.01 describes the same plane as +0.01 with the node on the
            // opposite side, so the node gains half a turn and the perigee gives it back.
            x.I = -x.I;
            x.Node += kSgp4Pi;
            x.Perigee -= kSgp4Pi;
        }
        if (x.E < 0 || x.E > 1) return Failed(Sgp4Error::PerturbedEccentricity);
    }
    const double sinI = std::sin(x.I), cosI = std::cos(x.I);
    // The periodic terms have changed the inclination, so the factors that Sgp4Init computed for
    // the mean one are replaced; for near-Earth orbits the stored ones still fit.
    if (m.DeepSpace) {
        axisFactor = -0.5 * kWgs72J3OverJ2 * sinI;
        const double onePlusCos = std::fabs(cosI + 1) > kSmallestOnePlusCos ? 1 + cosI : kSmallestOnePlusCos;
        longitudeFactor = -0.25 * kWgs72J3OverJ2 * sinI * (3 + 5 * cosI) / onePlusCos;
        const double cos2 = cosI * cosI;
        threeCos2Minus1 = 3 * cos2 - 1;
        oneMinusCos2 = 1 - cos2;
        sevenCos2Minus1 = 7 * cos2 - 1;
    }

    // Long-period J3 terms, in the components of the eccentricity vector.
    const double axN = x.E * std::cos(x.Perigee);
    double temp = 1 / (am * (1 - x.E * x.E));
    const double ayN = x.E * std::sin(x.Perigee) + temp * axisFactor;
    const double meanLongitude = x.M + x.Perigee + x.Node + temp * longitudeFactor * axN;

    // Kepler's equation for E + ω.
    const double u = std::fmod(meanLongitude - x.Node, kSgp4TwoPi);
    double eo1 = u, sinEo1 = 0, cosEo1 = 1;
    // Any value above the tolerance serves; it only lets the loop run the first time.
    double correction = 9999.9;
    for (int k = 1; std::fabs(correction) >= kSgp4KeplerTolerance && k <= kSgp4KeplerIterations; ++k) {
        sinEo1 = std::sin(eo1);
        cosEo1 = std::cos(eo1);
        correction = (u - ayN * cosEo1 + axN * sinEo1 - eo1) / (1 - cosEo1 * axN - sinEo1 * ayN);
        // Large steps are cut to the limit with their sign kept, which stops Newton's method from
        // overshooting when the divisor is small at high eccentricity.
        if (std::fabs(correction) >= kSgp4KeplerLargestStep)
            correction = correction > 0 ? kSgp4KeplerLargestStep : -kSgp4KeplerLargestStep;
        eo1 += correction;
    }

    // Short-period terms.
    const double eCosE = axN * cosEo1 + ayN * sinEo1;
    const double eSinE = axN * sinEo1 - ayN * cosEo1;
    const double eL2 = axN * axN + ayN * ayN;
    const double pL = am * (1 - eL2);
    // Stands before the square roots of pL and 1 - eL2, both of which become NaN once the
    // eccentricity vector is longer than 1.
    if (pL < 0) return Failed(Sgp4Error::SemiLatusRectum);
    const double rL = am * (1 - eCosE);
    const double rDotL = std::sqrt(am) * eSinE / rL;
    const double rfDotL = std::sqrt(pL) / rL;
    const double betaL = std::sqrt(1 - eL2);
    temp = eSinE / (1 + betaL);
    // Sine and cosine of the angle from the node to the satellite; the arctangent below needs both
    // to find the quadrant.
    const double sinU = am / rL * (sinEo1 - ayN - axN * temp);
    const double cosU = am / rL * (cosEo1 - axN + ayN * temp);
    double su = std::atan2(sinU, cosU);
    const double sin2u = (cosU + cosU) * sinU;
    const double cos2u = 1 - 2 * sinU * sinU;
    temp = 1 / pL;
    const double k1 = 0.5 * kWgs72J2 * temp;
    const double k2 = k1 * temp;

    // The J2 terms in twice the angle from the node are added to radius, angle, node, inclination
    // and both velocity components. They use the values from before the correction, so su may
    // change without disturbing the lines after it.
    const double r = rL * (1 - 1.5 * k2 * betaL * threeCos2Minus1) + 0.5 * k1 * oneMinusCos2 * cos2u;
    su -= 0.25 * k2 * sevenCos2Minus1 * sin2u;
    const double node = x.Node + 1.5 * k2 * cosI * sin2u;
    const double incl = x.I + 1.5 * k2 * cosI * sinI * cos2u;
    // Dividing n by kSgp4Ke brings the correction into the same units as rDotL, where the Earth's
    // constant is 1.
    const double rDot = rDotL - n * k1 * oneMinusCos2 * sin2u / kSgp4Ke;
    const double rfDot = rfDotL + n * k1 * (oneMinusCos2 * cos2u + 1.5 * threeCos2Minus1) / kSgp4Ke;

    // Orientation: U towards the satellite, V along its motion.
    const double sinSu = std::sin(su), cosSu = std::cos(su);
    const double sinNode = std::sin(node), cosNode = std::cos(node);
    const double sinIncl = std::sin(incl), cosIncl = std::cos(incl);
    const double mx = -sinNode * cosIncl, my = cosNode * cosIncl;
    const Vec3 uVec{mx * sinSu + cosNode * cosSu, my * sinSu + sinNode * cosSu, sinIncl * sinSu};
    const Vec3 vVec{mx * cosSu - cosNode * sinSu, my * cosSu - sinNode * sinSu, sinIncl * cosSu};

    // A radius under one Earth radius counts as decayed, and the revolutions and anomaly already
    // in out are then dropped with the rest.
    if (r < 1) return Failed(Sgp4Error::Decayed);
    out.Position = (r * kWgs72RadiusKm) * uVec;
    // Radial speed goes along U and the speed across it along V, both scaled to km/s here.
    out.Velocity = kSgp4KmPerSecond * (rDot * uVec + rfDot * vVec);
    return out;
}

double JulianDateOf(int year, double dayOfYear) {
    // Julian date of 1 January 00:00 by the Gregorian calendar's leap years
    // of 1901..2099.
    const double firstOfJanuary = 367.0 * year - std::floor(7 * year * 0.25) + 31 + 1721013.5;
    return firstOfJanuary + (dayOfYear - 1);
}

double Sgp4MinutesSinceEpoch(const Sgp4Elements& elements, int year, double dayOfYear) {
    return (DaysFromYearToYear(elements.EpochYear, year) + (dayOfYear - elements.EpochDay)) *
           kSgp4MinutesPerDay;
}

double GreenwichSiderealAngle(double julianDateUt1) {
    const double t = (julianDateUt1 - kJ2000JulianDate) / 36525.0;
    // Seconds of time: 876600 hours of the Julian century plus the IAU-82 terms.
    const double seconds =
        -6.2e-6 * t * t * t + 0.093104 * t * t + (876600.0 * 3600 + 8640184.812866) * t + 67310.54841;
    // One degree is 240 seconds of time, as 86400 / 360. At t = 0 the 67310.54841 seconds give
    // 280.46°.
    double angle = std::fmod(seconds * kSgp4RadiansPerDegree / 240.0, kSgp4TwoPi);
    if (angle < 0) angle += kSgp4TwoPi;
    return angle;
}

EarthFixedState TemeToEarthFixed(const Vec3& position, const Vec3& velocity, double siderealAngle) {
    const double c = std::cos(siderealAngle), s = std::sin(siderealAngle);
    EarthFixedState e;
    e.Position = {c * position.x + s * position.y, -s * position.x + c * position.y, position.z};
    const Vec3 turned{c * velocity.x + s * velocity.y, -s * velocity.x + c * velocity.y, velocity.z};
    // Subtracts the velocity of the turning frame at the satellite, so a point that rides with the
    // Earth comes out at rest. It needs the Earth-fixed position, which is why that is computed
    // first.
    e.Velocity = {turned.x + kEarthRotationRadPerSecond * e.Position.y,
                  turned.y - kEarthRotationRadPerSecond * e.Position.x, turned.z};
    return e;
}

}  // namespace kiertola
