// The time base: CurrentDay, the instant of every prediction, on the day-number
// scale of the current element set's epoch year (1 January 00:00 UTC = 1.0,
// the next year continuing from EpochYearDays); the UTC reading of the PC clock
// with the configured time difference and the test-mode offset; the start check
// against the epoch; the display clock that follows CurrentDay; the Earth
// rotation angle; and the calendar helpers of the mode schedule.
#pragma once

#include <array>
#include <string>

#include "orbit/element_set.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace kiertola {

// Days before each month of a common year, indices 0..13 (index 1 is January,
// 13 the whole year), and the days of months 1..12 (February always 28).
inline constexpr std::array<int, 14> kDaysBeforeMonth = {0,   0,   31,  59,  90,  120, 151,
                                                         181, 212, 243, 273, 304, 334, 365};
inline constexpr std::array<int, 13> kDaysInMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// What the clock reading needs besides the PC clock.
struct ClockSettings {
    int TimeDifference = 0;  // hours by which the PC clock is ahead of UTC
    int TestStep = 0;        // test mode: seconds per clock step; 0 is real time
};

struct TestOffset {
    int Seconds = 0;
    int Minutes = 0;
    int Hours = 0;        // whole days of offset included
    int LastSecond = -1;  // the clock second last counted
};

struct UtcDate {
    int Day = 1;
    int Month = 1;
    int Year = 0;       // two digits
    int DayOfYear = 1;  // with the leap day counted after February
};

struct ClockDate {
    int Day = 1;
    int Month = 1;
    int Year = 0;  // two digits
};

struct TimeBase {
    double CurrentDay = 0;
    double DayBase = 0;   // whole day number of the UTC date of the last reading
    double StartDay = 0;  // the day number of the start-up reading
    double UtcHours = 0;
    std::string UtcTimeText = " 00.00.00 ";
    UtcDate Utc;
    int Leap = 0;  // of the last clock reading, or of the display date after its December roll
    double EpochYearOffset = 0;
    TestOffset Test;
    double ClockDayBase = 0;
    double ClockHHMM = 0;
    std::string ClockHHMMText = "0000";
    ClockDate Clock;
    int StartLeap = 0;  // Leap as it was at StartTime, for the mode schedule
    std::string ClockDateText = "01.01.";
};

// One reading of the PC clock (the given local date and time): UtcHours, the
// UTC date and its DayBase, UtcTimeText, the test offset and
// EpochYearOffset; at start-up also StartDay. elevationWhole is the latest
// ElevationWhole: in test mode the clock races while it is below -5.
void ReadClockAt(TimeBase& time, const LocalDateTime& local, const ClockSettings& settings,
                 const ElementSet& elements, double elevationWhole, bool startUp);
void ReadClock(TimeBase& time, Platform& platform, const ClockSettings& settings, const ElementSet& elements,
               double elevationWhole, bool startUp);

// The start-time set-up: a start-up reading, the check against the epoch
// (a start before EpochDay is reported and ends the program, ProgramExit 0),
// then CurrentDay, ClockDayBase, the display date and StartLeap.
void StartTime(TimeBase& time, Platform& platform, const ClockSettings& settings, const ElementSet& elements,
               double elevationWhole);
// What the start-time set-up makes of its reading once the epoch check has
// passed: CurrentDay at the reading, the display clock's day and date, and
// StartLeap.
void BeginAtStartReading(TimeBase& time);
// The report of a start before the epoch, on a cleared text screen; the caller ends the program.
void ReportStartBeforeEpoch(Screen& screen);

// Days from 1 January of one four-digit year to 1 January of another, each
// year with its own length (negative when toYear is earlier).
double DaysFromYearToYear(int fromYear, int toYear);

// Day numbers moved by `days` when the day scale changes (a set of another
// epoch year becomes current): CurrentDay, DayBase, StartDay, ClockDayBase
// and EpochYearOffset. The clock reading, the display clock and their texts
// stay as they are.
void ShiftTimeBase(TimeBase& time, double days);

// End of a loop pass, after ReadClock: CurrentDay from the reading's own day
// and hours, so that it follows the clock also when the clock is set back or
// forward across midnight; the display clock starts again from the reading
// when such a step leaves it on another day.
void AdvanceDay(TimeBase& time);
// After the position computation: ClockHHMM, its text, ClockDate and its text.
void UpdateDisplayClock(TimeBase& time);

// The Earth rotation angle in radians at day number D of the epoch year whose
// reference angle is yearStartAngle (ElementSet::YearStartAngle): D counts from
// 0 January 00:00 UTC, at which the angle is yearStartAngle itself.
double EarthAngle(double day, double yearStartAngle);

struct CalendarTime {
    int Month = 1;
    int Day = 1;
    int Hours = 0;
    int Minutes = 0;
    double Value = 0;  // hours × 100 + minutes
    std::string Text;  // HHMMText(Value)
};
// A fractional day of year (common-year months) as month, day and time of day.
CalendarTime DayToCalendar(double day);

// hours × 100 + minutes as four digits with leading zeros: 5 gives 0005.
std::string HHMMText(double value);
// Two digits with a leading zero: 5 gives 05.
std::string TwoDigitText(double value);

}  // namespace kiertola
