#include "orbit/time_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/port_io.h"
#include "platform/screen.h"

namespace kiertola {
namespace {

ElementSet EpochOf(int twoDigitYear, double epochDay) {
    ElementsRecord r;
    r.Name = "TEST";
    r.EpochYear = static_cast<int16_t>(twoDigitYear);
    r.EpochDay = epochDay;
    r.MeanMotion = 14;
    return ElementSetFromRecord(r);
}

LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second, 0};
}

constexpr double Hours(int h, int m, int s) {
    return h + m / 60.0 + s / 3600.0;
}

struct ClockStepCase {
    const char* what;
    LocalDateTime local;
    int timeDifference;
    UtcDate utc;  // day, month, two-digit year, day of year
    int leap;
    double utcHours;
    const char* utcText;
};

TEST(ReadClock, UtcDateFromLocalTimeStepsBothWays) {
    const ClockStepCase cases[] = {
        {"same day", At(2026, 7, 15, 14, 5, 9), 2, {15, 7, 26, 196}, 0, Hours(12, 5, 9), " 12.05.09 "},
        // A leap year's February has 29 days in the steps too: 29 February, day 60.
        {"back into a leap February", At(2024, 3, 1, 1, 30, 0), 2, {29, 2, 24, 60}, 1, 23.5, " 23.30.00 "},
        {"back into a common February", At(2026, 3, 1, 1, 30, 0), 2, {28, 2, 26, 59}, 0, 23.5, " 23.30.00 "},
        {"forward onto the leap day", At(2024, 2, 28, 22, 0, 0), -3, {29, 2, 24, 60}, 1, 1, " 01.00.00 "},
        {"forward off the leap day", At(2024, 2, 29, 22, 0, 0), -3, {1, 3, 24, 61}, 1, 1, " 01.00.00 "},
        {"forward into February", At(1995, 1, 31, 20, 0, 0), -5, {1, 2, 95, 32}, 0, 1, " 01.00.00 "},
        {"back over New Year", At(1995, 1, 1, 1, 0, 0), 2, {31, 12, 94, 365}, 0, 23, " 23.00.00 "},
        {"back into a leap year", At(1997, 1, 1, 1, 0, 0), 2, {31, 12, 96, 366}, 1, 23, " 23.00.00 "},
        {"century", At(2000, 1, 1, 0, 59, 59), 1, {31, 12, 99, 365}, 0, Hours(23, 59, 59), " 23.59.59 "},
        {"forward over New Year", At(2026, 12, 31, 22, 0, 0), -3, {1, 1, 27, 1}, 0, 1, " 01.00.00 "},
        {"forward into April", At(2024, 3, 31, 20, 0, 0), -5, {1, 4, 24, 92}, 1, 1, " 01.00.00 "},
        {"clock hour 1, difference 2", At(2026, 5, 10, 1, 0, 0), 2, {9, 5, 26, 129}, 0, 23, " 23.00.00 "},
        {"clock hour 22, difference -3", At(2026, 5, 10, 22, 0, 0), -3, {11, 5, 26, 131}, 0, 1, " 01.00.00 "},
    };
    for (const ClockStepCase& c : cases) {
        SCOPED_TRACE(c.what);
        TimeBase time;
        ReadClockAt(time, c.local, {c.timeDifference, 0}, EpochOf(c.utc.Year, 1), 0, false);
        EXPECT_EQ(time.Utc.Day, c.utc.Day);
        EXPECT_EQ(time.Utc.Month, c.utc.Month);
        EXPECT_EQ(time.Utc.Year, c.utc.Year);
        EXPECT_EQ(time.Utc.DayOfYear, c.utc.DayOfYear);
        EXPECT_EQ(time.Leap, c.leap);
        EXPECT_NEAR(time.UtcHours, c.utcHours, 1e-12);
        EXPECT_EQ(time.UtcTimeText, c.utcText);
    }
}

