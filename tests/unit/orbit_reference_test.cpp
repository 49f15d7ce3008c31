// The orbit model held to an independent one: look angles from SGP4 (Skyfield)
// for the demo's element sets at the demo station, and Greenwich mean sidereal
// time, both written by tools/reference/make_reference.py into
// tests/data/reference/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/element_set.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"

namespace kiertola {
namespace {

const std::string kReferenceDir = std::string(KIERTOLA_SOURCE_DIR) + "/tests/data/reference/";

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

double Columns(const std::string& line, int first, int last) {
    return std::stod(
        line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

// A TLE set as the data tool stores it: two-digit year, angles in degrees,
// Decay the value of line 1 columns 34-43 as written, EpochOrbit the
// revolution number, SemiMajorAxis left to be completed.
struct ReferenceSet {
    std::string name;
    ElementsRecord record;
};

std::vector<ReferenceSet> ReadReferenceTle() {
    const std::vector<std::string> lines = ReadLines(kReferenceDir + "reference.tle");
    std::vector<ReferenceSet> sets;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        const std::string& l1 = lines[i + 1];
        const std::string& l2 = lines[i + 2];
        ReferenceSet s;
        s.name = lines[i].substr(0, lines[i].find_last_not_of(' ') + 1);
        ElementsRecord& r = s.record;
        r.Name = s.name.substr(0, 15);
        r.EpochYear = static_cast<int16_t>(Columns(l1, 19, 20));
        r.EpochDay = Columns(l1, 21, 32);
        r.Decay = Columns(l1, 34, 43);
        r.Inclination = Columns(l2, 9, 16);
        r.Node = Columns(l2, 18, 25);
        r.Eccentricity = Columns(l2, 27, 33) * 1e-7;
        r.Perigee = Columns(l2, 35, 42);
        r.MeanAnomalyAtEpoch = Columns(l2, 44, 51);
        r.MeanMotion = Columns(l2, 53, 63);
        r.EpochOrbit = Columns(l2, 64, 68);
        r.SemiMajorAxis = 0;
        sets.push_back(s);
    }
    return sets;
}

struct LookRow {
    int step = 0;  // 30 s from the epoch
    double azimuth = 0, elevation = 0, range = 0;
};

std::map<std::string, std::vector<LookRow>> ReadLookAngles() {
    std::map<std::string, std::vector<LookRow>> rows;
    const std::vector<std::string> lines = ReadLines(kReferenceDir + "look_angles.csv");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The name may hold anything but commas are counted from the end.
        std::vector<std::string> f;
        std::string line = lines[i];
        for (int k = 0; k < 4; ++k) {
            const std::size_t comma = line.rfind(',');
            f.insert(f.begin(), line.substr(comma + 1));
            line.resize(comma);
        }
        rows[line].push_back({std::stoi(f[0]), std::stod(f[1]), std::stod(f[2]), std::stod(f[3])});
    }
    return rows;
}

const StationGeometry kDemoStation = MakeStationGeometry(60.1699, 24.9384, 0.030);
constexpr double kStepDays = 30.0 / 86400.0;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Misses {
    double medianAzimuth = 0;  // |Δaz| × cos el, degrees
    double worstAzimuth = 0;
    double medianRange = 0;  // km
    double worstRange = 0;
    double medianElevation = 0;
    double worstElevation = 0;
    std::size_t count = 0;
};

// The model as the tracking loop runs it, left running from the epoch for the
// three days of the table: prepared once, a pass every 30 s, the orbit
// oriented at the first pass of each revolution.
Misses RunAgainstReference(const ElementSet& elements, const std::vector<LookRow>& reference) {
    AttitudeState attitude;
    attitude.AttitudeMode = elements.Eccentricity > 0.2;  // E answered: Alon 180, Alat 0
    const SatelliteConstants constants =
        PrepareSatellite(elements, elements.EpochDay, kDemoStation, attitude);
    OrbitOrientation orientation;
    ResetOrbitNumber(orientation);
    SatelliteState state;
    TimeBase time;
    time.ClockDayBase = std::trunc(elements.EpochDay);

    std::vector<double> az, range, el;
    std::size_t next = 0;
    for (int step = 0; next < reference.size(); ++step) {
        time.CurrentDay = elements.EpochDay + step * kStepDays;
        ComputeSatellite(time, elements, constants, orientation, state, kDemoStation);
        if (reference[next].step != step) continue;
        const LookRow& r = reference[next++];
        double dAz = state.Azimuth * kDegreesPerRadian - r.azimuth;
        dAz = std::remainder(dAz, 360.0);
        az.push_back(std::fabs(dAz) * std::cos(r.elevation * std::numbers::pi / 180));
        range.push_back(std::fabs(state.Range - r.range));
        el.push_back(std::fabs(state.Elevation - r.elevation));
    }
    Misses m;
    m.count = az.size();
    m.medianAzimuth = Median(az);
    m.worstAzimuth = az.empty() ? 0 : *std::max_element(az.begin(), az.end());
    m.medianRange = Median(range);
    m.worstRange = range.empty() ? 0 : *std::max_element(range.begin(), range.end());
    m.medianElevation = Median(el);
    m.worstElevation = el.empty() ? 0 : *std::max_element(el.begin(), el.end());
    return m;
}

struct Limits {
    double medianAzimuth, medianRange, worstElevation;
};
// Low orbits: what the model achieves when it is right. The elliptical AO-10
// and the geostationary ES'HAIL 2 are outside the model's design; they are held
// to a little above what it gives them, so that a fault in the elliptical or
// the slow path still shows.
const std::map<std::string, Limits> kLimits = {
    {"OSCAR 7 (AO-7)", {0.6, 15, 2.5}},
    {"JAS-2 (FO-29)", {0.6, 15, 2.5}},
    {"ISS (ZARYA)", {0.6, 15, 2.5}},
    {"FUNCUBE-1 (AO-73)", {0.6, 15, 2.5}},
    {"RADFXSAT (FOX-1B)", {0.6, 15, 2.5}},
    {"RS-44 & BREEZE-KM R/B", {0.6, 15, 2.5}},
    {"SAUDISAT 1C (SO-50)", {0.6, 15, 2.5}},
    {"PHASE 3B (AO-10)", {0.2, 80, 1.5}},
    {"ES'HAIL 2", {0.1, 5, 0.1}},
};

void PrintMisses(const std::string& label, const std::string& name, const Misses& m) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(3) << label << std::left << std::setw(24) << name << std::right
        << " n=" << std::setw(5) << m.count << "  az*cos(el) median " << std::setw(7) << m.medianAzimuth
        << " worst " << std::setw(7) << m.worstAzimuth << "  range median " << std::setw(8) << m.medianRange
        << " worst " << std::setw(8) << m.worstRange << "  el median " << std::setw(6) << m.medianElevation
        << " worst " << std::setw(6) << m.worstElevation << "\n";
    std::cout << out.str();
}

TEST(OrbitReference, LookAnglesFollowSgp4ForEveryDemoSatellite) {
    const auto sets = ReadReferenceTle();
    const auto reference = ReadLookAngles();
    ASSERT_EQ(sets.size(), 9u);
    for (const ReferenceSet& s : sets) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(reference.count(s.name));
        ASSERT_TRUE(kLimits.count(s.name));
        const ElementSet elements = ElementSetFromRecord(s.record);
        ASSERT_TRUE(OrbitUsable(elements));
        const Misses m = RunAgainstReference(elements, reference.at(s.name));
        PrintMisses("", s.name, m);
        EXPECT_EQ(m.count, reference.at(s.name).size());
        const Limits& limit = kLimits.at(s.name);
        EXPECT_LT(m.medianAzimuth, limit.medianAzimuth);
        EXPECT_LT(m.medianRange, limit.medianRange);
        EXPECT_LT(m.worstElevation, limit.worstElevation);
    }
}

