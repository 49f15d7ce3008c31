#include "orbit/time_base.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/number_format.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr int64_t kMicrosPerDay = 86'400'000'000;

double Frac(double x) {
    return x - std::trunc(x);
}

int LeapFlag(int twoDigitYear);

// February of a leap year has 29 days in the date steps of a reading too, so
// that a reading on either side of 29 February in the small hours gets the
// right date and day of year.
int DaysInMonthOf(const UtcDate& date) {
    return kDaysInMonth[date.Month] + (date.Month == 2 ? LeapFlag(date.Year) : 0);
}

// One day back on the UTC date of a reading; for months after February the
// leap day is added afterwards, as for every reading.
void StepDateBack(UtcDate& date) {
    --date.DayOfYear;
    --date.Day;
    if (date.Day > 0) return;
    if (date.Month == 1) {
        date.Day = 31;
        date.Month = 12;
        date.Year = (date.Year + 99) % 100;
        date.DayOfYear = 365;
        return;
    }
    --date.Month;
    date.Day = DaysInMonthOf(date);
    date.DayOfYear = kDaysBeforeMonth[date.Month + 1] + (date.Month == 2 ? LeapFlag(date.Year) : 0);
}

void StepDateForward(UtcDate& date) {
    ++date.DayOfYear;
    ++date.Day;
    if (date.Day <= DaysInMonthOf(date)) return;
    if (date.Month == 12) {
        date.Day = 1;
        date.Month = 1;
        date.Year = (date.Year + 1) % 100;
        date.DayOfYear = 1;
        return;
    }
    ++date.Month;
    date.Day = 1;
    date.DayOfYear = kDaysBeforeMonth[date.Month] + 1;
}

// Whether text holds exactly the digits of value (with leading zeros) at offset.
bool ShowsDigits(const std::string& text, std::size_t offset, std::size_t width, double value) {
    if (text.size() < offset + width || value < 0) return false;
    double shown = 0;
    for (std::size_t i = offset; i < offset + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        shown = shown * 10 + (c - '0');
    }
    return shown == value;
}

int LeapFlag(int twoDigitYear) {
    return twoDigitYear % 4 == 0 ? 1 : 0;
}

void RollClockDate(TimeBase& time) {
    ClockDate& d = time.Clock;
    ++d.Day;
    if (d.Month == 2) {
        if (d.Day - time.Leap > 28) {
            d.Day = d.Day - 28 - time.Leap;
            d.Month = 3;
        }
    } else if (d.Month == 12) {
        if (d.Day > 31) {
            d.Year = (d.Year + 1) % 100;
            d.Month = 1;
            d.Day = 1;
            time.Leap = LeapFlag(d.Year);
        }
    } else if (d.Month >= 1 && d.Month <= 11 && d.Day > kDaysInMonth[d.Month]) {
        d.Day -= kDaysInMonth[d.Month];
        ++d.Month;
    }
}

}  // namespace

std::string TwoDigitText(double value) {
    std::string s = FormatWhole(value, 2);
    for (char& c : s)
        if (c == ' ') c = '0';
    return s;
}

std::string HHMMText(double value) {
    std::string s = FormatWhole(value, 4);
    for (char& c : s)
        if (c == ' ') c = '0';
    return s;
}

void ReadClockAt(TimeBase& time, const LocalDateTime& local, const ClockSettings& settings,
                 const ElementSet& elements, double elevationWhole, bool startUp) {
    int hour = local.hour - settings.TimeDifference;
    int minute = local.minute;
    int second = local.second;

    // In test mode the offset's whole days move the date, so that the day of
    // every reading runs on with the offset.
    LocalDateTime dateOf = local;
    TestOffset& offset = time.Test;
    if (settings.TestStep > 0) {
        if (elevationWhole < -5) {
            offset.Seconds += 5 * settings.TestStep;
        } else if (second != offset.LastSecond) {
            offset.Seconds += settings.TestStep;
            offset.LastSecond = second;
        }
        while (offset.Seconds >= 60) {
            offset.Seconds -= 60;
            ++offset.Minutes;
        }
        while (offset.Minutes >= 60) {
            offset.Minutes -= 60;
            ++offset.Hours;
        }
        hour += offset.Hours % 24;
        if (const int days = offset.Hours / 24; days > 0) {
            const LocalDateTime later =
                FromMicros(ToMicros({local.year, local.month, local.day, 0, 0, 0, 0}) + days * kMicrosPerDay);
            dateOf.year = later.year;
            dateOf.month = later.month;
            dateOf.day = later.day;
        }
        second += offset.Seconds;
        if (second >= 60) {
            second -= 60;
            ++minute;
        }
        minute += offset.Minutes;
        if (minute >= 60) {
            minute -= 60;
            ++hour;
        }
    }

    UtcDate date;
    date.Year = dateOf.year % 100;
    date.Month = dateOf.month;
    date.Day = dateOf.day;
    date.DayOfYear = kDaysBeforeMonth[dateOf.month] + dateOf.day;
    // The time difference and the offset may step the date more than once.
    while (hour < 0) {
        hour += 24;
        StepDateBack(date);
    }
    while (hour >= 24) {
        hour -= 24;
        StepDateForward(date);
    }

    time.Leap = LeapFlag(date.Year);
    if (date.Month > 2) date.DayOfYear += time.Leap;
    time.Utc = date;
    time.UtcHours = hour + minute / 60.0 + second / 3600.0;

    const double yearOffset = DaysFromYearToYear(elements.EpochYearFull, FourDigitYear(date.Year));
    // Every reading takes its day from its own date, so that a clock set back
    // or forward, across midnight too, moves the day with it.
    time.DayBase = yearOffset + date.DayOfYear;
    if (startUp) time.StartDay = time.DayBase + time.UtcHours / 24;
    time.UtcTimeText =
        " " + TwoDigitText(hour) + "." + TwoDigitText(minute) + "." + TwoDigitText(second) + " ";
    time.EpochYearOffset = yearOffset;
}