TEST(ReadClock, StartUpCountsDaysFromTheEpochYear) {
    struct Case {
        int epochYear;
        LocalDateTime local;
        double dayBase, startDay, epochYearOffset;
    };
    const Case cases[] = {
        {26, At(2026, 11, 25, 6, 0, 0), 329, 329.25, 0},
        {94, At(1995, 1, 10, 12, 0, 0), 365 + 10, 375.5, 365},
        {96, At(1997, 1, 10, 18, 0, 0), 366 + 10, 376.75, 366},
        // Every year between counts with its own length: 2023 and the leap year 2024.
        {23, At(2025, 4, 30, 0, 0, 0), 851, 851, 731},
        {99, At(2001, 3, 1, 0, 0, 0), 365 + 366 + 60, 791, 731},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epochYear);
        TimeBase time;
        ReadClockAt(time, c.local, {}, EpochOf(c.epochYear, 300), 0, true);
        EXPECT_EQ(time.DayBase, c.dayBase);
        EXPECT_DOUBLE_EQ(time.StartDay, c.startDay);
        EXPECT_EQ(time.EpochYearOffset, c.epochYearOffset);

        // A later reading takes the day base of its own date, and keeps the start.
        LocalDateTime later = c.local;
        later.day += 1;
        ReadClockAt(time, later, {}, EpochOf(c.epochYear, 300), 0, false);
        EXPECT_EQ(time.DayBase, c.dayBase + 1);
        EXPECT_DOUBLE_EQ(time.StartDay, c.startDay);
        EXPECT_EQ(time.EpochYearOffset, c.epochYearOffset);
    }
}

TEST(ReadClock, TestModeOffsetGrowsPerClockSecondOrPerReadingBelowTheHorizon) {
    const ElementSet elements = EpochOf(26, 1);
    const ClockSettings test{0, 10};

    // ElevationWhole -3: the step counts once per new clock second.
    TimeBase time;
    ReadClockAt(time, At(2026, 6, 1, 12, 0, 0), test, elements, -3, false);
    ReadClockAt(time, At(2026, 6, 1, 12, 0, 0), test, elements, -3, false);
    EXPECT_EQ(time.Test.Seconds, 10);
    ReadClockAt(time, At(2026, 6, 1, 12, 0, 1), test, elements, -3, false);
    EXPECT_EQ(time.Test.Seconds, 20);
    EXPECT_EQ(time.UtcTimeText, " 12.00.21 ");

    // ElevationWhole -20: 5 × step at every reading, carried into minutes.
    TimeBase racing;
    for (int i = 0; i < 3; ++i) ReadClockAt(racing, At(2026, 6, 1, 12, 0, 0), test, elements, -20, false);
    EXPECT_EQ(racing.Test.Seconds, 30);
    EXPECT_EQ(racing.Test.Minutes, 2);
    EXPECT_EQ(racing.UtcTimeText, " 12.02.30 ");

    // The offset's seconds and minutes carry into the clock's minute and hour.
    TimeBase carry;
    carry.Test = {50, 59, 1, -1};
    ReadClockAt(carry, At(2026, 6, 1, 12, 59, 30), test, elements, 0, false);
    EXPECT_EQ(carry.Test.Seconds, 0);
    EXPECT_EQ(carry.Test.Minutes, 0);
    EXPECT_EQ(carry.Test.Hours, 2);
    EXPECT_EQ(carry.UtcTimeText, " 14.59.30 ");

    // A whole day of offset is a day of the date: the hour of day runs on
    // and every later reading is of the next day.
    TimeBase day;
    day.Test = {55, 59, 23, -1};
    ReadClockAt(day, At(2026, 6, 1, 12, 0, 0), test, elements, 0, false);
    EXPECT_EQ(day.Test.Hours, 24);
    EXPECT_EQ(day.Utc.Day, 2);
    EXPECT_EQ(day.Utc.DayOfYear, 153);
    EXPECT_NEAR(day.UtcHours, 12 + 5 / 3600.0, 1e-12);
    ReadClockAt(day, At(2026, 6, 1, 12, 0, 1), test, elements, 0, false);
    EXPECT_EQ(day.Utc.Day, 2);
    // Across the end of the month and of the year.
    TimeBase days;
    days.Test = {0, 0, 24 * 3, -1};
    ReadClockAt(days, At(2026, 12, 30, 12, 0, 0), test, elements, 0, false);
    EXPECT_EQ(days.Utc.Day, 2);
    EXPECT_EQ(days.Utc.Month, 1);
    EXPECT_EQ(days.Utc.Year, 27);
    EXPECT_EQ(days.Utc.DayOfYear, 2);
    EXPECT_EQ(days.EpochYearOffset, 365);

    // The clock's seconds and minutes carry too: 12:59:50 plus 15 s is 13:00:05.
    TimeBase clockCarry;
    ReadClockAt(clockCarry, At(2026, 6, 1, 12, 59, 50), {0, 15}, elements, 0, false);
    EXPECT_EQ(clockCarry.UtcTimeText, " 13.00.05 ");
    // An offset below a day may still push the hour past midnight: the date
    // steps forward, the offset stays, and the next reading starts afresh.
    TimeBase late;
    late.Test = {0, 0, 3, -1};
    ReadClockAt(late, At(2026, 6, 1, 22, 30, 0), test, elements, 0, false);
    EXPECT_EQ(late.Utc.Day, 2);
    EXPECT_EQ(late.Test.Hours, 3);
    EXPECT_EQ(late.UtcTimeText, " 01.30.10 ");
    ReadClockAt(late, At(2026, 6, 1, 12, 0, 0), test, elements, 0, false);
    EXPECT_EQ(late.Utc.Day, 1);                 // the step of the reading before does not carry
    EXPECT_EQ(late.UtcTimeText, " 15.00.10 ");  // the same clock second: no step added

    // Real time: no offset at all.
    TimeBase real;
    ReadClockAt(real, At(2026, 6, 1, 12, 0, 0), {0, 0}, elements, -20, false);
    EXPECT_EQ(real.Test.Seconds, 0);
    EXPECT_EQ(real.UtcTimeText, " 12.00.00 ");
}

