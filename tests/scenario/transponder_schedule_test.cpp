// The transponder mode schedule on the screen: the summary of the satellite
// set-up and the top row during a pass, from LIIKENNE.DTA files made with the
// record layout the tracker reads.
#include "orbit/transponder_schedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "session.h"

namespace kiertola::testing {
namespace {

struct Mode {
    std::string name;
    int start = 0, end = 0;
};

struct Period {
    double start = 0, end = 0;
    std::string mark;
};

ScheduleRecord PhaseRecord(const std::string& name, const std::vector<Mode>& modes) {
    ScheduleRecord r;
    r.SatelliteName = name;
    r.Kind = "phase";
    r.PhaseCount = static_cast<int16_t>(modes.size());
    for (std::size_t i = 0; i < modes.size(); ++i) {
        r.PhaseName[i] = modes[i].name;
        r.PhaseStart[i] = static_cast<int16_t>(modes[i].start);
        r.PhaseEnd[i] = static_cast<int16_t>(modes[i].end);
    }
    return r;
}

ScheduleRecord TimeRecord(const std::string& name, const std::vector<Period>& periods) {
    ScheduleRecord r;
    r.SatelliteName = name;
    r.Kind = "time";
    r.PeriodCount = static_cast<int16_t>(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i) {
        r.PeriodStart[i] = periods[i].start;
        r.PeriodEnd[i] = periods[i].end;
        r.PeriodMark[i] = periods[i].mark;
    }
    return r;
}

std::string FileBytes(const std::vector<ScheduleRecord>& records) {
    std::string bytes;
    for (const ScheduleRecord& r : records) {
        const EncodedRecord e = EncodeScheduleRecord(r);
        EXPECT_TRUE(e.ok()) << e.fault().message;
        bytes.append((*e).begin(), (*e).end());
    }
    return bytes;
}

// The set-up's message rows are the top three rows.
const MessageRows kSetUpRows = [] {
    MessageRows rows;
    rows.Set(1, 2, 3);
    return rows;
}();

TimeBase TimeAt(double currentDay, double epochYearOffset = 0, int utcYear = 25) {
    TimeBase t;
    t.CurrentDay = currentDay;
    t.EpochYearOffset = epochYearOffset;
    t.Utc.Year = utcYear;
    return t;
}

// The top row as a pass shows it: row 1 cleared, the label, the current mode.
std::string TopRow(const ModeSchedule& schedule, double orbitPhase, const TimeBase& time = {}) {
    Session s;
    s.RunWith([&](Platform& p) {
        ClearMessageRow(p.screen, 1);
        ShowScheduleLabels(p.screen, schedule);
        ShowCurrentMode(p.screen, schedule, orbitPhase, time);
    });
    return s.RowTrimmed(1);
}

// The three summary rows.
std::vector<std::string> Summary(const ModeSchedule& schedule, bool leapYear = false) {
    Session s;
    s.RunWith([&](Platform& p) { WriteScheduleSummary(p.screen, schedule, kSetUpRows, leapYear); });
    return {s.RowTrimmed(1), s.RowTrimmed(2), s.RowTrimmed(3)};
}

// Row 1 with the label at column 1, "Mode " at 31 and the entry at 36.
std::string PhaseRow(const std::string& range, const std::string& entry) {
    std::string row = "Modealue  " + range;
    row.resize(30, ' ');
    row += "Mode ";
    if (entry.empty()) {
        while (row.back() == ' ') row.pop_back();
        return row;
    }
    return row + entry;
}

// LoadModeSchedule in a working directory, with a line under the message rows.
struct ScheduleLoader {
    Session s;
    ModeSchedule Load(const std::string& name, bool mapShown = true) {
        ModeSchedule schedule;
        s.RunWith([&](Platform& p) {
            p.screen.GotoXY(1, 10);
            p.screen.Write("below the message rows");
            schedule = LoadModeSchedule(p, name, kSetUpRows, mapShown, false);
        });
        return schedule;
    }
};

TEST(ModeSchedule, PhaseEntriesSummaryAndTopRow) {
    const ModeSchedule s =
        ScheduleFromRecord(PhaseRecord("AO-10", {{"B", 0, 100}, {"L", 101, 130}, {"B", 131, 255}}));
    EXPECT_EQ(s.PhaseRangeText, "  0-255");
    EXPECT_EQ(Summary(s), (std::vector<std::string>{"Moderajat:", "B:  0-100  L:101-130  B:131-255",
                                                    "Modet vaihealueella:   0-255"}));
    EXPECT_EQ(TopRow(s, 120), PhaseRow("  0-255", "L  101-130"));
    EXPECT_EQ(TopRow(s, 50), PhaseRow("  0-255", "B    0-100"));  // "B" takes two places
    EXPECT_EQ(TopRow(s, 200), PhaseRow("  0-255", "B  131-255"));
    // The last 1/512 of a revolution rounds to phase 256: it is phase 0.
    EXPECT_EQ(TopRow(s, 256), PhaseRow("  0-255", "B    0-100"));
}

TEST(ModeSchedule, AnEntryThroughPerigee) {
    const ModeSchedule s = ScheduleFromRecord(PhaseRecord("AO-13", {{"B", 240, 30}}));
    EXPECT_EQ(s.PhaseRangeText, "240-PERIGEE- 30");
    EXPECT_EQ(Summary(s),
              (std::vector<std::string>{"Moderajat:", "B:240-30", "Modet vaihealueella: 240-PERIGEE- 30"}));
    for (double phase : {250.0, 10.0, 0.0, 30.0, 256.0})
        EXPECT_EQ(TopRow(s, phase), PhaseRow("240-PERIGEE- 30", "B  240- 30")) << phase;
    // At 31 no entry holds the phase: 18 spaces from column 35 leave the labels alone.
    EXPECT_EQ(TopRow(s, 31), PhaseRow("240-PERIGEE- 30", ""));

    // A later entry ending below the first one's start also wraps the range.
    const ModeSchedule later = ScheduleFromRecord(PhaseRecord("AO-40", {{"B", 100, 200}, {"S", 210, 50}}));
    EXPECT_EQ(later.PhaseRangeText, "100-PERIGEE- 50");
}

TEST(ModeSchedule, AnEntryStartingAtZeroIsNotListedButCounts) {
    const ModeSchedule s = ScheduleFromRecord(PhaseRecord("AO-10", {{"B", 50, 100}, {"L", 0, 20}}));
    EXPECT_EQ(Summary(s),
              (std::vector<std::string>{"Moderajat:", "B: 50-100", "Modet vaihealueella:  50-100"}));
    EXPECT_EQ(TopRow(s, 10), PhaseRow(" 50-100", "L    0- 20"));
}

TEST(ModeSchedule, TimeScheduleShowsTheRunningPeriod) {
    // Days of a common year: 330 is 26 November.
    const ModeSchedule s = ScheduleFromRecord(
        TimeRecord("FO-29", {{330.25, 330.5, "A"}, {330.5, 331.0, "D"}, {331.0, 331.5, "A"}}));
    EXPECT_EQ(Summary(s)[0], " 3 toimintajaksoa aikarajoissa: 26.11.  UTC 0600 - 27.11.  UTC 1200");
    const std::string second = "Transp. aikarajat 26.11. UTC 1200D27.11. UTC 0000";
    EXPECT_EQ(TopRow(s, 0, TimeAt(330.75)), second);
    // Elements of the year before: CurrentDay counts on from that year's 366 days.
    EXPECT_EQ(TopRow(s, 0, TimeAt(366 + 330.75, 366)), second);
    EXPECT_EQ(TopRow(s, 0, TimeAt(330.5)), "Transp. aikarajat 26.11. UTC 0600A26.11. UTC 1200");  // the first
    EXPECT_EQ(TopRow(s, 0, TimeAt(332)), "Transp. aikarajat");  // none: 32 spaces at 19
}

TEST(ModeSchedule, APeriodWithoutAMarkLeavesNothingOfTheMarkedOneBefore) {
    // Two periods one after the other, the second without a mark: its end
    // date follows its start directly, and nothing of the first stays after it.
    const ModeSchedule s =
        ScheduleFromRecord(TimeRecord("FO-29", {{330.25, 330.5, "A"}, {330.5, 331.0, ""}}));
    Session session;
    session.RunWith([&](Platform& p) {
        ClearMessageRow(p.screen, 1);
        ShowScheduleLabels(p.screen, s);
        ShowCurrentMode(p.screen, s, 0, TimeAt(330.4));
        ShowCurrentMode(p.screen, s, 0, TimeAt(330.75));
    });
    EXPECT_EQ(session.RowTrimmed(1), "Transp. aikarajat 26.11. UTC 120027.11. UTC 0000");
}

TEST(ModeSchedule, LeapYearDaysAreShownAndComparedAlike) {
    // Day numbers count the year's own days: in 2024 day 60 is 29 February, 61 is 1 March.
    const ModeSchedule s = ScheduleFromRecord(TimeRecord("FO-29", {{60.25, 60.5, "x"}, {61.5, 62.0, "y"}}));
    EXPECT_EQ(Summary(s, true)[0], " 2 toimintajaksoa aikarajoissa: 29. 2.  UTC 0600 -  2. 3.  UTC 0000");
    EXPECT_EQ(Summary(s, false)[0], " 2 toimintajaksoa aikarajoissa:  1. 3.  UTC 0600 -  3. 3.  UTC 0000");

    // The tracker's clock on 1 March 2024 at 13:00 UTC, elements of 2024.
    ElementSet elements;
    elements.EpochYear = 24;
    elements.EpochYearDays = 366;
    elements.EpochYearFull = 2024;
    TimeBase time;
    ReadClockAt(time, {2024, 3, 1, 15, 0, 0, 0}, {2, 0}, elements, 0, false);
    time.CurrentDay = time.EpochYearOffset + time.Utc.DayOfYear + time.UtcHours / 24;
    EXPECT_DOUBLE_EQ(time.CurrentDay, 61 + 13.0 / 24);
    EXPECT_EQ(TopRow(s, 0, time), "Transp. aikarajat  1. 3. UTC 1200y 2. 3. UTC 0000");

    // The leap day's limits, to the minute: 1 March begins at day 61.0.
    struct Case {
        double day;
        bool leap;
        int dayOfMonth, month;
        const char* time;
    };
    const Case limits[] = {
        {59.75, true, 28, 2, "1800"}, {60.0, true, 29, 2, "0000"}, {60.75, true, 29, 2, "1800"},
        {61.0, true, 1, 3, "0000"},   {61.5, true, 1, 3, "1200"},  {60.0, false, 1, 3, "0000"},
        {61.0, false, 2, 3, "0000"},
    };
    for (const Case& c : limits) {
        const CalendarTime t = PeriodCalendar(c.day, c.leap);
        EXPECT_EQ(t.Day, c.dayOfMonth) << c.day << (c.leap ? " leap" : "");
        EXPECT_EQ(t.Month, c.month) << c.day << (c.leap ? " leap" : "");
        EXPECT_EQ(t.Text, c.time) << c.day << (c.leap ? " leap" : "");
    }
    const ModeSchedule fromMarch =
        ScheduleFromRecord(TimeRecord("FO-29", {{60.75, 61.0, "x"}, {61.0, 61.25, "y"}}));
    EXPECT_EQ(Summary(fromMarch, true)[0],
              " 2 toimintajaksoa aikarajoissa: 29. 2.  UTC 1800 -  1. 3.  UTC 0600");
    EXPECT_EQ(TopRow(fromMarch, 0, TimeAt(60.9, 0, 24)), "Transp. aikarajat 29. 2. UTC 1800x 1. 3. UTC 0000");

    EXPECT_TRUE(ScheduleLeapYearAt({2024, 3, 1, 1, 30, 0, 0}, 2));  // UTC 29 February
    EXPECT_TRUE(ScheduleLeapYearAt({2025, 1, 1, 1, 0, 0, 0}, 2));   // UTC still 2024
    EXPECT_FALSE(ScheduleLeapYearAt({2025, 1, 1, 3, 0, 0, 0}, 2));
}

TEST(ModeSchedule, CountsAreHeldToTheRecordAndOtherKindsAreTime) {
    ScheduleRecord six =
        PhaseRecord("A", {{"1", 1, 1}, {"2", 2, 2}, {"3", 3, 3}, {"4", 4, 4}, {"5", 5, 5}, {"6", 6, 6}});
    six.PhaseCount = 9;
    EXPECT_EQ(ScheduleFromRecord(six).PhaseCount, 6);
    EXPECT_EQ(TopRow(ScheduleFromRecord(six), 6), PhaseRow("  1-  6", "6    6-  6"));

    ScheduleRecord many = TimeRecord("B", {});
    many.PeriodCount = 31;
    for (int i = 0; i < kPeriodEntries; ++i) many.PeriodStart[i] = many.PeriodEnd[i] = 400;
    many.PeriodStart[29] = 100;
    many.PeriodEnd[29] = 101;
    const ModeSchedule thirty = ScheduleFromRecord(many);
    EXPECT_EQ(thirty.PeriodCount, 30);
    EXPECT_EQ(TopRow(thirty, 0, TimeAt(100.5)),
              "Transp. aikarajat 10. 4. UTC 000011. 4. UTC 0000");  // no mark: nothing between

    ScheduleRecord other = TimeRecord("C", {{100, 101, "*"}});
    other.Kind = "PHASE";
    EXPECT_EQ(ScheduleFromRecord(other).ScheduleKind, ScheduleType::Time);

    for (int count : {0, -3}) {
        ScheduleRecord none = PhaseRecord("D", {{"B", 10, 20}});
        none.PhaseCount = static_cast<int16_t>(count);
        EXPECT_EQ(ScheduleFromRecord(none).ScheduleKind, ScheduleType::None) << count;
        ScheduleRecord noPeriods = TimeRecord("E", {{100, 101, "*"}});
        noPeriods.PeriodCount = static_cast<int16_t>(count);
        EXPECT_EQ(ScheduleFromRecord(noPeriods).ScheduleKind, ScheduleType::None) << count;
    }
}

TEST(ModeSchedule, TheLaterOfTwoRecordsOfANameInAShortFile) {
    ScheduleLoader loader;
    Session& s = loader.s;
    // Five whole records and half of a sixth: the half one is no record.
    std::string bytes =
        FileBytes({PhaseRecord("AO-10", {{"B", 0, 255}}), PhaseRecord("FO-29", {{"J", 0, 255}}),
                   PhaseRecord("AO-10", {{"L", 0, 255}}), PhaseRecord("ao-10", {{"S", 0, 255}}),
                   TimeRecord("RS-44", {{1, 2, "-"}})});
    const std::string half = FileBytes({PhaseRecord("AO-10", {{"X", 0, 255}})});
    s.WriteFile(kTransponderFile, bytes + half.substr(0, kScheduleRecordSize / 2));
    const ModeSchedule schedule = loader.Load("AO-10");
    ASSERT_EQ(schedule.ScheduleKind, ScheduleType::Phase);
    EXPECT_EQ(schedule.PhaseName[0], "L");
    // The summary stood 3 s and its rows are cleared; the map's rows are not.
    EXPECT_EQ(s.ElapsedMicros(), 3000000);
    for (int row : {1, 2, 3}) EXPECT_EQ(s.RowTrimmed(row), "") << row;
    EXPECT_EQ(s.RowTrimmed(10), "below the message rows");
}

TEST(ModeSchedule, BeforeTheMapTheSummaryClearsTheScreen) {
    ScheduleLoader loader;
    loader.s.WriteFile(kTransponderFile, FileBytes({TimeRecord("FO-29", {{100, 101, "*"}})}));
    EXPECT_EQ(loader.Load("FO-29", false).ScheduleKind, ScheduleType::Time);
    EXPECT_EQ(loader.s.RowTrimmed(10), "");
}

TEST(ModeSchedule, NoScheduleShowsNothing) {
    struct Case {
        const char* what;
        std::optional<std::vector<ScheduleRecord>> file;
    };
    ScheduleRecord noPeriods = TimeRecord("FO-29", {{100, 101, "*"}});
    noPeriods.PeriodCount = 0;
    const Case cases[] = {
        {"no LIIKENNE.DTA", std::nullopt},
        {"no record of the name", std::vector<ScheduleRecord>{TimeRecord("FO-20", {{100, 101, "*"}})}},
        {"a time schedule without periods", std::vector<ScheduleRecord>{noPeriods}},
    };
    for (const Case& c : cases) {
        ScheduleLoader fresh;
        if (c.file) fresh.s.WriteFile(kTransponderFile, FileBytes(*c.file));
        EXPECT_EQ(fresh.Load("FO-29").ScheduleKind, ScheduleType::None) << c.what;
        EXPECT_EQ(fresh.s.ElapsedMicros(), 0) << c.what;
        EXPECT_EQ(fresh.s.RowTrimmed(10), "below the message rows") << c.what;
    }
    EXPECT_EQ(TopRow(ModeSchedule{}, 0), "");
}

}  // namespace
}  // namespace kiertola::testing
