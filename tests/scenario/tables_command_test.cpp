// kiertola-data tables on the demo station: the tables' form, which the
// browser reads, and their agreement with what the tracker computes when its
// clock starts at a table's instants.
#include "data/tables_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/station.h"
#include "core/number_format.h"
#include "data/tool.h"
#include "fixtures.h"
#include "orbit/tle_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "program/startup.h"
#include "program/tracking.h"
#include "session.h"
#include "tables/table_browser.h"

namespace kiertola::testing {
namespace {

const std::filesystem::path kDemoSetup = std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml";
// Given to MakeTables as the current instant, so the results do not depend on the day the tests
// are run.
constexpr LocalDateTime kToday{2026, 11, 25, 0, 0, 0, 0};

data::TablesOptions Options(int days, const std::string& from = "", std::vector<std::string> select = {},
                            int stepSeconds = 60, int station = 1) {
    data::TablesOptions o;
    o.days = days;
    o.from = from;
    o.select = std::move(select);
    o.stepSeconds = stepSeconds;
    o.station = station;
    return o;
}

data::TablesOptions InDir(data::TablesOptions o, const std::filesystem::path& dir) {
    o.dir = dir;
    return o;
}

// gtest builds a fresh fixture for each test, so the station files are written anew and a test may
// overwrite or remove them. If an assertion in SetUp fails, the test body is not run.
struct DemoTables : ::testing::Test {
    Session s;  // for its directory
    void SetUp() override {
        const data::BuildResult built = data::BuildFromSetupFile(kDemoSetup);
        ASSERT_TRUE(built.ok());
        ASSERT_TRUE(data::WriteFileSet(s.Dir(), built.files).ok());
    }
    void WriteTimeDifference(int16_t hours) {
        ConfigurationRecord config = StationFiles::DefaultConfiguration();
        config.TimeDifference = hours;
        const EncodedRecord e = EncodeConfigurationRecord(config);
        s.WriteFile(kConfigurationFile, std::string((*e).begin(), (*e).end()));
    }
    data::TablesResult Make(const data::TablesOptions& o) {
        return data::MakeTables(InDir(o, s.Dir()), kToday);
    }
    // Reads records from 0 until Read no longer gives Ok and takes the first whose name matches
    // exactly. An unknown name is a non-fatal failure, because ASSERT cannot be used in a function
    // that returns a value; the caller goes on with an empty set.
    ElementSet Elements(const std::string& name) const {
        TypedFile file = Files(s.Dir()).OpenTyped("RADAT.SAT", kElementsRecordSize);
        std::array<uint8_t, kElementsRecordSize> bytes{};
        for (std::size_t k = 0; file.Read(k, bytes) == ReadStatus::Ok; ++k)
            if (DecodeElementsRecord(bytes).Name == name)
                return ElementSetFromRecord(DecodeElementsRecord(bytes));
        ADD_FAILURE() << "no " << name;
        return {};
    }
};

struct TableLine {
    int hour = 0, minute = 0, second = 0;
    int az = 0, el = 0;
    long long range = 0;
};

// A line counts as data only if all six numbers are read. Titles, headers, day markers and blank
// lines break off earlier and give nullopt, so a whole file can be passed through line by line. %d
// reads in base 10, so a minute 08 is 8.
std::optional<TableLine> ParseLine(const std::string& line) {
    TableLine t;
    if (std::sscanf(line.c_str(), " %d:%d:%d %d %d %lld", &t.hour, &t.minute, &t.second, &t.az, &t.el,
                    &t.range) != 6)
        return std::nullopt;
    return t;
}

// The demo tracker itself, headless: its start-up answered (Helsinki, no
// test mode, catalogue satellite 1 alone) with its clock started startUp
// seconds before the UTC instant (the demo's PC clock runs 2 h ahead of
// UTC), and stopped after its first pass.
struct LiveRun {
    // Elevation comes before azimuth here, the reverse of TableLine, and LiveTrackerAt fills the
    // struct by position.
    int el = 0, az = 0;  // as the status lines show them
    double range = 0;
    double startDay = 0;  // the instant its start-time set-up read
};
LiveRun LiveTrackerAt(const LocalDateTime& utc, int64_t startUp, std::optional<OrbitModel> orbit = {}) {
    static const data::BuildResult demo = data::BuildFromSetupFile(kDemoSetup);
    Session s;
    if (orbit) s.Orbit(*orbit);
    for (const auto& [name, bytes] : demo.files) s.WriteFile(name, bytes);
    // For 10:00:00 UTC and a startUp of 5 the PC clock is set to 11:59:55: two hours ahead, less
    // the 5 seconds that pass before the start time is read.
    s.Clock(FormatDateTime(FromMicros(ToMicros(utc) + (2 * 3600 - startUp) * int64_t{1000000})));
    // The answers follow the order of the start-up's questions, so a question added, dropped or
    // moved there has to be followed here.
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ").Key("e").Until("PC-ohjaus").Key("Space");
    s.Until("Ei antennien ohjausta <F2>").Key("F2");
    s.Until("vuorottelu seurannassa k/e ? ").Key("e").Until("Valitaan satelliitti").Type("1").Key("Enter");
    // One pass is enough to fill the status lines. The bound then ends the run, which is why
    // kExitBoundReached and not 0 is expected.
    s.MaxPasses(1);
    Program program;
    EXPECT_EQ(s.RunWith([&](Platform& p) {
        StartUp(program, p, {});
        RunTracking(program, p);
    }),
              kExitBoundReached)
        << s.Dump();
    // Elevation and azimuth are cut from columns 6..8 and 13..15, so they are the whole degrees on
    // the screen. The range comes from the satellite state with its fraction, and the caller
    // rounds it.
    const std::string row3 = s.Row(3);
    return {std::stoi(row3.substr(5, 3)), std::stoi(row3.substr(12, 3)), program.satellite.state.Range,
            program.satellite.time.StartDay};
}

TEST_F(DemoTables, EveryTableHasItsHeaderAndADayMarkerPerDayInLinesTheBrowserReads) {
    const data::TablesResult made = Make(Options(2, "2026-11-26"));  // after every epoch
    ASSERT_TRUE(made.ok());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : made.files) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"AO-10.LOC", "AO-7.LOC", "AO-73.LOC", "AO-91.LOC", "FO-29.LOC",
                                               "ISS.LOC", "QO-100.LOC", "RS-44.LOC", "SO-50.LOC"}));
    for (const auto& [name, bytes] : made.files) {
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
        for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            ASSERT_EQ(bytes[i - 1], '\r') << name << " byte " << i;
        const std::vector<std::string> lines = SplitTextLines(bytes);
        int headers = 0;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), kTableLineLength) << name << ": " << line;
            headers += IsHeaderLine(line);
        }
        EXPECT_EQ(headers, 1) << name;
        const TableText first = ReadTableText(lines, {26, 11});
        const TableText second = ReadTableText(lines, {27, 11});
        EXPECT_EQ(first.header, cp437(" UTC         Az    El   Etäisyys km").str()) << name;
        EXPECT_GT(first.markerLine, 0) << name;
        EXPECT_GT(second.markerLine, first.markerLine) << name;
        EXPECT_EQ(ReadTableText(lines, {28, 11}).markerLine, 0) << name;
    }
    // A geostationary satellite never sets: one line per minute.
    EXPECT_EQ(SplitTextLines(made.files.at("QO-100.LOC")).size(), 2u + 2 * (1 + 1 + 1440));
}