void ReadClock(TimeBase& time, Platform& platform, const ClockSettings& settings, const ElementSet& elements,
               double elevationWhole, bool startUp) {
    ReadClockAt(time, platform.clock().Now(), settings, elements, elevationWhole, startUp);
}

void ReportStartBeforeEpoch(Screen& screen) {
    screen.TextMode();
    screen.GotoXY(10, 12);
    screen.TextColor(kLightRed);
    screen.Write("\a");
    screen.WriteLn(cp437("Aloitusaika on aikaisempi kuin ratatietojen Epoch time !"));
    screen.WriteLn();
    screen.TextColor(kYellow);
    screen.Write(cp437("         Virhe joko mikron ajassa (DD.MM.YY ?) tai ratatiedoissa"));
    screen.GotoXY(79, 24);
}

void StartTime(TimeBase& time, Platform& platform, const ClockSettings& settings, const ElementSet& elements,
               double elevationWhole) {
    ReadClock(time, platform, settings, elements, elevationWhole, true);
    if (time.StartDay < elements.EpochDay) {
        ReportStartBeforeEpoch(platform.screen);
        throw ProgramExit{0, "start before the epoch of the elements"};
    }
    BeginAtStartReading(time);
}

void BeginAtStartReading(TimeBase& time) {
    time.CurrentDay = time.StartDay;
    time.ClockDayBase = std::trunc(time.CurrentDay + 0.0003);
    time.Clock = {time.Utc.Day, time.Utc.Month, time.Utc.Year};
    time.StartLeap = time.Leap;
}

double DaysFromYearToYear(int fromYear, int toYear) {
    double days = 0;
    for (int y = fromYear; y < toYear; ++y) days += 365 + LeapFlag(y % 100);
    for (int y = toYear; y < fromYear; ++y) days -= 365 + LeapFlag(y % 100);
    return days;
}

void ShiftTimeBase(TimeBase& time, double days) {
    time.CurrentDay += days;
    time.DayBase += days;
    time.StartDay += days;
    time.ClockDayBase += days;
    time.EpochYearOffset += days;
}

void AdvanceDay(TimeBase& time) {
    time.CurrentDay = time.DayBase + time.UtcHours / 24;
    // The display clock counts from the day of the reading: a clock set back
    // across midnight, or to another day, would leave it on a day of its own.
    // In the last half minute before midnight, where it counts from the next
    // day, it rolls on again as soon as it is brought up to date.
    if (time.ClockDayBase != time.DayBase) {
        time.ClockDayBase = time.DayBase;
        time.Clock = {time.Utc.Day, time.Utc.Month, time.Utc.Year};
    }
}

void UpdateDisplayClock(TimeBase& time) {
    // The display clock rolls its date up to 30 s before midnight; until the
    // instant reaches the new day it reads 00:00 of it, while the prediction
    // instant itself stays the real one.
    double t = std::max(0.0, (time.CurrentDay - time.ClockDayBase) * 24);
    int minutes = static_cast<int>(std::trunc(Frac(t) * 60 + 0.51));
    if (minutes >= 60) {
        t += 1;
        minutes = 0;
    }
    if (t >= 24) {
        RollClockDate(time);
        const double days = std::trunc(t / 24);
        time.ClockDayBase += days;
        t -= 24 * days;
    }
    time.ClockHHMM = std::trunc(t) * 100 + minutes;
    // The texts change once a minute and once a day; the pass search runs this
    // in every step, so they are written only when they would read otherwise.
    if (time.ClockHHMMText.size() != 4 || !ShowsDigits(time.ClockHHMMText, 0, 4, time.ClockHHMM))
        time.ClockHHMMText = HHMMText(time.ClockHHMM);
    if (time.ClockDateText.size() != 6 || !ShowsDigits(time.ClockDateText, 0, 2, time.Clock.Day) ||
        !ShowsDigits(time.ClockDateText, 3, 2, time.Clock.Month))
        time.ClockDateText = TwoDigitText(time.Clock.Day) + "." + TwoDigitText(time.Clock.Month) + ".";
}

double EarthAngle(double day, double yearStartAngle) {
    const double turns = day * 1.0027379093 + yearStartAngle;
    return 2 * std::numbers::pi * (turns - std::floor(turns));
}

CalendarTime DayToCalendar(double day) {
    const double f = Frac(day);
    const int d = static_cast<int>(std::trunc(day));
    CalendarTime c;
    c.Month = 1;
    if (d > 31) {
        int k = 13;
        while (k > 1 && d < kDaysBeforeMonth[k]) --k;
        c.Month = d > kDaysBeforeMonth[k] ? k : k - 1;
    }
    c.Day = c.Month > 1 ? d - kDaysBeforeMonth[c.Month] : d;
    const double hours = f * 24;
    c.Hours = static_cast<int>(std::trunc(hours));
    c.Minutes = static_cast<int>(std::trunc((hours - c.Hours) * 60 + 0.1));
    if (c.Minutes >= 60) {
        c.Minutes = 0;
        ++c.Hours;
    }
    c.Value = c.Hours * 100 + c.Minutes;
    c.Text = HHMMText(c.Value);
    return c;
}

}  // namespace kiertola