// Each reading counts from its own UTC date, so that the day follows the
// clock whichever way it moves, also when it is set back or forward across
// midnight. 20 April 2026 is day 110.
TEST(AdvanceDay, EachReadingCountsFromItsOwnDate) {
    struct Case {
        const char* what;
        int timeDifference;
        std::vector<LocalDateTime> readings;  // the first at start-up
        std::vector<double> days;             // CurrentDay after each
    };
    const auto day = [](int d, int h, int m, int s) { return d + Hours(h, m, s) / 24; };
    const Case cases[] = {
        {"midnight, and a second reading within the same clock second",
         0,
         {At(2026, 4, 20, 23, 59, 56), At(2026, 4, 20, 23, 59, 58), At(2026, 4, 21, 0, 0, 1),
          At(2026, 4, 21, 0, 0, 2), At(2026, 4, 21, 0, 0, 2)},
         {day(110, 23, 59, 56), day(110, 23, 59, 58), day(111, 0, 0, 1), day(111, 0, 0, 2),
          day(111, 0, 0, 2)}},
        {"a second back at 00:00:00",
         0,
         {At(2026, 4, 20, 23, 59, 59), At(2026, 4, 21, 0, 0, 0), At(2026, 4, 20, 23, 59, 59),
          At(2026, 4, 21, 0, 0, 0), At(2026, 4, 21, 0, 0, 1)},
         {day(110, 23, 59, 59), 111, day(110, 23, 59, 59), 111, day(111, 0, 0, 1)}},
        {"a second back at 00:00:00 UTC on a clock two hours ahead",
         2,
         {At(2026, 4, 21, 2, 0, 0), At(2026, 4, 21, 1, 59, 59), At(2026, 4, 21, 2, 0, 0)},
         {111, day(110, 23, 59, 59), 111}},
        {"a second and an hour back in the afternoon",
         0,
         {At(2026, 4, 20, 15, 0, 0), At(2026, 4, 20, 14, 59, 59), At(2026, 4, 20, 13, 59, 59)},
         {day(110, 15, 0, 0), day(110, 14, 59, 59), day(110, 13, 59, 59)}},
        {"an hour back across midnight",
         0,
         {At(2026, 4, 21, 0, 30, 0), At(2026, 4, 20, 23, 30, 0), At(2026, 4, 21, 0, 30, 1)},
         {day(111, 0, 30, 0), day(110, 23, 30, 0), day(111, 0, 30, 1)}},
        {"forward across midnight by 20 seconds and by three hours",
         0,
         {At(2026, 4, 20, 23, 59, 50), At(2026, 4, 21, 0, 0, 10), At(2026, 4, 21, 22, 30, 0),
          At(2026, 4, 22, 1, 30, 0)},
         {day(110, 23, 59, 50), day(111, 0, 0, 10), day(111, 22, 30, 0), day(112, 1, 30, 0)}},
        {"thirteen hours forward and back within a day",
         0,
         {At(2026, 4, 20, 10, 0, 0), At(2026, 4, 20, 23, 0, 0), At(2026, 4, 20, 10, 0, 0)},
         {day(110, 10, 0, 0), day(110, 23, 0, 0), day(110, 10, 0, 0)}},
    };
    const ElementSet elements = EpochOf(26, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeBase time;
        for (std::size_t k = 0; k < c.readings.size(); ++k) {
            ReadClockAt(time, c.readings[k], {c.timeDifference, 0}, elements, 0, k == 0);
            AdvanceDay(time);
            EXPECT_NEAR(time.CurrentDay, c.days[k], 1e-9) << "reading " << k;
        }
    }
}