TEST_F(DemoTables, APassAgreesWithTheTrackerAtItsInstants) {
    // The same satellite named twice, once in small letters, gives a single file.
    const data::TablesResult made = Make(Options(1, "2026-11-25", {"iss", "ISS"}));
    ASSERT_TRUE(made.ok());
    ASSERT_EQ(made.files.size(), 1u);
    const std::vector<std::string> lines = SplitTextLines(made.files.at("ISS.LOC"));
    const ElementSet iss = Elements("ISS");

    // The first pass: the lines after the first blank line, up to the next one.
    std::vector<TableLine> pass;
    // Index 3 follows the title, the header and the day marker. The blank line before the pass is
    // stepped over because pass is still empty; the next blank ends it.
    for (std::size_t k = 3; k < lines.size() && pass.size() < 30; ++k) {
        if (lines[k].empty() && !pass.empty()) break;
        if (const auto t = ParseLine(lines[k])) pass.push_back(*t);
    }
    ASSERT_GE(pass.size(), 5u);
    // The lines give a time without a date, so 25.11.2026 is supplied here.
    auto at = [](const TableLine& t, int minutes = 0) {
        return FromMicros(ToMicros({2026, 11, 25, t.hour, t.minute, t.second, 0}) + minutes * 60000000LL);
    };
    // The start-up's pauses before the start time is read, in whole seconds.
    const double first = data::TrackerDayAt(iss, at(pass[0]));
    // A run with startUp 0 shows how long the start-up takes: the days by which its StartDay lies
    // after the table's instant, times 86400, are seconds. The later runs start their clocks that
    // much earlier and so land on the instant itself.
    const auto startUp = static_cast<int64_t>((LiveTrackerAt(at(pass[0]), 0).startDay - first) * 86400);
    ASSERT_GT(startUp, 0);
    int highest = 0;
    for (const TableLine& t : pass) {
        const LiveRun live = LiveTrackerAt(at(t), startUp);
        // The angles can be compared only if both sides were computed for the same instant, so the
        // two days must be exactly equal before the checks below mean anything.
        ASSERT_EQ(live.startDay, data::TrackerDayAt(iss, at(t))) << t.hour << ":" << t.minute;
        EXPECT_EQ(live.el, t.el) << t.hour << ":" << t.minute;
        EXPECT_EQ(live.az, t.az) << t.hour << ":" << t.minute;
        // Adding 0.5 before rounding takes a fraction up to the next kilometre: 1234.2 becomes
        // 1234.7 and then 1235, where plain rounding would give 1234.
        EXPECT_EQ(RoundHalfAway(live.range + 0.5), t.range) << t.hour << ":" << t.minute;
        highest = std::max(highest, t.el);
    }
    EXPECT_GT(highest, 0);
    // The minutes on either side of the pass are below the horizon.
    EXPECT_LT(LiveTrackerAt(at(pass.front(), -1), startUp).el, 0);
    EXPECT_LT(LiveTrackerAt(at(pass.back(), 1), startUp).el, 0);
}

