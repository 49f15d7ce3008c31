// kiertola-data passes on the demo station: the list against an independent
// model's rises and sets, its form (text and CSV), the rotator's range end,
// the transponder mode at the highest point, the overlaps, and its faults.
#include "data/passes_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "antenna/calibration.h"
#include "core/number_format.h"
#include "data/tool.h"
#include "pass_scenarios.h"
#include "platform/cp437.h"
#include "platform/orbit_model.h"
#include "session.h"

namespace kiertola::testing {
namespace {

constexpr LocalDateTime kDemoStart{2026, 11, 25, 14, 0, 0, 0};  // the demo's clock, in UTC
constexpr int64_t kSecond = 1000000;

struct DemoPasses : ::testing::Test {
    Session s;  // for its directory
    void SetUp() override { WriteDemoFiles(s); }
    data::PassList Make(data::PassesOptions o) {
        o.dir = s.Dir();
        if (!o.from) o.from = kDemoStart;
        return data::MakePassList(o, {2030, 1, 1, 0, 0, 0, 0});
    }
};

data::PassesOptions Hours(int hours) {
    data::PassesOptions o;
    o.hours = hours;
    return o;
}

int64_t ParseUtc(const std::string& text) {  // "YYYY-MM-DD HH:MM:SS[.s]"
    const std::optional<LocalDateTime> t = ParseDateTime(text.substr(0, 19));
    EXPECT_TRUE(t.has_value()) << text;
    const double fraction = text.size() > 19 ? std::stod(text.substr(19)) : 0;
    return ToMicros(t.value_or(LocalDateTime{})) + std::llround(fraction * kSecond);
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
            fields.back() += '"';
            ++k;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ReferencePass {
    int64_t aos = 0, peak = 0, los = 0;  // los 0: does not set
    double peakElevation = 0;
    bool upAtStart = false;
};

// tests/data/reference/pass_list.csv, written by tools/reference/make_pass_list_reference.py.
std::map<std::string, std::vector<ReferencePass>> ReadReference() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/tests/data/reference/pass_list.csv");
    EXPECT_TRUE(in.good());
    std::map<std::string, std::vector<ReferencePass>> passes;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitCsv(line);
        EXPECT_EQ(f.size(), 6u) << line;
        if (f.size() != 6) continue;
        passes[f[0]].push_back({ParseUtc(f[1]), ParseUtc(f[2]), f[4].empty() ? 0 : ParseUtc(f[4]),
                                std::stod(f[3]), f[5] == "yes"});
    }
    return passes;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Every pass of the demo's nine satellites over two days from the demo's
// clock, against SGP4's crossings of the search's thresholds (Skyfield):
// each pass there is in the list, and no other. The tracker's own accuracy
// is its search's step, 1/500 of the period, on top of its orbit model's
// distance from SGP4 two or three days after the epochs: for a low orbit a
// few seconds (allowed: a minute), for the others the time the pass takes to
// climb or sink by the model's elevation error there (1.5 degrees for the
// elliptical AO-10, whose rise is slow).
TEST_F(DemoPasses, EveryPassOfTheIndependentModelOverTwoDaysAndNoOther) {
    const auto reference = ReadReference();
    ASSERT_EQ(reference.size(), 9u);
    const data::PassList list = Make(Hours(48));
    ASSERT_TRUE(list.ok());
    std::map<std::string, std::vector<const data::ListedPass*>> ours;
    for (const data::ListedPass& p : list.passes)
        ours[Cp437ToUtf8(list.satellites[p.satellite].name)].push_back(&p);
    std::vector<double> aosMiss, losMiss, peakMiss;
    std::ostringstream figures;
    for (const auto& [name, theirs] : reference) {
        SCOPED_TRACE(name);
        const std::vector<const data::ListedPass*>& mine = ours[name];
        EXPECT_EQ(mine.size(), theirs.size()) << "passes of " << name;
        const double step =
            0.002 / list.satellites[mine.empty() ? 0 : mine[0]->satellite].elements.MeanMotion;
        const bool lowOrbit =
            list.satellites[mine.empty() ? 0 : mine[0]->satellite].elements.MeanMotion >= 11;
        // Seconds: the step, and the model's distance from SGP4 at a crossing.
        auto allowed = [&](const data::ListedPass& p, bool atRise) {
            if (lowOrbit || p.track.size() < 2) return step * 86400 + 60;
            const data::TrackPoint& a = atRise ? p.track[0] : p.track[p.track.size() - 2];
            const data::TrackPoint& b = atRise ? p.track[1] : p.track.back();
            const double degreesPerSecond = std::fabs(b.elevation - a.elevation) / ((b.day - a.day) * 86400);
            return step * 86400 + 1.5 / degreesPerSecond;
        };
        double worstAos = 0, worstLos = 0;
        for (const ReferencePass& r : theirs) {
            const auto match = std::find_if(mine.begin(), mine.end(), [&](const data::ListedPass* p) {
                return std::llabs(p->aosUtc - r.aos) < 15 * 60 * kSecond;
            });
            ASSERT_NE(match, mine.end()) << "no pass at " << data::UtcText(r.aos);
            const data::ListedPass& p = **match;
            const double aos = static_cast<double>(p.aosUtc - r.aos) / kSecond;
            EXPECT_EQ(p.upAtStart, r.upAtStart) << data::UtcText(r.aos);
            EXPECT_LT(std::fabs(aos), allowed(p, true)) << data::UtcText(r.aos);
            EXPECT_LT(std::fabs(p.peakElevation - r.peakElevation), 1.5) << data::UtcText(r.aos);
            EXPECT_EQ(p.setBeyondLimit, r.los == 0) << data::UtcText(r.aos);
            worstAos = std::max(worstAos, std::fabs(aos));
            aosMiss.push_back(std::fabs(aos));
            peakMiss.push_back(std::fabs(p.peakElevation - r.peakElevation));
            if (r.los) {
                const double los = static_cast<double>(p.losUtc - r.los) / kSecond;
                EXPECT_LT(std::fabs(los), allowed(p, false)) << data::UtcText(r.aos);
                worstLos = std::max(worstLos, std::fabs(los));
                losMiss.push_back(std::fabs(los));
            }
        }
        figures << "  " << std::left << std::setw(7) << name << std::right << std::setw(3) << theirs.size()
                << " passes, step " << std::fixed << std::setprecision(0) << step * 86400 << " s: AOS worst "
                << worstAos << " s, LOS worst " << worstLos << " s\n";
    }
    EXPECT_EQ(list.passes.size(), 133u);
    EXPECT_LT(Median(aosMiss), 20);
    EXPECT_LT(Median(losMiss), 20);
    std::cout << std::fixed << std::setprecision(1) << aosMiss.size() << " passes: AOS median "
              << Median(aosMiss) << " s, LOS median " << Median(losMiss) << " s, highest elevation worst "
              << std::setprecision(2) << *std::max_element(peakMiss.begin(), peakMiss.end()) << " degrees\n"
              << figures.str() << std::defaultfloat;
}

// The CSV's form: the header, a row per pass in the order of the rises,
// the times as UTC and PC time two hours ahead, the length from the rise
// and the set, and the geostationary satellite up at the start that does
// not set.
TEST_F(DemoPasses, TheCsvHasItsHeaderAndARowPerPassInTimeOrder) {
    const data::PassList list = Make(Hours(24));
    ASSERT_TRUE(list.ok());
    const std::vector<std::string> lines = Lines(data::PassListCsv(list));
    ASSERT_EQ(lines.size(), list.passes.size() + 1);
    EXPECT_EQ(lines[0],
              "satellite,aos_utc,aos_az,max_el,max_utc,max_az,los_utc,los_az,minutes,aos_pc,max_pc,los_pc,"
              "up_at_start,sets_beyond_limit,crosses_range_end,mode,overlaps,followed");
    int64_t previous = 0;
    int beyond = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const std::vector<std::string> f = SplitCsv(lines[k]);
        ASSERT_EQ(f.size(), 18u);
        for (int column : {1, 4, 9, 10}) EXPECT_EQ(f[column].size(), 19u) << column;
        const int64_t aos = ParseUtc(f[1]), peak = ParseUtc(f[4]);
        EXPECT_GE(aos, previous);
        previous = aos;
        EXPECT_GE(aos, ToMicros(kDemoStart));
        EXPECT_LT(aos, ToMicros(kDemoStart) + 24 * 3600 * kSecond);
        EXPECT_EQ(ParseUtc(f[9]) - aos, 2 * 3600 * kSecond);
        EXPECT_EQ(ParseUtc(f[10]) - peak, 2 * 3600 * kSecond);
        EXPECT_GE(std::stod(f[3]), 0);
        if (f[13] == "yes") {
            ++beyond;
            EXPECT_EQ(f[0], "QO-100");
            EXPECT_EQ(f[12], "yes");
            EXPECT_TRUE(f[6].empty() && f[7].empty() && f[8].empty() && f[11].empty());
            continue;
        }
        const int64_t los = ParseUtc(f[6]);
        EXPECT_TRUE(aos <= peak && peak <= los);
        EXPECT_NEAR(std::stod(f[8]), static_cast<double>(los - aos) / (60 * kSecond), 0.051);
        EXPECT_EQ(ParseUtc(f[11]) - los, 2 * 3600 * kSecond);
        const int az = std::stoi(f[2]);
        EXPECT_TRUE(az >= 0 && az <= 360);
    }
    EXPECT_EQ(beyond, 1);
}

// The text for a terminal: the window and the zone above, a line per pass
// under the date of its rise, and the satellites without a pass below.
TEST_F(DemoPasses, TheTextListsEveryPassUnderTheDateOfItsRise) {
    const data::PassList list = Make(Hours(24));
    const std::vector<std::string> lines = Lines(data::PassListText(list));
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(
        lines[0],
        "Passes over Helsinki (60.17°, 24.94°) from 2026-11-25 14:00:00 UTC for 24 h, highest elevation 0° "
        "and up");
    EXPECT_NE(lines[1].find("PC time UTC + 2 h"), std::string::npos);
    std::size_t passLines = 0;
    std::vector<std::string> dates;
    for (const std::string& line : lines) {
        if (line == "2026-11-25" || line == "2026-11-26") dates.push_back(line);
        for (const std::string name :
             {"ISS ", "AO-7 ", "QO-100 ", "FO-29 ", "SO-50 ", "RS-44 ", "AO-91 ", "AO-10 "})
            passLines += line.rfind(name, 0) == 0;
        if (line.rfind("QO-100", 0) == 0) {
            EXPECT_NE(line.find("up at the start; sets beyond 10 days"), std::string::npos);
        }
    }
    const std::size_t ao73 = static_cast<std::size_t>(std::count_if(
        list.passes.begin(), list.passes.end(),
        [&](const data::ListedPass& p) { return list.satellites[p.satellite].name == "AO-73"; }));
    EXPECT_EQ(passLines + ao73, list.passes.size());
    EXPECT_EQ(dates, (std::vector<std::string>{"2026-11-25", "2026-11-26"}));
    EXPECT_EQ(lines.back(), std::to_string(list.passes.size()) + " passes of 9 satellites");
}

// --select, --min-el and --hours take passes out of the day's list and
// change none of those that stay.
TEST_F(DemoPasses, SelectionHeightAndHoursChooseFromTheSamePasses) {
    const data::PassList day = Make(Hours(24));
    struct Case {
        const char* what;
        data::PassesOptions options;
        std::function<bool(const data::PassList&, const data::ListedPass&)> kept;
    };
    data::PassesOptions iss = Hours(24), high = Hours(24), six = Hours(6);
    iss.select = {"iss"};
    high.minElevation = 30;
    const int64_t sixHours = ToMicros(kDemoStart) + 6 * 3600 * kSecond;
    const Case cases[] = {
        {"the ISS", iss,
         [](const data::PassList& l, const data::ListedPass& p) {
             return l.satellites[p.satellite].name == "ISS";
         }},
        {"30 degrees and up", high,
         [](const data::PassList&, const data::ListedPass& p) { return p.peakElevation >= 30; }},
        {"six hours", six,
         [&](const data::PassList&, const data::ListedPass& p) { return p.aosUtc < sixHours; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const data::PassList some = Make(c.options);
        ASSERT_TRUE(some.ok());
        std::vector<std::string> expected, got;
        for (const data::ListedPass& p : day.passes)
            if (c.kept(day, p))
                expected.push_back(day.satellites[p.satellite].name + " " + data::UtcText(p.aosUtc) + " " +
                                   data::UtcText(p.losUtc));
        for (const data::ListedPass& p : some.passes)
            got.push_back(some.satellites[p.satellite].name + " " + data::UtcText(p.aosUtc) + " " +
                          data::UtcText(p.losUtc));
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, expected);
    }
}

// Under --orbit sgp4 the list is SGP4's: the same passes as the built-in
// model's within the seconds the two part by over a day, and a satellite SGP4
// cannot follow (here: no RADAT.TLE) is listed by the built-in model, with a
// warning that says so.
TEST_F(DemoPasses, Sgp4ListsTheSamePassesAndFallsBackWithAWarning) {
    data::PassesOptions builtIn = Hours(24), sgp4 = Hours(24);
    builtIn.orbit = OrbitModel::BuiltIn;
    sgp4.orbit = OrbitModel::Sgp4;
    builtIn.select = sgp4.select = {"ISS", "AO-7"};
    const data::PassList a = Make(builtIn), b = Make(sgp4);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_TRUE(b.warnings.empty());
    ASSERT_EQ(a.passes.size(), b.passes.size());
    ASSERT_FALSE(a.passes.empty());
    bool another = false;
    for (std::size_t i = 0; i < a.passes.size(); ++i) {
        EXPECT_EQ(a.passes[i].satellite, b.passes[i].satellite);
        EXPECT_NEAR(static_cast<double>(a.passes[i].aosUtc - b.passes[i].aosUtc), 0, 30.0 * kSecond) << i;
        EXPECT_NEAR(static_cast<double>(a.passes[i].losUtc - b.passes[i].losUtc), 0, 30.0 * kSecond) << i;
        another |= a.passes[i].aosUtc != b.passes[i].aosUtc || a.passes[i].losUtc != b.passes[i].losUtc;
    }
    EXPECT_TRUE(another) << "the SGP4 list is the built-in model's";

    std::filesystem::remove(std::filesystem::path(s.Dir()) / "RADAT.TLE");
    const data::PassList c = Make(sgp4);
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.warnings.size(), 2u);
    for (const SourceFault& w : c.warnings)
        EXPECT_NE(w.message.find("its passes are the built-in model's"), std::string::npos) << w.message;
    ASSERT_EQ(c.passes.size(), a.passes.size());
    for (std::size_t i = 0; i < a.passes.size(); ++i) {
        EXPECT_EQ(c.passes[i].aosUtc, a.passes[i].aosUtc);
        EXPECT_EQ(c.passes[i].losUtc, a.passes[i].losUtc);
    }
}

TEST_F(DemoPasses, FaultsAreReportedAndNothingIsListed) {
    struct Case {
        const char* what;
        std::function<void(data::PassesOptions&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"no hours", [](data::PassesOptions& o) { o.hours = 0; }, "--hours 0: give 1..720"},
        {"too high", [](data::PassesOptions& o) { o.minElevation = 91; },
         "--min-el 91.0: give 0..90 degrees"},
        {"an empty station slot", [](data::PassesOptions& o) { o.station = 6; },
         "ZAD.DTA: no station in slot 6"},
        {"an unknown satellite", [](data::PassesOptions& o) { o.select = {"AO-99"}; },
         "--select AO-99: no such satellite in RADAT.SAT"},
        {"a pair slot without a pair", [](data::PassesOptions& o) { o.pair = 7; },
         "--pair 7: PARIVAL.DTA holds no complete pair there"},
        {"no such pair record", [](data::PassesOptions& o) { o.pair = 26; }, "--pair 26: give 1..25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::PassesOptions o = Hours(24);
        c.change(o);
        const data::PassList list = Make(o);
        ASSERT_EQ(list.errors.size(), 1u);
        EXPECT_NE(FormatFault(list.errors[0]).find(c.message), std::string::npos)
            << FormatFault(list.errors[0]);
        EXPECT_TRUE(list.passes.empty());
    }
    std::filesystem::remove(s.Dir() / "RADAT.SAT");
    const data::PassList none = Make(Hours(24));
    ASSERT_FALSE(none.ok());
    EXPECT_NE(FormatFault(none.errors[0]).find("RADAT.SAT: cannot be read"), std::string::npos);
}

// Whether a pass's azimuth track goes through a direction: two steps of it
// on either side of it, a quarter turn each way; nothing when a step swings
// so far (over the zenith) that its way cannot be told.
std::optional<bool> TrackCrosses(const data::ListedPass& p, double direction) {
    for (std::size_t k = 1; k < p.track.size(); ++k) {
        if (p.track[k].elevationWhole < 0 || p.track[k - 1].elevationWhole < 0) continue;
        const double a = NormalDegrees(p.track[k - 1].azimuthWhole - direction);
        const double b = NormalDegrees(p.track[k].azimuthWhole - direction);
        const double turn = std::fabs(a - b);
        if (turn > 90 && turn < 270) return std::nullopt;
        if ((a > 270 && b < 90) || (a < 90 && b > 270)) return true;
    }
    return false;
}

// The rotator's range end: the demo's rotator turns from north round to
// north, one calibrated with its low end at 180 degrees from south to south,
// and without a calibration the list cannot tell.
TEST_F(DemoPasses, APassCrossesTheRangeEndWhereItsTrackGoesThroughTheEndsDirection) {
    struct Case {
        const char* what;
        const char* azimuthAtLow;
        double direction;
    };
    for (const Case& c :
         {Case{"north", "azimuth_at_low = 0", 0}, Case{"south", "azimuth_at_low = 180", 180}}) {
        SCOPED_TRACE(c.what);
        WriteDemoFilesWith(s, "azimuth_at_low = 0", c.azimuthAtLow);
        const data::PassList list = Make(Hours(24));
        ASSERT_TRUE(list.calibration.has_value());
        int crossing = 0, told = 0;
        for (const data::ListedPass& p : list.passes) {
            if (p.setBeyondLimit) continue;
            ASSERT_TRUE(p.crossesRangeEnd.has_value());
            const std::optional<bool> expected = TrackCrosses(p, c.direction);
            if (!expected) continue;
            ++told;
            EXPECT_EQ(*p.crossesRangeEnd, *expected) << data::UtcText(p.aosUtc) << " " << p.aosAzimuth << " "
                                                     << p.peakAzimuth << " " << p.losAzimuth;
            crossing += *expected;
        }
        EXPECT_GT(told, 60);
        EXPECT_GT(crossing, 10);
        EXPECT_LT(crossing, told - 10);
    }
    std::filesystem::remove(s.Dir() / "SUUNTINA.DTA");
    const data::PassList none = Make(Hours(24));
    EXPECT_FALSE(none.calibration.has_value());
    for (const data::ListedPass& p : none.passes) EXPECT_FALSE(p.crossesRangeEnd.has_value());
    EXPECT_NE(data::PassListText(none).find("No rotator calibration"), std::string::npos);
}

// FO-29's schedule by time (A from 06:00 to 12:00 UTC on 25 November, D
// to midnight, A again to noon on the 26th): each pass's mode is the
// period running at its highest point, and none after the last one.
TEST_F(DemoPasses, TheModeIsThePeriodRunningAtTheHighestPoint) {
    data::PassesOptions o = Hours(48);
    o.select = {"FO-29"};
    const data::PassList list = Make(o);
    ASSERT_GT(list.passes.size(), 15u);
    const int64_t midnight = ToMicros({2026, 11, 26, 0, 0, 0, 0}),
                  noon = ToMicros({2026, 11, 26, 12, 0, 0, 0});
    std::set<std::string> modes;
    for (const data::ListedPass& p : list.passes) {
        const std::string expected = p.peakUtc < midnight ? "D" : p.peakUtc < noon ? "A" : "";
        EXPECT_EQ(p.mode, expected) << data::UtcText(p.peakUtc);
        modes.insert(p.mode);
    }
    EXPECT_EQ(modes, (std::set<std::string>{"", "A", "D"}));
}

// AO-10's schedule by orbit phase: the mode of its pass is the one the
// tracker itself shows on row 1 when it runs at the pass's highest point.
TEST_F(DemoPasses, ThePhaseModeIsTheOneTheTrackerShowsAtTheHighestPoint) {
    data::PassesOptions o = Hours(24);
    o.select = {"AO-10"};
    const data::PassList list = Make(o);
    ASSERT_FALSE(list.passes.empty());
    const data::ListedPass& p = list.passes.front();
    Session tracker;
    WriteDemoFiles(tracker);
    tracker.PassRate(1);
    AnswerStartUp(tracker, {{3}, 0, FormatDateTime(FromMicros(p.peakUtc + 2 * 3600 * kSecond))});
    tracker.Until("annetaan k/e ?").Key("e");
    Program program;
    int shown = 0;
    RunWatched(tracker, program, [&](const Program& pr, PassEnd end) {
        if (end == PassEnd::Paced && pr.passes.SearchIdle && pr.satellite.state.ElevationWhole >= 0 &&
            ++shown == 3)
            throw StopRun{};
    });
    const std::string row1 = tracker.Row(1);
    EXPECT_EQ(row1.substr(0, 4), "Mode") << row1;
    EXPECT_EQ(row1.substr(35, 2), Cp437ToUtf8(p.mode) + " ") << row1;
    EXPECT_FALSE(p.mode.empty());
}

// Passes of two satellites that share some time are marked on both; the
// geostationary satellite's, up the whole time, on neither.
TEST_F(DemoPasses, OverlappingPassesAreMarkedOnBoth) {
    const data::PassList list = Make(Hours(24));
    int overlaps = 0;
    for (std::size_t i = 0; i < list.passes.size(); ++i)
        for (std::size_t j = 0; j < list.passes.size(); ++j) {
            const data::ListedPass &a = list.passes[i], &b = list.passes[j];
            const bool shared = i != j && a.satellite != b.satellite && !a.setBeyondLimit &&
                                !b.setBeyondLimit && a.aosUtc < b.losUtc && b.aosUtc < a.losUtc;
            EXPECT_EQ(std::count(a.overlaps.begin(), a.overlaps.end(), j), shared ? 1 : 0)
                << data::UtcText(a.aosUtc) << " " << data::UtcText(b.aosUtc);
            overlaps += shared;
        }
    EXPECT_GT(overlaps, 40);
}

}  // namespace
}  // namespace kiertola::testing
