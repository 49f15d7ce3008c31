#include "orbit/sgp4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/sgp4_constants.h"
#include "orbit/tle.h"

namespace kiertola {
namespace {

// ---- the verification set ------------------------------------------------------------
//
// The set that comes with the model's 2006 revision: SGP4-VER.TLE holds 33
// cases, each a set with the start, stop and step (minutes from the epoch)
// after line 2; tcppver.out the reference program's states for each: the
// catalogue number and "xx", then lines of minutes, x y z (km) and
// xdot ydot zdot (km/s) in TEME. The program writes the state at the epoch,
// then steps from the start to the stop (the stop itself last when the steps
// miss it) and stops at a step whose propagation fails. python3-sgp4 installs
// both files.

const std::filesystem::path kVerificationDir = "/usr/lib/python3/dist-packages/sgp4";

struct VerificationCase {
    TwoLineElements set;
    double start = 0, stop = 0, step = 0;
};

struct ExpectedState {
    double minutes = 0;
    Vec3 position, velocity;
};

struct ExpectedCase {
    int catalogue = 0;
    std::vector<ExpectedState> states;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line 2 is cut to its 69 columns. The made-up cases of the set (the error
// cases 33333..33335, edited from real sets) kept the checksums of the sets
// they were edited from, so column 69 is written again before parsing.
std::string ElementLine(std::string line) {
    line.resize(69, ' ');
    line[68] = static_cast<char>('0' + TleChecksum(line));
    return line;
}

std::vector<VerificationCase> ReadCases(const std::string& text) {
    std::vector<VerificationCase> cases;
    std::istringstream in(text);
    std::string line, line1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("1 ", 0) == 0) {
            line1 = line;
            continue;
        }
        if (line.rfind("2 ", 0) != 0) continue;
        const TleParse parse =
            ParseTle("VERIFICATION\n" + ElementLine(line1) + "\n" + ElementLine(line) + "\n", "SGP4-VER.TLE");
        EXPECT_TRUE(parse.faults.empty()) << FormatFault(parse.faults.front());
        if (parse.sets.size() != 1) continue;
        VerificationCase c;
        c.set = parse.sets[0];
        std::istringstream times(line.substr(69));
        times >> c.start >> c.stop >> c.step;
        EXPECT_TRUE(times) << line;
        cases.push_back(c);
    }
    return cases;
}

std::vector<ExpectedCase> ReadExpected(const std::string& text) {
    std::vector<ExpectedCase> cases;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("xx") != std::string::npos) {
            cases.push_back({std::stoi(line), {}});
            continue;
        }
        std::istringstream fields(line);
        ExpectedState s;
        fields >> s.minutes >> s.position.x >> s.position.y >> s.position.z >> s.velocity.x >> s.velocity.y >>
            s.velocity.z;
        if (fields && !cases.empty()) cases.back().states.push_back(s);
    }
    return cases;
}

// The minutes at which the reference program propagates a case: the epoch,
// then from the start by the step to the stop.
std::vector<double> StepTimes(const VerificationCase& c) {
    std::vector<double> times{0};
    double t = c.start;
    if (std::fabs(t) > 1e-8) t -= c.step;
    while (t < c.stop) {
        t += c.step;
        if (t > c.stop) t = c.stop;
        times.push_back(t);
    }
    return times;
}

double Distance(const Vec3& a, const Vec3& b) {
    return Length(a - b);
}

// Where the reference output stops early, and the code the model gives
// there: the set's own error at its epoch (step 0), or the error at the
// first step not written.
struct ErrorCase {
    int catalogue;
    double minutes;
    Sgp4Error error;
};
const ErrorCase kErrorCases[] = {
    {22312, 494.2028672, Sgp4Error::Eccentricity},  // drag takes the mean e out of range
    {28350, 1560, Sgp4Error::Eccentricity},         // perigee 127 km: the same, a day on
    {28872, 55, Sgp4Error::Decayed},                // sub-orbital: perigee 51 km under the surface
    {29141, 440, Sgp4Error::Decayed},               // the last hours of a decay
    {33333, 25, Sgp4Error::SemiLatusRectum},        // e 0.995 at 4 rev/day
    {33334, 0, Sgp4Error::PerturbedEccentricity},   // 0.00001 rev/day: lunar-solar terms take e out of 0..1
    {20413, 1844345, Sgp4Error::Decayed},           // three and a half years on
};