// --orbit sgp4 (or the directory's RATAMALL.TXT) makes the tables by SGP4,
// line for line what the tracker shows under SGP4; a satellite without
// lines in RADAT.TLE gets the built-in model's table and a warning.
TEST_F(DemoTables, UnderSgp4ALineIsWhatTheTrackerShowsUnderSgp4) {
    data::TablesOptions o = Options(1, "2026-11-25", {"ISS"});
    const data::TablesResult builtIn = Make(o);
    o.orbit = OrbitModel::Sgp4;
    const data::TablesResult sgp4 = Make(o);
    ASSERT_TRUE(builtIn.ok() && sgp4.ok());
    EXPECT_TRUE(sgp4.warnings.empty());
    const std::string& table = sgp4.files.at("ISS.LOC");
    EXPECT_NE(table, builtIn.files.at("ISS.LOC"));  // the ranges, by some km
    std::vector<TableLine> lines;
    for (const std::string& line : SplitTextLines(table))
        if (const auto t = ParseLine(line)) lines.push_back(*t);
    ASSERT_GE(lines.size(), 10u);
    const ElementSet iss = Elements("ISS");
    // Three lines stand for the table, since each needs two whole tracker runs: one to measure the
    // start-up at that instant and one under SGP4.
    for (const TableLine& t : {lines.front(), lines[lines.size() / 2], lines.back()}) {
        const LocalDateTime utc{2026, 11, 25, t.hour, t.minute, t.second, 0};
        const auto startUp = static_cast<int64_t>(
            std::lround((LiveTrackerAt(utc, 0).startDay - data::TrackerDayAt(iss, utc)) * 86400));
        const LiveRun live = LiveTrackerAt(utc, startUp, OrbitModel::Sgp4);
        ASSERT_EQ(live.startDay, data::TrackerDayAt(iss, utc)) << t.hour << ":" << t.minute;
        EXPECT_EQ(live.el, t.el) << t.hour << ":" << t.minute;
        EXPECT_EQ(live.az, t.az) << t.hour << ":" << t.minute;
        EXPECT_EQ(RoundHalfAway(live.range + 0.5), t.range) << t.hour << ":" << t.minute;
    }

    // The station's own choice gives the same tables; --orbit builtin overrides it.
    s.WriteFile("RATAMALL.TXT", "sgp4\r\n");
    // These options name no orbit model, so RATAMALL.TXT decides. The file stays in place for the
    // rest of the test.
    EXPECT_EQ(Make(Options(1, "2026-11-25", {"ISS"})).files, sgp4.files);
    o.orbit = OrbitModel::BuiltIn;
    EXPECT_EQ(Make(o).files, builtIn.files);

    // Without the ISS's lines: its table is the built-in model's, and a warning says why.
    std::vector<TleFileEntry> entries = TleFileEntries(SplitTextLines(s.ReadFile("RADAT.TLE")));
    // Slot 0 is the ISS's. RATAMALL.TXT still asks for SGP4, so the built-in model's table below
    // comes from the lack of lines and not from a choice.
    entries[0] = {};
    s.WriteFile("RADAT.TLE", TleFileText(entries));
    const data::TablesResult without = Make(Options(1, "2026-11-25", {"ISS"}));
    ASSERT_TRUE(without.ok());
    EXPECT_EQ(without.files, builtIn.files);
    ASSERT_EQ(without.warnings.size(), 1u);
    EXPECT_EQ(FormatFault(without.warnings[0]),
              "ISS: RADAT.TLE holds no lines for its slot: its table is the built-in model's");
}