// In test mode the offset's whole days count as days of the date: the day
// runs on when the offset passes a day.
TEST(AdvanceDay, ATestOffsetPastADayKeepsTheDayRunning) {
    const ElementSet elements = EpochOf(26, 100);
    TimeBase time;
    time.Test = {45, 59, 23, -1};
    // 1 June 12:00:00 with 23:59:55 of offset: 2 June (day 153) 11:59:55.
    ReadClockAt(time, At(2026, 6, 1, 12, 0, 0), {0, 10}, elements, 0, true);
    AdvanceDay(time);
    EXPECT_NEAR(time.CurrentDay, 153 + Hours(11, 59, 55) / 24, 1e-9);
    for (int s = 1; s <= 3; ++s) {
        ReadClockAt(time, At(2026, 6, 1, 12, 0, s), {0, 10}, elements, 0, false);
        AdvanceDay(time);
        EXPECT_NEAR(time.CurrentDay, 153 + Hours(11, 59, 55 + 11 * s) / 24, 1e-9) << s;
        EXPECT_EQ(time.Utc.Day, 2) << s;
    }
}

TEST(DisplayClock, RoundsMinutesAndRollsTheDateEarly) {
    TimeBase time;
    time.ClockDayBase = 200;
    time.Clock = {19, 7, 26};

    time.CurrentDay = 200 + (23 + 45 / 60.0 + 36 / 3600.0) / 24;  // 0.99 day
    UpdateDisplayClock(time);
    EXPECT_EQ(time.ClockHHMM, 2346);
    EXPECT_EQ(time.ClockHHMMText, "2346");
    EXPECT_EQ(time.ClockDateText, "19.07.");

    // At 23:59:40 the rounded minutes reach 60: the date rolls and the clock shows 0000.
    time.CurrentDay = 200 + (23 + 59 / 60.0 + 40 / 3600.0) / 24;
    UpdateDisplayClock(time);
    EXPECT_EQ(time.ClockHHMM, 0);
    EXPECT_EQ(time.ClockHHMMText, "0000");
    EXPECT_EQ(time.ClockDayBase, 201);
    EXPECT_EQ(time.ClockDateText, "20.07.");

    // Until real time reaches midnight the clock text stays at 00:00 while the
    // prediction instant stays the real one.
    const double beforeMidnight = 200 + (23 + 59 / 60.0 + 50 / 3600.0) / 24;
    time.CurrentDay = beforeMidnight;
    UpdateDisplayClock(time);
    EXPECT_EQ(time.CurrentDay, beforeMidnight);
    EXPECT_EQ(time.ClockHHMM, 0);
    EXPECT_EQ(time.ClockDateText, "20.07.");

    time.CurrentDay = 201 + (12 + 34 / 60.0 + 10 / 3600.0) / 24;
    UpdateDisplayClock(time);
    EXPECT_EQ(time.ClockHHMM, 1234);
    // The minute rounds up from 29.4 s: :29 keeps it, :30 is the next one.
    time.CurrentDay = 201 + (12 + 34 / 60.0 + 29 / 3600.0) / 24;
    UpdateDisplayClock(time);
    EXPECT_EQ(time.ClockHHMM, 1234);
    time.CurrentDay = 201 + (12 + 34 / 60.0 + 30 / 3600.0) / 24;
    UpdateDisplayClock(time);
    EXPECT_EQ(time.ClockHHMM, 1235);
    EXPECT_EQ(time.ClockDayBase, 201);
}