TEST(Sgp4Verification, EveryCaseAndStepWithinAMillimetre) {
    if (!std::filesystem::exists(kVerificationDir / "SGP4-VER.TLE") ||
        !std::filesystem::exists(kVerificationDir / "tcppver.out"))
        GTEST_SKIP() << "python3-sgp4 is not installed: its SGP4-VER.TLE and tcppver.out in "
                     << kVerificationDir << " are the verification set (scripts/deps.sh installs it)";
    const std::vector<VerificationCase> cases = ReadCases(ReadText(kVerificationDir / "SGP4-VER.TLE"));
    const std::vector<ExpectedCase> expected = ReadExpected(ReadText(kVerificationDir / "tcppver.out"));
    ASSERT_EQ(cases.size(), 33u);
    ASSERT_EQ(expected.size(), cases.size());

    double worstPosition = 0, worstVelocity = 0;
    int worstPositionCase = 0, worstVelocityCase = 0, states = 0;
    std::set<const ErrorCase*> errorsMet;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const VerificationCase& c = cases[i];
        const ExpectedCase& want = expected[i];
        const int number = c.set.CatalogueNumber;
        SCOPED_TRACE("case " + std::to_string(number));
        ASSERT_EQ(want.catalogue, number);
        const std::vector<double> times = StepTimes(c);

        // An error at the epoch, or at the first step the reference did not write.
        const ErrorCase* errorCase = nullptr;
        for (const ErrorCase& e : kErrorCases) {
            const bool atStop =
                want.states.size() < times.size() && std::fabs(e.minutes - times[want.states.size()]) < 1e-6;
            if (e.catalogue == number && (e.minutes == 0 || atStop)) errorCase = &e;
        }
        const Sgp4Model model = Sgp4Init(Sgp4ElementsFrom(c.set));

        if (errorCase && errorCase->minutes == 0) {
            // The reference program writes the state at the epoch even for a
            // set it rejects: its vectors still hold the previous case's
            // last state.
            EXPECT_EQ(model.Error, errorCase->error);
            ASSERT_EQ(want.states.size(), 1u);
            ASSERT_GT(i, 0u);
            EXPECT_EQ(Distance(want.states[0].position, expected[i - 1].states.back().position), 0);
            EXPECT_EQ(Sgp4Propagate(model, 0).Error, errorCase->error);
            errorsMet.insert(errorCase);
            continue;
        }
        ASSERT_EQ(model.Error, Sgp4Error::None);
        if (errorCase) {
            ASSERT_LT(want.states.size(), times.size());
        } else {
            ASSERT_EQ(want.states.size(), times.size())
                << "the reference stops early where no error is known";
        }
        for (std::size_t k = 0; k < want.states.size(); ++k) {
            const ExpectedState& s = want.states[k];
            ASSERT_NEAR(s.minutes, times[k], 1e-7);
            const Sgp4State got = Sgp4Propagate(model, s.minutes);
            ASSERT_EQ(got.Error, Sgp4Error::None) << "at " << s.minutes << " min";
            const double dr = Distance(got.Position, s.position);
            const double dv = Distance(got.Velocity, s.velocity);
            EXPECT_LT(dr, 1e-6) << "position at " << s.minutes << " min";
            EXPECT_LT(dv, 1e-6) << "velocity at " << s.minutes << " min";
            if (dr > worstPosition) {
                worstPosition = dr;
                worstPositionCase = number;
            }
            if (dv > worstVelocity) {
                worstVelocity = dv;
                worstVelocityCase = number;
            }
            ++states;
        }
        if (errorCase) {
            EXPECT_EQ(Sgp4Propagate(model, times[want.states.size()]).Error, errorCase->error)
                << "at " << times[want.states.size()] << " min, where the reference stops";
            errorsMet.insert(errorCase);
        }
    }
    EXPECT_EQ(errorsMet.size(), std::size(kErrorCases));
    RecordProperty("states", std::to_string(states));
    RecordProperty("worst_position_mm", std::to_string(worstPosition * 1e6));
    RecordProperty("worst_position_case", std::to_string(worstPositionCase));
    RecordProperty("worst_velocity_mm_per_s", std::to_string(worstVelocity * 1e6));
    RecordProperty("worst_velocity_case", std::to_string(worstVelocityCase));
    std::printf("%d states; worst position %.6f mm (case %d), worst velocity %.6f mm/s (case %d)\n", states,
                worstPosition * 1e6, worstPositionCase, worstVelocity * 1e6, worstVelocityCase);
}

// ---- sets of the demo's list ---------------------------------------------------------

const char* const kIss =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  9998\n"
    "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.49581740596707\n";