// 20.11. and 21.11. lie before the elements' epoch. Both days keep their markers but get neither
// data nor a blank line, which makes four lines in all.
TEST_F(DemoTables, DaysBeforeTheEpochHaveNoLines) {
    const data::TablesResult made = Make(Options(2, "2026-11-20", {"ISS"}));
    ASSERT_TRUE(made.ok());
    const std::vector<std::string> lines = SplitTextLines(made.files.at("ISS.LOC"));
    ASSERT_EQ(lines.size(), 4u);  // title, header, two markers
    EXPECT_TRUE(IsDayMarker(lines[2], {20, 11}));
    EXPECT_TRUE(IsDayMarker(lines[3], {21, 11}));
}

TEST_F(DemoTables, DayMarkersStandAtTheMidnightsOfThePcClock) {
    // The browser opens a table at the marker of the PC's date, whose clock
    // runs the configured hours ahead of UTC: a day of the table runs from
    // its local midnight, in UTC times. QO-100 never sets: a line a minute.
    struct Case {
        int16_t timeDifference;
        const char* first;  // the day's first line, UTC
        const char* last;   // the day before's last line
        const char* zone;
    };
    const Case cases[] = {
        {2, " 22:00:00", " 21:59:00", "UTC+2"},
        {-5, " 05:00:00", " 04:59:00", "UTC-5"},
        {0, " 00:00:00", " 23:59:00", "UTC+0"},
    };
    // With +2 the local midnight that starts 27.11. is 22:00 UTC on 26.11.; with -5 it is 05:00
    // UTC on 27.11. The line a minute earlier closes the day before.
    for (const Case& c : cases) {
        WriteTimeDifference(c.timeDifference);
        const data::TablesResult made = Make(Options(2, "2026-11-26", {"QO-100"}));
        ASSERT_TRUE(made.ok()) << c.zone;
        const std::vector<std::string> lines = SplitTextLines(made.files.at("QO-100.LOC"));
        // markerLine counts from 1, so the marker is at index second - 1. Around it stand the last
        // line of the day before at second - 2, the blank at second and the new day's first line
        // at second + 1.
        const int second = ReadTableText(lines, {27, 11}).markerLine;
        ASSERT_GT(second, 4) << c.zone;
        const std::string& marker = lines[static_cast<std::size_t>(second - 1)];
        EXPECT_NE(marker.find(c.zone), std::string::npos) << marker;
        EXPECT_EQ(lines[static_cast<std::size_t>(second - 2)].substr(0, 9), c.last) << c.zone;
        EXPECT_EQ(lines[static_cast<std::size_t>(second + 1)].substr(0, 9), c.first)
            << c.zone;                                        // after the blank
        EXPECT_EQ(lines[4].substr(0, 9), c.first) << c.zone;  // the first day likewise
    }
    // Without --from the first day is the PC's today: 26.11 at 22:30 UTC on 25.11.
    WriteTimeDifference(2);
    // 22:30 UTC plus two hours is 00:30 on 26.11., so the date has changed on the PC clock though
    // not yet in UTC.
    const data::TablesResult today =
        data::MakeTables(InDir(Options(1, "", {"QO-100"}), s.Dir()), {2026, 11, 25, 22, 30, 0, 0});
    ASSERT_TRUE(today.ok());
    EXPECT_GT(ReadTableText(SplitTextLines(today.files.at("QO-100.LOC")), {26, 11}).markerLine, 0);
}