TEST(DisplayClock, DateRollOverMonthEnds) {
    struct Case {
        ClockDate from;
        int leap;
        ClockDate to;
        int leapAfter;
        const char* text;
    };
    const Case cases[] = {
        {{19, 7, 26}, 0, {20, 7, 26}, 0, "20.07."},  {{31, 1, 26}, 0, {1, 2, 26}, 0, "01.02."},
        {{28, 2, 26}, 0, {1, 3, 26}, 0, "01.03."},   {{28, 2, 28}, 1, {29, 2, 28}, 1, "29.02."},
        {{29, 2, 28}, 1, {1, 3, 28}, 1, "01.03."},   {{30, 4, 26}, 0, {1, 5, 26}, 0, "01.05."},
        {{30, 11, 26}, 0, {1, 12, 26}, 0, "01.12."}, {{31, 12, 26}, 0, {1, 1, 27}, 0, "01.01."},
        {{31, 12, 27}, 0, {1, 1, 28}, 1, "01.01."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TimeBase time;
        time.ClockDayBase = 10;
        time.Clock = c.from;
        time.Leap = c.leap;
        time.CurrentDay = 11.25;
        UpdateDisplayClock(time);
        EXPECT_EQ(time.Clock.Day, c.to.Day);
        EXPECT_EQ(time.Clock.Month, c.to.Month);
        EXPECT_EQ(time.Clock.Year, c.to.Year);
        EXPECT_EQ(time.Leap, c.leapAfter);
        EXPECT_EQ(time.ClockDateText, c.text);
        EXPECT_EQ(time.ClockDayBase, 11);
        EXPECT_EQ(time.ClockHHMMText, "0600");
    }
}

// The Earth angle at the reference instant of 1989 and a day later: D counts
// from 0 January, so D = 1 (1 January 00:00) is a day's turn past it.
TEST(EarthAngle, TakesTheDayNumberAsItIs) {
    struct Case {
        int year;
        double day, degrees;
    };
    const Case cases[] = {{1989, 0, 99.6367}, {1989, 1, 100.6223}, {1989, 2, 101.6079}, {2026, 0, 99.6752}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_NEAR(EarthAngle(c.day, YearStartAngle(c.year)) * 180 / std::numbers::pi, c.degrees, 1e-3);
    }
    // Many turns later the angle is still in 0..2π.
    const double late = EarthAngle(731.999, YearStartAngle(2026));
    EXPECT_GE(late, 0);
    EXPECT_LT(late, 2 * std::numbers::pi);
}

TEST(DayToCalendar, GivesMonthDayAndClockValue) {
    struct Case {
        double day;
        int month, dayOfMonth, hours, minutes;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 1, 1, 0, 0, 0, "0000"},
        {31.5, 1, 31, 12, 0, 1200, "1200"},
        {32.0, 2, 1, 0, 0, 0, "0000"},
        {59.5, 2, 28, 12, 0, 1200, "1200"},
        {60.0, 3, 1, 0, 0, 0, "0000"},
        {365.25, 12, 31, 6, 0, 600, "0600"},
        {100.0 + 9.5 / 24, 4, 10, 9, 30, 930, "0930"},
        {200.0 + 5 / 1440.0, 7, 19, 0, 5, 5, "0005"},
        // Seconds count a tenth of a minute up: :30 and :53 stay, :57 is the next minute.
        {100.0 + (9 * 3600 + 30 * 60 + 30) / 86400.0, 4, 10, 9, 30, 930, "0930"},
        {100.0 + (9 * 3600 + 30 * 60 + 53) / 86400.0, 4, 10, 9, 30, 930, "0930"},
        {100.0 + (9 * 3600 + 30 * 60 + 57) / 86400.0, 4, 10, 9, 31, 931, "0931"},
        {100.0 + (9 * 3600 + 59 * 60 + 57) / 86400.0, 4, 10, 10, 0, 1000, "1000"},
        // minutes rounded up to 60 carry into the hour
        {150.0 + 0.99999, 5, 30, 24, 0, 2400, "2400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const CalendarTime t = DayToCalendar(c.day);
        EXPECT_EQ(t.Month, c.month);
        EXPECT_EQ(t.Day, c.dayOfMonth);
        EXPECT_EQ(t.Hours, c.hours);
        EXPECT_EQ(t.Minutes, c.minutes);
        EXPECT_EQ(t.Value, c.value);
        EXPECT_EQ(t.Text, c.text);
    }
}

TEST(HHMMText, FourDigitsWithLeadingZeros) {
    EXPECT_EQ(HHMMText(5), "0005");
    EXPECT_EQ(HHMMText(930), "0930");
    EXPECT_EQ(HHMMText(0), "0000");
    EXPECT_EQ(HHMMText(2359), "2359");
}

// StartTime on the headless front end, whose clock starts where the test says.
struct StartRig {
    Screen screen;
    HeadlessFrontEnd front;
    Files files{std::filesystem::temp_directory_path()};
    NonePort port;
    Platform platform{screen, front, files, port};

    explicit StartRig(LocalDateTime clock) : front(screen, Settings(clock)) { screen.SetBell(&front); }
    static HeadlessSettings Settings(LocalDateTime clock) {
        HeadlessSettings s;
        s.clockStart = clock;
        return s;
    }
};

TEST(StartTime, AcceptsTheEpochInstantAndSetsTheDisplayClock) {
    // Epoch 100.5 of 2028 is 9 April 12:00 UTC; the PC clock keeps local time, two hours ahead.
    StartRig rig(At(2028, 4, 9, 14, 0, 0));
    TimeBase time;
    StartTime(time, rig.platform, {2, 0}, EpochOf(28, 100.5), 0);
    EXPECT_EQ(time.CurrentDay, 100.5);
    EXPECT_EQ(time.ClockDayBase, 100);
    EXPECT_EQ(time.Clock.Day, 9);
    EXPECT_EQ(time.Clock.Month, 4);
    EXPECT_EQ(time.Clock.Year, 28);
    EXPECT_EQ(time.StartLeap, 1);

    // 26 s before midnight the display clock already counts from the next day.
    StartRig late(At(2028, 4, 9, 23, 59, 40));
    StartTime(time, late.platform, {0, 0}, EpochOf(28, 100.5), 0);
    EXPECT_EQ(time.ClockDayBase, 101);
}

// A set of another epoch year becomes current: the time base moved onto its
// scale holds every day number a start on that scale gives, and the clock's
// own readings as they were.
TEST(ShiftTimeBase, GivesTheDayNumbersOfAStartOnTheOtherScale) {
    struct Case {
        int oldYear, newYear;
        LocalDateTime clock;
        double shift;
    };
    const Case cases[] = {
        {26, 27, At(2027, 1, 6, 12, 0, 0), -365},
        {27, 26, At(2027, 1, 6, 12, 0, 0), 365},
        {28, 29, At(2029, 1, 6, 23, 59, 40), -366},  // the display clock already on 7 January
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldYear);
        TimeBase moved, fresh;
        StartRig oldRig(c.clock), newRig(c.clock);
        StartTime(moved, oldRig.platform, {}, EpochOf(c.oldYear, c.oldYear < c.newYear ? 360 : 3), 0);
        StartTime(fresh, newRig.platform, {}, EpochOf(c.newYear, c.oldYear < c.newYear ? 3 : 360), 0);
        ShiftTimeBase(moved, c.shift);
        EXPECT_DOUBLE_EQ(moved.CurrentDay, fresh.CurrentDay);
        EXPECT_EQ(moved.DayBase, fresh.DayBase);
        EXPECT_DOUBLE_EQ(moved.StartDay, fresh.StartDay);
        EXPECT_EQ(moved.ClockDayBase, fresh.ClockDayBase);
        EXPECT_EQ(moved.EpochYearOffset, fresh.EpochYearOffset);
        EXPECT_EQ(moved.UtcHours, fresh.UtcHours);
        EXPECT_EQ(moved.UtcTimeText, fresh.UtcTimeText);
        EXPECT_EQ(moved.Utc.DayOfYear, fresh.Utc.DayOfYear);
        EXPECT_EQ(moved.Clock.Day, fresh.Clock.Day);
        EXPECT_EQ(moved.StartLeap, fresh.StartLeap);
    }
}