const char* const kAo10 =  // 12-hour resonance
    "PHASE 3B (AO-10)\n"
    "1 14129U 83058B   26328.07876512 -.00000030  00000+0  00000+0 0  9990\n"
    "2 14129  26.0103 193.6298 5964937 159.2832 241.9464  2.05871000298789\n";
const char* const kEshail2 =  // geostationary at 25.8° E
    "ES'HAIL 2\n"
    "1 43700U 18090A   26329.41103604  .00000160  00000+0  00000+0 0  9998\n"
    "2 43700   0.0164 279.5023 0001964   3.0940 315.5310  1.00269280 29299\n";
const char* const kAo7 =  // near-Earth, 12.5 rev/day
    "OSCAR 7 (AO-7)\n"
    "1 07530U 74089B   26328.55633844 -.00000040  00000+0  41371-4 0  9996\n"
    "2 07530 101.9864 343.4523 0012238 184.2864 327.4930 12.53700728380610\n";

TwoLineElements SetOf(const char* text) {
    const TleParse parse = ParseTle(text, "amateur.txt");
    EXPECT_TRUE(parse.faults.empty());
    return parse.sets.at(0);
}

double JulianDateAt(const Sgp4Elements& el, double minutes) {
    return JulianDateOf(el.EpochYear, el.EpochDay) + minutes / 1440;
}

TEST(Sgp4Model, SetsTheModelCannotRunGiveTheirCodes) {
    struct Case {
        const char* what;
        double eccentricity, meanMotion;
        Sgp4Error error;
    } const cases[] = {
        {"e = 1", 1.0, 0.0011, Sgp4Error::Eccentricity},
        {"e < 0", -0.01, 0.0011, Sgp4Error::Eccentricity},
        {"e not a number", std::nan(""), 0.0011, Sgp4Error::Eccentricity},
        {"n = 0", 0.001, 0, Sgp4Error::MeanMotion},
        {"n < 0", 0.001, -0.06, Sgp4Error::MeanMotion},
        {"n not a number", 0.001, std::nan(""), Sgp4Error::MeanMotion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sgp4Elements el = Sgp4ElementsFrom(SetOf(kIss));
        el.Eccentricity = c.eccentricity;
        el.MeanMotion = c.meanMotion;
        const Sgp4Model model = Sgp4Init(el);
        EXPECT_EQ(model.Error, c.error);
        for (double t : {0.0, 90.0}) {
            const Sgp4State s = Sgp4Propagate(model, t);
            EXPECT_EQ(s.Error, c.error);
            EXPECT_EQ(Length(s.Position), 0);
            EXPECT_EQ(Length(s.Velocity), 0);
        }
    }
}

// The orbit's phase and number come from the mean anomaly: at the epoch the
// set's own, then turning at the mean motion without a jump where the angle
// wraps, on either side of the epoch, in each kind of orbit.
TEST(Sgp4Phase, RevolutionsTurnWithTheMeanAnomalyFromTheEpoch) {
    // AO-10's orbit made round: deep space without resonance.
    TwoLineElements roundAo10 = SetOf(kAo10);
    roundAo10.Name = "AO-10 made round";
    roundAo10.Eccentricity = 0.01;
    for (const TwoLineElements& set : {SetOf(kIss), SetOf(kAo7), SetOf(kAo10), roundAo10, SetOf(kEshail2)}) {
        SCOPED_TRACE(set.Name);
        const Sgp4Model model = Sgp4Init(Sgp4ElementsFrom(set));
        ASSERT_EQ(model.Error, Sgp4Error::None);
        ASSERT_EQ(model.Deep.Resonance != Sgp4Resonance::None,
                  set.Name == "PHASE 3B (AO-10)" || set.Name == "ES'HAIL 2");
        const Sgp4State atEpoch = Sgp4Propagate(model, 0);
        EXPECT_NEAR(atEpoch.MeanAnomaly, set.MeanAnomaly * kSgp4RadiansPerDegree, 1e-12);
        EXPECT_NEAR(atEpoch.Revolutions, set.RevolutionNumber + set.MeanAnomaly / 360, 1e-12);

        const double step = 7;  // minutes
        const double expectedTurn = set.MeanMotion * step / 1440;
        Sgp4State last = Sgp4Propagate(model, -3 * 1440.0);
        for (double t = -3 * 1440.0 + step; t <= 30 * 1440.0; t += step) {
            const Sgp4State s = Sgp4Propagate(model, t);
            ASSERT_EQ(s.Error, Sgp4Error::None);
            ASSERT_NEAR(s.Revolutions - last.Revolutions, expectedTurn, 0.05 * expectedTurn) << "at " << t;
            ASSERT_GE(s.MeanAnomaly, 0);
            ASSERT_LT(s.MeanAnomaly, kSgp4TwoPi);
            const double fraction = s.Revolutions - std::floor(s.Revolutions);
            ASSERT_NEAR(std::remainder(fraction * kSgp4TwoPi - s.MeanAnomaly, kSgp4TwoPi), 0, 1e-9);
            last = s;
        }
    }
}

TEST(Sgp4Time, JulianDatesAndMinutesFromTheEpoch) {
    EXPECT_EQ(JulianDateOf(2000, 1.5), 2451545.0);                              // J2000
    EXPECT_NEAR(JulianDateOf(1992, 233 + 734 / 1440.0), 2448855.009722, 1e-6);  // 1992-08-20 12:14
    EXPECT_EQ(JulianDateOf(1957, 1), 2435839.5);
    EXPECT_EQ(JulianDateOf(2056, 367), JulianDateOf(2057, 1));  // 2056 is a leap year

    struct Case {
        int epochYear;
        double epochDay;
        int year;
        double day, minutes;
    } const cases[] = {
        {2026, 329.5, 2026, 330.0, 720},  {2026, 365.5, 2027, 1.5, 1440},  // over the year's end
        {2024, 366.0, 2025, 1.0, 1440},                                    // after a leap day
        {2025, 2.0, 2024, 366.0, -2880},                                   // back over it
        {2026, 329.5, 2026, 329.0, -720},
    };
    for (const Case& c : cases) {
        Sgp4Elements el;
        el.EpochYear = c.epochYear;
        el.EpochDay = c.epochDay;
        EXPECT_NEAR(Sgp4MinutesSinceEpoch(el, c.year, c.day), c.minutes, 1e-6)
            << c.epochYear << " " << c.epochDay << " to " << c.year << " " << c.day;
    }
}

TEST(Sgp4Time, GreenwichSiderealAngleOfIau82) {
    const double degrees = 180 / kSgp4Pi;
    EXPECT_NEAR(GreenwichSiderealAngle(2451545.0) * degrees, 280.46061837504,
                1e-8);                                                            // J2000: 18h 41m 50.54841s
    EXPECT_NEAR(GreenwichSiderealAngle(2451544.5) * degrees, 99.96779469, 1e-7);  // 6h 39m 52.2707s
    EXPECT_NEAR(GreenwichSiderealAngle(2448855.009722222) * degrees, 152.578787810, 1e-6);
    for (double jd : {2433281.5, 2435839.5, 2469807.5}) {  // 1950, 1957, 2050
        const double a = GreenwichSiderealAngle(jd);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, kSgp4TwoPi);
    }
}