TEST_F(DemoTables, ATableTheBrowserCouldNotReadIsRefused) {
    // QO-100 is always up: 30 days of a line a minute are some 1.6 MB.
    struct Case {
        const char* what;
        data::TablesOptions options;
        const char* error;  // "" when the tables are made
    };
    // At about 37 bytes a line, 19 days are 27360 lines and fit in 1048576 bytes, while 20 days
    // are 28800 lines and do not. A step of 120 s brings 30 days down to 21600 lines, which fit.
    const Case cases[] = {
        {"30 days", Options(30, "2026-11-26", {"ISS", "QO-100"}),
         "QO-100: 30 days at a line every 60 s make a table above 1 MiB, the most the F9 browser reads; "
         "19 days fit (--days 19), or give a longer --step or leave QO-100 out with --select"},
        {"not one day at a line a second", Options(1, "2026-11-26", {"QO-100"}, 1),
         "QO-100: a day at a line every 1 s makes a table above 1 MiB, the most the F9 browser reads; "
         "give a longer --step or leave QO-100 out with --select"},
        {"a year at a line a second: found at once", Options(366, "2026-11-26", {"QO-100"}, 1),
         "QO-100: 366 days at a line every 1 s"},
        {"30 days at 120 s", Options(30, "2026-11-26", {"QO-100"}, 120), ""},
        {"the ISS alone for 30 days", Options(30, "2026-11-26", {"ISS"}), ""},
    };
    for (const Case& c : cases) {
        const data::TablesResult made = Make(c.options);
        if (*c.error == 0) {
            ASSERT_TRUE(made.ok()) << c.what << ": " << FormatFault(made.errors[0]);
            for (const auto& [name, bytes] : made.files) EXPECT_LE(bytes.size(), kTableFileLimit) << c.what;
            continue;
        }
        ASSERT_EQ(made.errors.size(), 1u) << c.what;
        // Compares as many characters as the expected text has, so a case may give just the start
        // of a message, as the 366-day one does.
        EXPECT_EQ(FormatFault(made.errors[0]).substr(0, std::string(c.error).size()), c.error) << c.what;
        // One table that is too large refuses the whole call: in the first case the ISS's table
        // alone would fit, yet it is not returned either.
        EXPECT_TRUE(made.files.empty()) << c.what;
    }
}

TEST_F(DemoTables, TheLargestTableThatIsMadeIsOneTheBrowserReads) {
    const data::TablesResult made = Make(Options(19, "2026-11-26", {"QO-100"}));
    ASSERT_TRUE(made.ok());
    const std::string& bytes = made.files.at("QO-100.LOC");
    // One more day adds 1440 lines, some 53000 bytes at 37 bytes a line, so a table this close to
    // the limit has no room for it.
    EXPECT_GT(bytes.size(), kTableFileLimit - 60000);  // a day more would not fit
    s.WriteFile("QO-100.LOC", bytes);
    // The browser is given 5.12. as its day. The table runs from 26.11. to 14.12., so that marker
    // lies well inside it, and the wait is met only if the file was read and opened there.
    s.Until("Anna luettavan tiedoston No tai 0").Type("1").Key("Enter");
    s.Until("* 5.12.2026").Key("Esc").Until("Uusi lukeminen k/e ? ").Key("E");
    EXPECT_EQ(s.RunWith([](Platform& p) { BrowseTables(p, {5, 12}); }), 0) << s.Dump();
}