// The Earth angle taken at D - 1 instead of D (a day's turn, 0.986°, behind)
// misses the low orbits by far more than the model's own error: the reference
// table sees the fault.
TEST(OrbitReference, EarthAngleOneDayBehindFailsTheLowOrbits) {
    const auto sets = ReadReferenceTle();
    const auto reference = ReadLookAngles();
    int failed = 0, lowOrbits = 0;
    for (const ReferenceSet& s : sets) {
        ElementSet elements = ElementSetFromRecord(s.record);
        if (elements.MeanMotion < 11) continue;
        ++lowOrbits;
        // 2π Frac((D - 1) k + Y) = 2π Frac(D k + (Y - k))
        elements.YearStartAngle -= 1.0027379093;
        const Misses m = RunAgainstReference(elements, reference.at(s.name));
        PrintMisses("D-1: ", s.name, m);
        const Limits& limit = kLimits.at(s.name);
        if (m.medianAzimuth >= limit.medianAzimuth || m.medianRange >= limit.medianRange ||
            m.worstElevation >= limit.worstElevation)
            ++failed;
    }
    EXPECT_EQ(lowOrbits, 7);
    EXPECT_EQ(failed, lowOrbits);
}

struct EarthAngleCase {
    int year = 0;
    double day = 0;
    double angle = 0;  // degrees
};

std::vector<EarthAngleCase> ReadEarthAngles() {
    std::vector<EarthAngleCase> cases;
    const std::vector<std::string> lines = ReadLines(kReferenceDir + "earth_angles.csv");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::stringstream in(lines[i]);
        EarthAngleCase c;
        char comma = 0;
        in >> c.year >> comma >> c.day >> comma >> c.angle;
        cases.push_back(c);
    }
    return cases;
}

double AngleMiss(double radians, double degrees) {
    return std::fabs(std::remainder(radians * 180 / std::numbers::pi - degrees, 360.0));
}

// Every year a two-digit epoch year can name, at its reference instant, in
// the year, and on into the next year on the epoch year's scale.
TEST(OrbitReference, EarthAngleFollowsSiderealTimeFrom1957To2056) {
    const auto cases = ReadEarthAngles();
    ASSERT_EQ(cases.size(), 600u);
    double worst = 0;
    for (const EarthAngleCase& c : cases) {
        const double miss = AngleMiss(EarthAngle(c.day, YearStartAngle(c.year)), c.angle);
        EXPECT_LT(miss, 0.002) << c.year << " day " << c.day;
        worst = std::max(worst, miss);
    }
    std::cout << "Earth angle: worst miss " << std::fixed << std::setprecision(5) << worst << " degrees\n"
              << std::defaultfloat;
}

// Past the end of the epoch year D runs on from the epoch year's start, so the
// angle must be the epoch year's: the next year's (the PC clock's year in
// January) stands 0.24° or 0.75° off.
TEST(OrbitReference, EarthAngleAfterNewYearNeedsTheEpochYear) {
    for (const EarthAngleCase& c : ReadEarthAngles()) {
        const int daysInYear = c.year % 4 == 0 ? 366 : 365;
        if (c.day <= daysInYear + 1) continue;
        SCOPED_TRACE(c.year);
        EXPECT_LT(AngleMiss(EarthAngle(c.day, YearStartAngle(c.year)), c.angle), 0.002);
        const double clockYearMiss = AngleMiss(EarthAngle(c.day, YearStartAngle(c.year + 1)), c.angle);
        EXPECT_GT(clockYearMiss, 0.2);
        EXPECT_LT(clockYearMiss, 0.8);
    }
}

}  // namespace
}  // namespace kiertola