// Turned to the Earth, a geostationary satellite stands over its slot, and
// the Earth-fixed velocity is the rate of the Earth-fixed position.
TEST(Sgp4EarthFixed, GeostationaryStandsStillAndVelocityIsThePositionsRate) {
    const Sgp4Model geo = Sgp4Init(Sgp4ElementsFrom(SetOf(kEshail2)));
    for (double t = 0; t <= 2 * 1440; t += 180) {
        const Sgp4State s = Sgp4Propagate(geo, t);
        const EarthFixedState e =
            TemeToEarthFixed(s.Position, s.Velocity, GreenwichSiderealAngle(JulianDateAt(geo.Elements, t)));
        EXPECT_NEAR(std::atan2(e.Position.y, e.Position.x) * 180 / kSgp4Pi, 25.8, 0.3) << "at " << t;
        EXPECT_NEAR(e.Position.z, 0, 100);
        EXPECT_LT(Length(e.Velocity), 0.01);
    }

    for (const char* text : {kIss, kAo10}) {
        const Sgp4Model model = Sgp4Init(Sgp4ElementsFrom(SetOf(text)));
        for (double t = 0; t <= 1440; t += 97) {
            const auto earthFixed = [&](double minutes) {
                const Sgp4State s = Sgp4Propagate(model, minutes);
                return TemeToEarthFixed(s.Position, s.Velocity,
                                        GreenwichSiderealAngle(JulianDateAt(model.Elements, minutes)));
            };
            const double h = 1.0 / 60;  // a second either side
            const Vec3 rate = 0.5 * (earthFixed(t + h).Position - earthFixed(t - h).Position);
            EXPECT_LT(Length(rate - earthFixed(t).Velocity), 1e-3) << "at " << t;
        }
    }
}

}  // namespace
}  // namespace kiertola