TEST_F(DemoTables, FaultsAreReportedAndNothingIsMade) {
    struct Case {
        const char* what;
        data::TablesOptions options;
        const char* error;
    };
    // The first three values are out of range, slot 6 is in range but empty, and 2026-02-30 has
    // the right form without being a day. In the last case the ISS exists, yet one unknown name
    // stops the whole call.
    const Case cases[] = {
        {"no days", Options(0), "--days 0: give 1..366"},
        {"a step of 0", Options(1, "", {}, 0), "--step 0: give 1..3600 seconds"},
        {"station slot 7", Options(1, "", {}, 60, 7), "--station 7: give 1..6"},
        {"an empty station slot", Options(1, "", {}, 60, 6), "ZAD.DTA: no station in slot 6"},
        {"not a date", Options(1, "2026-02-30"), "--from 2026-02-30: not a date YYYY-MM-DD"},
        {"an unknown satellite", Options(1, "", {"ISS", "AO-99"}), "--select AO-99: no such satellite"},
    };
    for (const Case& c : cases) {
        const data::TablesResult made = Make(c.options);
        ASSERT_EQ(made.errors.size(), 1u) << c.what;
        EXPECT_NE(FormatFault(made.errors[0]).find(c.error), std::string::npos)
            << c.what << ": " << FormatFault(made.errors[0]);
        EXPECT_TRUE(made.files.empty()) << c.what;
    }
    // The configuration's time difference places the days.
    std::filesystem::remove(s.Dir() / kConfigurationFile);
    // Stands last because the directory has lost its configuration by now. No default time
    // difference is put in its place: the missing file is an error.
    const data::TablesResult made = Make(Options(1));
    ASSERT_EQ(made.errors.size(), 1u);
    EXPECT_NE(FormatFault(made.errors[0]).find("ASETUS.DTA: cannot be read"), std::string::npos)
        << FormatFault(made.errors[0]);
}

TEST(TablesCommand, UnusableElementsAreSkippedWithAWarning) {
    Session s;
    StationFiles station;
    // Slots 0 and 4 are filled and the others stay default records. The single warning below is
    // BROKEN's, so an empty slot is passed over without one.
    std::vector<ElementsRecord> slots(kElementsSlots);
    slots[0] = StationFiles::Satellite("ISS", 15.5);
    slots[4] = StationFiles::Satellite("BROKEN", 15.5, 1.5);
    station.elements = slots;
    station.WriteTo(s);
    const data::TablesResult made = data::MakeTables(InDir(Options(1, "2026-11-25"), s.Dir()), kToday);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.files.count("ISS.LOC"), 1u);
    EXPECT_EQ(made.files.count("BROKEN.LOC"), 0u);
    ASSERT_EQ(made.warnings.size(), 1u);
    EXPECT_EQ(FormatFault(made.warnings[0]), "BROKEN: its elements cannot be used; no table");
}

TEST(TablesCommand, FileNamesAreDosNamesOfTheSatellite) {
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        const char* file;
    };
    // Letters are raised, and blanks, brackets, & and the like dropped, before the cut to eight:
    // "RS-44 & BREEZE" gives RS-44BREEZE and then RS-44BRE. A name with nothing left becomes SAT.
    // Taken names are matched without regard to case, and the number counts up until one is free;
    // the stem is shortened to make room, so ABCDEFGH becomes ABCDEF~1, again eight characters.
    const Case cases[] = {
        {"ISS", {}, "ISS.LOC"},
        {"iss (zarya)", {}, "ISSZARYA.LOC"},
        {"RS-44 & BREEZE", {}, "RS-44BRE.LOC"},
        {"SO_50", {}, "SO_50.LOC"},
        {"* ?", {}, "SAT.LOC"},
        {"ISS", {"iss.loc"}, "ISS~1.LOC"},
        {"ISS", {"ISS.LOC", "ISS~1.LOC"}, "ISS~2.LOC"},
        {"ABCDEFGHIJ", {"ABCDEFGH.LOC"}, "ABCDEF~1.LOC"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::TableFileName(c.name, c.taken), c.file) << c.name;
}

}  // namespace
}  // namespace kiertola::testing
