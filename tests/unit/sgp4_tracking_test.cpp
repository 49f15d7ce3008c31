// SGP4 as the tracker follows a satellite with it (--orbit sgp4): the set's
// lines as RADAT.TLE keeps them beside its RADAT.SAT record, the model in
// the satellite's constants, and every position through SatelliteAt.
//
// Held to Skyfield's SGP4 for the demo's sets over seven days
// (tools/reference/make_sgp4_reference.py writes the table); measured
// against the built-in model as a set ages; and the hand-over to the
// built-in model where SGP4 fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/element_set.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "orbit/tle.h"
#include "orbit/tle_file.h"
#include "tracking_rig.h"

namespace kiertola {
namespace {

const std::string kReferenceDir = std::string(KIERTOLA_SOURCE_DIR) + "/tests/data/reference/";
const StationGeometry kDemoStation = MakeStationGeometry(60.1699, 24.9384, 0.030);

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One satellite as the tracker holds it under SGP4: the slot's elements, its
// constants with the model that RADAT.TLE's lines give, and its orientation.
struct Followed {
    std::string name;  // the TLE's
    ElementSet elements;
    SatelliteConstants constants;
    OrbitOrientation orientation;

    Followed(const TwoLineElements& set, bool sgp4, const Attitude& attitude = {}) : name(set.Name) {
        const ElementsRecord record = ToElementsRecord(set);
        elements = ElementSetFromRecord(record);
        AttitudeState a;
        a.AttitudeMode = elements.Eccentricity > 0.2;
        a.Current = attitude;
        constants = PrepareSatellite(elements, elements.EpochDay, kDemoStation, a);
        if (!sgp4) return;
        std::vector<TleFileEntry> lines = EmptyTleEntries();
        lines[4] = TleEntryOf(record.Name, set.Line1, set.Line2);
        Sgp4Choice choice = Sgp4ForSlot(record, lines, 4);
        EXPECT_EQ(choice.why, Sgp4Unavailable::None) << set.Name;
        constants.Sgp4 = std::move(choice.model);
    }
    SatelliteState At(double day) { return SatelliteAt(elements, constants, orientation, kDemoStation, day); }
};

std::vector<TwoLineElements> DemoSets() {
    const TleParse parse = ParseTle(ReadText(kReferenceDir + "reference.tle"), "reference.tle");
    EXPECT_TRUE(parse.faults.empty());
    return parse.sets;
}

struct SkyfieldRow {
    int step = 0;
    double azimuth = 0, elevation = 0, range = 0;           // as Skyfield has it (UT1)
    double azimuthUtc = 0, elevationUtc = 0, rangeUtc = 0;  // with UT1 = UTC, as the tracker turns the Earth
};

std::map<std::string, std::vector<SkyfieldRow>> ReadSkyfield() {
    std::map<std::string, std::vector<SkyfieldRow>> rows;
    std::istringstream in(ReadText(kReferenceDir + "sgp4_look_angles.csv"));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<double> f;
        for (int k = 0; k < 7; ++k) {  // counted from the end: a name may hold anything but a comma
            const std::size_t comma = line.rfind(',');
            f.insert(f.begin(), std::stod(line.substr(comma + 1)));
            line.resize(comma);
        }
        rows[line].push_back({static_cast<int>(f[0]), f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return rows;
}

constexpr double kStepDays = 7.0 / 1000;

double AzimuthMiss(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// How far a value lies from the nearest boundary of the display's rounding
// (whole degrees or kilometres: Int(x + 0.5)).
double FromRoundingBoundary(double x) {
    return std::fabs(x - std::floor(x) - 0.5);
}

struct Worst {
    double azimuth = 0, elevation = 0, range = 0;  // |Δaz| cos el, degrees; km
    int wholeDiffer = 0;                           // instants whose whole degrees or km differ
    int unexplained = 0;  // of those, where the real values do not lie astride a boundary
};

// The demo's satellites at the 1000 instants of the table, as the tracker
// shows them under SGP4, against Skyfield's look angles.
TEST(Sgp4Tracking, TheDemoSatellitesAgreeWithSkyfieldOverSevenDays) {
    const auto reference = ReadSkyfield();
    Worst all, allUtc;
    std::string report;
    for (const TwoLineElements& set : DemoSets()) {
        const auto rows = reference.find(set.Name);
        ASSERT_NE(rows, reference.end()) << set.Name;
        ASSERT_EQ(rows->second.size(), 1000u) << set.Name;
        Followed f(set, true);
        Worst w, wUtc;
        for (const SkyfieldRow& r : rows->second) {
            const SatelliteState s = f.At(f.elements.EpochDay + r.step * kStepDays);
            ASSERT_EQ(s.Sgp4Fault, Sgp4Error::None) << set.Name << " step " << r.step;
            const double cosEl = std::cos(r.elevation / kDegreesPerRadian);
            const double azimuth = s.Azimuth * kDegreesPerRadian;
            w.azimuth = std::max(w.azimuth, AzimuthMiss(azimuth, r.azimuth) * cosEl);
            w.elevation = std::max(w.elevation, std::fabs(s.Elevation - r.elevation));
            w.range = std::max(w.range, std::fabs(s.Range - r.range));
            wUtc.azimuth = std::max(wUtc.azimuth, AzimuthMiss(azimuth, r.azimuthUtc) * cosEl);
            wUtc.elevation = std::max(wUtc.elevation, std::fabs(s.Elevation - r.elevationUtc));
            wUtc.range = std::max(wUtc.range, std::fabs(s.Range - r.rangeUtc));
            // The display: whole degrees and kilometres, as the screen and the tables show them.
            const double azWhole = std::trunc(r.azimuth + 0.5), elWhole = std::trunc(r.elevation + 0.5);
            const double rangeWhole = std::trunc(r.range + 0.5);
            const bool azDiffers = std::fmod(s.AzimuthWhole, 360) != std::fmod(azWhole, 360);
            const bool elDiffers = s.ElevationWhole != elWhole;
            const bool rangeDiffers = std::trunc(s.Range + 0.5) != rangeWhole;
            if (azDiffers || elDiffers || rangeDiffers) ++w.wholeDiffer;
            // A whole value may differ only where the real ones lie astride a boundary.
            if ((azDiffers && FromRoundingBoundary(r.azimuth) > AzimuthMiss(azimuth, r.azimuth)) ||
                (elDiffers && FromRoundingBoundary(r.elevation) > std::fabs(s.Elevation - r.elevation)) ||
                (rangeDiffers && FromRoundingBoundary(r.range) > std::fabs(s.Range - r.range)))
                ++w.unexplained;
        }
        char line[200];
        std::snprintf(line, sizeof line,
                      "%-24s az %.5f el %.5f range %.4f km | UT1=UTC az %.6f el %.6f range %.5f km | whole "
                      "values differ at %d instants\n",
                      set.Name.c_str(), w.azimuth, w.elevation, w.range, wUtc.azimuth, wUtc.elevation,
                      wUtc.range, w.wholeDiffer);
        report += line;
        all.azimuth = std::max(all.azimuth, w.azimuth);
        all.elevation = std::max(all.elevation, w.elevation);
        all.range = std::max(all.range, w.range);
        all.wholeDiffer += w.wholeDiffer;
        all.unexplained += w.unexplained;
        allUtc.azimuth = std::max(allUtc.azimuth, wUtc.azimuth);
        allUtc.elevation = std::max(allUtc.elevation, wUtc.elevation);
        allUtc.range = std::max(allUtc.range, wUtc.range);
    }
    std::cout << report;
    ::testing::Test::RecordProperty("worst_azimuth_deg", std::to_string(all.azimuth));
    ::testing::Test::RecordProperty("worst_elevation_deg", std::to_string(all.elevation));
    ::testing::Test::RecordProperty("worst_range_km", std::to_string(all.range));
    ::testing::Test::RecordProperty("worst_azimuth_deg_ut1_as_utc", std::to_string(allUtc.azimuth));
    ::testing::Test::RecordProperty("worst_elevation_deg_ut1_as_utc", std::to_string(allUtc.elevation));
    ::testing::Test::RecordProperty("worst_range_km_ut1_as_utc", std::to_string(allUtc.range));
    ::testing::Test::RecordProperty("whole_values_differing", std::to_string(all.wholeDiffer));
    // With the Earth turned alike only the two stations' ellipsoids stay
    // apart (some metres); a time off by a second, or another turn of the
    // Earth, would be a hundredth of a degree and hundreds of metres.
    EXPECT_LT(allUtc.azimuth, 0.001);
    EXPECT_LT(allUtc.elevation, 0.002);
    EXPECT_LT(allUtc.range, 0.02);
    // Skyfield's UT1 adds its 0.4 s of Earth rotation.
    EXPECT_LT(all.azimuth, 0.05);
    EXPECT_LT(all.elevation, 0.05);
    EXPECT_LT(all.range, 0.5);
    EXPECT_EQ(all.unexplained, 0);
}

const TwoLineElements& SetNamed(const std::vector<TwoLineElements>& sets, const std::string& name) {
    const auto it = std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.Name == name; });
    EXPECT_NE(it, sets.end()) << name;
    return *it;
}

// How far the built-in model is from SGP4 as the set ages: over the day
// that begins `age` days after the epoch, a position a minute, the largest
// distance between the two (km) and the time the satellite takes to cover
// it (s). The built-in model is prepared at the day's start, as the
// tracker prepares a satellite when it becomes current.
struct Apart {
    double km = 0, seconds = 0;
};
Apart ApartAtAge(const TwoLineElements& set, double age) {
    Followed sgp4(set, true), builtIn(set, false);
    const double start = builtIn.elements.EpochDay + age;
    builtIn.constants = PrepareSatellite(builtIn.elements, start, kDemoStation, AttitudeState{});
    Apart a;
    for (int minute = 0; minute <= 1440; ++minute) {
        const double day = start + minute / 1440.0;
        const SatelliteState s = sgp4.At(day), b = builtIn.At(day);
        const double km = Length(s.SatEarthFixed - b.SatEarthFixed);
        // The speed along the orbit, from the circumference's share of a minute.
        const double kmPerSecond = Length(sgp4.At(day + 1.0 / 86400).SatInertial - s.SatInertial);
        if (km > a.km) a = {km, km / kmPerSecond};
    }
    return a;
}

TEST(Sgp4Tracking, TheBuiltInModelDriftsFromSgp4AsTheSetAges) {
    const std::vector<TwoLineElements> sets = DemoSets();
    const std::pair<const char*, const char*> satellites[] = {{"ISS (ZARYA)", "ISS"},
                                                              {"OSCAR 7 (AO-7)", "AO-7, 1450 km"},
                                                              {"PHASE 3B (AO-10)", "AO-10"},
                                                              {"ES'HAIL 2", "QO-100"}};
    const double ages[] = {0, 3, 7, 14, 30};
    std::string table = "age (days)      ";
    for (const double age : ages)
        table += "       " + std::to_string(static_cast<int>(age)) + (age < 10 ? " " : "");
    table += "\n";
    std::map<std::string, std::vector<Apart>> measured;
    for (const auto& [tleName, shown] : satellites) {
        char row[40];
        std::snprintf(row, sizeof row, "%-16s", shown);
        table += row;
        for (const double age : ages) {
            const Apart a = ApartAtAge(SetNamed(sets, tleName), age);
            measured[shown].push_back(a);
            char cell[40];
            std::snprintf(cell, sizeof cell, " %6.0f km %3.0f s", a.km, a.seconds);
            table += cell;
            ::testing::Test::RecordProperty(
                std::string(shown) + " age " + std::to_string(static_cast<int>(age)),
                std::to_string(a.km) + " km, " + std::to_string(a.seconds) + " s");
        }
        table += "\n";
    }
    std::cout << table;
    // At the epoch the two models start from the same mean elements: they
    // are apart by what the built-in model leaves out (the short-period
    // terms of the Earth's flattening, and for AO-10's long ellipse the Sun's
    // and the Moon's periodic terms), not by a frame, an epoch or a time
    // scale, a minute of which is 450 km on a low orbit.
    EXPECT_LT(measured["ISS"][0].km, 50);
    EXPECT_LT(measured["AO-7, 1450 km"][0].km, 50);
    EXPECT_LT(measured["QO-100"][0].km, 50);
    EXPECT_LT(measured["AO-10"][0].km, 300);
    // The ISS's drag takes it away from the built-in model's one decay term
    // as the set ages; AO-7, high above the air, stays where it was.
    EXPECT_GT(measured["ISS"][4].km, 3 * measured["ISS"][0].km);
    EXPECT_LT(measured["AO-7, 1450 km"][4].km, 50);
}

// Where SGP4 fails, the position is the built-in model's for that instant,
// marked with the error; before it, SGP4's own.
TEST(Sgp4Tracking, AnInstantWhereSgp4FailsGetsTheBuiltInModelsPosition) {
    const TwoLineElements set = testing::FallingSet();
    Followed sgp4(set, true), builtIn(set, false);
    double day = sgp4.elements.EpochDay;
    SatelliteState s = sgp4.At(day);
    ASSERT_EQ(s.Sgp4Fault, Sgp4Error::None);
    EXPECT_GT(Length(s.SatEarthFixed - builtIn.At(day).SatEarthFixed), 0.001);  // SGP4's own
    while (s.Sgp4Fault == Sgp4Error::None && day < sgp4.elements.EpochDay + 30) s = sgp4.At(day += 0.01);
    ASSERT_NE(s.Sgp4Fault, Sgp4Error::None) << "SGP4 follows it for 30 days";
    const SatelliteState b = builtIn.At(day);
    EXPECT_EQ(s.Range, b.Range);
    EXPECT_EQ(s.Azimuth, b.Azimuth);
    EXPECT_EQ(s.OrbitCount, b.OrbitCount);
    EXPECT_EQ(s.OrbitPhase, b.OrbitPhase);
}

// Row 3's orbit number (the orientation's) and orbit phase come from one
// count: the number steps on exactly where the phase runs over 256 to 0,
// on a low orbit, a 12-hour resonant one and a geostationary one.
TEST(Sgp4Tracking, TheOrbitNumberStepsOnWhereThePhaseStartsAgain) {
    const std::vector<TwoLineElements> sets = DemoSets();
    for (const char* name : {"ISS (ZARYA)", "PHASE 3B (AO-10)", "ES'HAIL 2"}) {
        Followed f(SetNamed(sets, name), true);
        const double period = 1 / f.elements.MeanMotion;
        const double start = f.elements.EpochDay + 10;
        SatelliteState was = f.At(start);
        double wasNumber = f.orientation.OrbitNumber;
        EXPECT_FALSE(f.orientation.Valid) << name;  // the built-in model orients afresh should it take over
        int steps = 0;
        for (double day = start; day < start + 3 * period; day += period / 400) {
            const SatelliteState now = f.At(day);
            EXPECT_EQ(f.orientation.OrbitNumber, std::trunc(now.OrbitCount)) << name;
            const bool wrapped = now.MeanAnomaly < was.MeanAnomaly;
            EXPECT_EQ(f.orientation.OrbitNumber, wasNumber + (wrapped ? 1 : 0)) << name << " at " << day;
            if (wrapped) ++steps;
            EXPECT_GE(now.OrbitPhase, 0);
            EXPECT_LE(now.OrbitPhase, 256);
            was = now;
            wasNumber = f.orientation.OrbitNumber;
        }
        EXPECT_EQ(steps, 3) << name;
    }
    // At the epoch the count is the set's revolution number and its mean
    // anomaly: ISS revolution 59670 at 297.2922 degrees, phase 211 of 256.
    Followed iss(SetNamed(sets, "ISS (ZARYA)"), true);
    const SatelliteState atEpoch = iss.At(iss.elements.EpochDay);
    EXPECT_NEAR(atEpoch.OrbitCount, 59670 + 297.2922 / 360, 1e-9);
    EXPECT_EQ(atEpoch.OrbitPhase, 211);
    EXPECT_EQ(iss.orientation.OrbitNumber, 59670);
}

// The squint of AO-10's antennas under SGP4 takes the orbit plane and
// perigee of the instant: near the epoch, where the two models' orbits lie
// within a few hundred km of each other on a 26,000 km ellipse, it is the
// built-in model's within a degree, for the attitude at apogee and another.
TEST(Sgp4Tracking, TheSquintFollowsTheOrbitSgp4Gives) {
    const std::vector<TwoLineElements> sets = DemoSets();
    const TwoLineElements& ao10 = SetNamed(sets, "PHASE 3B (AO-10)");
    for (const Attitude attitude : {Attitude{}, Attitude{20 / kDegreesPerRadian, 10 / kDegreesPerRadian}}) {
        Followed sgp4(ao10, true, attitude), builtIn(ao10, false, attitude);
        double worst = 0, largest = 0;
        for (double day = sgp4.elements.EpochDay; day < sgp4.elements.EpochDay + 1; day += 0.01) {
            const SatelliteState s = sgp4.At(day), b = builtIn.At(day);
            worst = std::max(worst, std::fabs(s.SquintAngle - b.SquintAngle));
            largest = std::max(largest, s.SquintAngle);
        }
        EXPECT_LT(worst, 1) << attitude.Alon << " " << attitude.Alat;
        EXPECT_GT(largest, 30);  // the squint swings over the orbit: the test sees it move
    }
}

}  // namespace
}  // namespace kiertola