TEST(StartTime, StartBeforeTheEpochIsReportedAndEndsTheProgram) {
    StartRig rig(At(2028, 4, 9, 13, 59, 59));  // one second before the epoch
    rig.screen.EnterGraphics();
    TimeBase time;
    std::optional<ProgramExit> exit;
    try {
        StartTime(time, rig.platform, {2, 0}, EpochOf(28, 100.5), 0);
    } catch (const ProgramExit& e) {
        exit = e;
    }
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->code, 0);

    const Screen& s = rig.screen;
    EXPECT_EQ(s.mode(), Screen::Mode::Text);
    const std::string first = "Aloitusaika on aikaisempi kuin ratatietojen Epoch time !";
    const std::string second = "         Virhe joko mikron ajassa (DD.MM.YY ?) tai ratatiedoissa";
    EXPECT_EQ(s.RowText(12), std::string(9, ' ') + first + std::string(80 - 9 - first.size(), ' '));
    EXPECT_EQ(s.RowText(13), std::string(80, ' '));
    EXPECT_EQ(s.RowText(14), second + std::string(80 - second.size(), ' '));
    EXPECT_EQ(s.Cell(10, 12).fg, kLightRed);
    EXPECT_EQ(s.Cell(65, 12).fg, kLightRed);
    EXPECT_EQ(s.Cell(10, 14).fg, kYellow);
    EXPECT_EQ(s.Cell(64, 14).fg, kYellow);
    for (int row : {1, 11, 15, 25}) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(s.WhereX(), 79);
    EXPECT_EQ(s.WhereY(), 24);
    ASSERT_EQ(rig.front.Tones().size(), 1u);  // the bell
}

// The display clock follows the day of the readings: back across midnight
// by minutes, and on from a start in the half minute before midnight, where
// the start-up counts it from the next day but leaves the date of this one.
TEST(DisplayClock, FollowsTheDayOfTheReadings) {
    const ElementSet elements = EpochOf(26, 100);
    struct Case {
        const char* what;
        LocalDateTime start, reading;
        const char* hhmm;
        const char* date;
    };
    const Case cases[] = {
        {"ten minutes back across midnight", At(2026, 4, 21, 0, 1, 0), At(2026, 4, 20, 23, 51, 0), "2351",
         "20.04."},
        {"a second back at 00:00:00", At(2026, 4, 21, 0, 0, 0), At(2026, 4, 20, 23, 59, 59), "0000",
         "21.04."},
        {"a start 20 s before midnight", At(2026, 4, 20, 23, 59, 40), At(2026, 4, 20, 23, 59, 41), "0000",
         "21.04."},
        {"forward by two days", At(2026, 4, 20, 12, 0, 0), At(2026, 4, 22, 12, 0, 0), "1200", "22.04."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRig rig(c.start);
        TimeBase time;
        StartTime(time, rig.platform, {}, elements, 0);
        UpdateDisplayClock(time);
        ReadClockAt(time, c.reading, {}, elements, 0, false);
        AdvanceDay(time);
        UpdateDisplayClock(time);
        EXPECT_EQ(time.ClockHHMMText, c.hhmm);
        EXPECT_EQ(time.ClockDateText, c.date);
    }
}

}  // namespace
}  // namespace kiertola
