/*
 * Finds a satellite's transponder schedule, works out which mode or operating period applies at a
 * given moment, and writes it on the screen in Finnish. LoadModeSchedule looks the record up by
 * name, turns it into a ModeSchedule and shows a summary for a few seconds. After that,
 * ShowScheduleLabels writes the fixed text of the top row and ShowCurrentMode the changing part
 * beside it. ScheduleKind steers all of these: a phase schedule is matched against the orbit
 * phase, a time schedule against the day. Labels and values share row 1, so their columns and
 * widths must be changed together.
 */
#include "orbit/transponder_schedule.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/number_format.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr int kStatusColour = kYellow;
// The label "Mode " fills columns 31-35 and the mode follows at 36. Blanking starts one column
// earlier, at 35, and its 18 places reach column 52, past the end of a mode with its limits.
constexpr int kLabelColumn = 1, kModeLabelColumn = 31, kModeColumn = 36, kNoModeColumn = 35;
// "Transp. aikarajat" is 17 characters long, so column 18 stays free as a gap.
constexpr int kPeriodColumn = 19;
constexpr std::size_t kNoModeWidth = 18, kNoPeriodWidth = 32;
constexpr std::size_t kPeriodWidth = 31;  // a period with its one-character mark
constexpr int kSummaryMilliseconds = 3000;

// Mode names take two places on the top row, so that a shorter name leaves
// nothing of a longer one behind.
std::string PaddedName(const std::string& name) {
    return name.size() >= 2 ? name : name + std::string(2 - name.size(), ' ');
}

std::string PhaseLimitsText(int start, int end, int endWidth) {
    return FormatWhole(start, 3) + "-" + FormatWhole(end, endWidth);
}

// The text runs from the start of the first entry to the end of the last one in use; later entries
// whose start is not above 0 are passed over. PERIGEE is put in when the first entry itself wraps
// or a later one ends before the first start. Entries 40-100, 101-220 and 221-20 give the end 20,
// which is below 40, so the range reads 40-PERIGEE-20.
std::string PhaseRangeTextOf(const ModeSchedule& s) {
    int rangeEnd = s.PhaseEnd[0];
    bool wrap = s.PhaseEnd[0] < s.PhaseStart[0];
    for (int i = 1; i < kPhaseEntries; ++i) {
        if (s.PhaseStart[i] <= 0) continue;
        rangeEnd = s.PhaseEnd[i];
        if (s.PhaseEnd[i] < s.PhaseStart[0]) wrap = true;
    }
    return FormatWhole(s.PhaseStart[0], 3) + (wrap ? "-PERIGEE-" : "-") + FormatWhole(rangeEnd, 3);
}

// Day and month, each in two places, and the UTC time: " 1. 3.  UTC 1200"
// in the summary (utc ".  UTC "), " 1. 3. UTC 1200" on the top row.
std::string PeriodLimitText(double day, bool leapYear, std::string_view utc) {
    const CalendarTime c = PeriodCalendar(day, leapYear);
    return FormatWhole(c.Day, 2) + "." + FormatWhole(c.Month, 2) + std::string(utc) + c.Text;
}

// Both limits belong to the entry. One of 221 to 20 holds phases 250 and 10 but not 100.
bool EntryHolds(int start, int end, int phase) {
    if (end >= start) return start <= phase && phase <= end;
    return phase >= start || phase <= end;  // through perigee
}

}  // namespace

ModeSchedule ScheduleFromRecord(const ScheduleRecord& r) {
    ModeSchedule s;
    if (IsPhaseSchedule(r)) {
        // The count comes from the file and is used as an array bound: 200 becomes 6 and a
        // negative count becomes 0. With 0 the kind is not set, so the schedule goes back as it
        // was constructed.
        s.PhaseCount = std::clamp<int>(r.PhaseCount, 0, kPhaseEntries);
        if (s.PhaseCount == 0) return s;
        s.ScheduleKind = ScheduleType::Phase;
        for (int i = 0; i < s.PhaseCount; ++i) {
            s.PhaseName[i] = r.PhaseName[i];
            s.PhaseStart[i] = r.PhaseStart[i];
            s.PhaseEnd[i] = r.PhaseEnd[i];
        }
        // Must come after the copying, as it reads the limits from s.
        s.PhaseRangeText = PhaseRangeTextOf(s);
        return s;
    }
    s.PeriodCount = std::clamp<int>(r.PeriodCount, 0, kPeriodEntries);
    if (s.PeriodCount == 0) return s;
    s.ScheduleKind = ScheduleType::Time;
    for (int i = 0; i < s.PeriodCount; ++i) {
        s.PeriodStart[i] = r.PeriodStart[i];
        s.PeriodEnd[i] = r.PeriodEnd[i];
        s.PeriodMark[i] = r.PeriodMark[i];
    }
    return s;
}

// Gives nothing both when the file cannot be opened and when no record has exactly this name. The
// search does not stop at a match, so of two records with the same name the later one is returned.
std::optional<ScheduleRecord> FindScheduleRecord(const Files& files, const std::string& name) {
    TypedFile file = files.OpenTyped(kTransponderFile, kScheduleRecordSize);
    if (!file.IsOpen()) return std::nullopt;
    std::optional<ScheduleRecord> found;
    std::array<uint8_t, kScheduleRecordSize> bytes{};
    for (int k = 0; k < kScheduleSlots; ++k) {
        // A file with fewer records ends the search here, and a match already found is kept.
        if (file.Read(static_cast<std::size_t>(k), bytes) != ReadStatus::Ok) break;
        ScheduleRecord record = DecodeScheduleRecord(bytes);
        if (record.SatelliteName == name) found = std::move(record);
    }
    return found;
}

int CurrentPhaseEntry(const ModeSchedule& s, double orbitPhase) {
    if (s.ScheduleKind != ScheduleType::Phase) return -1;
    // The fraction is cut off, so 127.9 counts as phase 127. A phase of 256 is the end of the
    // revolution and so the start of the next, hence 0. Where entries overlap or share a limit,
    // the first one wins.
    int phase = static_cast<int>(std::clamp(orbitPhase, 0.0, 256.0));
    if (phase == 256) phase = 0;
    for (int i = 0; i < s.PhaseCount; ++i)
        if (EntryHolds(s.PhaseStart[i], s.PhaseEnd[i], phase)) return i;
    return -1;
}

// Periods are stored as days of the year, and the offset moves them onto the day count of
// currentDay: with an offset of 365, a period of 60.5 to 61.5 runs from 425.5 to 426.5. Both ends
// are included. Unlike phase entries, a period whose end lies before its start does not wrap and
// never runs.
int RunningPeriod(const ModeSchedule& s, double currentDay, double epochYearOffset) {
    if (s.ScheduleKind != ScheduleType::Time) return -1;
    for (int i = 0; i < s.PeriodCount; ++i)
        if (s.PeriodStart[i] + epochYearOffset <= currentDay &&
            currentDay <= s.PeriodEnd[i] + epochYearOffset)
            return i;
    return -1;
}

// Uses the UTC year, which near New Year can differ from the local one: where local time is two
// hours ahead, 01:00 on 1 January 2025 still belongs to 2024.
bool ScheduleLeapYearAt(const LocalDateTime& local, int timeDifference) {
    TimeBase reading;
    ReadClockAt(reading, local, {timeDifference, 0}, ElementSet{}, 0, false);
    return ScheduleLeapYear(reading.Utc.Year);
}

CalendarTime PeriodCalendar(double day, bool leapYear) {
    // Far outside a year (a damaged record) the date means nothing; kept
    // within reach of the calendar arithmetic.
    if (!(day >= 0)) day = 0;
    // The negated test above has already turned NaN into 0, which a plain day < 0 would let
    // through.
    day = std::min(day, 999.0);
    // DayToCalendar counts a year of 365 days, where day 60 is 1 March. In a leap year day 60 is
    // 29 February and later days are one too high, so 61.5 is looked up as 60.5 and gives 1 March
    // 12:00.
    if (!leapYear || day < 60) return DayToCalendar(day);
    if (day >= 61) return DayToCalendar(day - 1);
    CalendarTime c = DayToCalendar(day);  // the time of 29 February
    c.Month = 2;
    c.Day = 29;
    return c;
}

// Without a record the screen is left alone and there is no wait.
ModeSchedule LoadModeSchedule(Platform& p, const std::string& currentName, const MessageRows& rows,
                              bool mapShown, bool leapYear) {
    const std::optional<ScheduleRecord> record = FindScheduleRecord(p.files, currentName);
    if (!record) return {};
    ModeSchedule schedule = ScheduleFromRecord(*record);
    ShowScheduleSummary(p, schedule, rows, mapShown, leapYear);
    return schedule;
}

void WriteScheduleSummary(Screen& screen, const ModeSchedule& s, const MessageRows& rows, bool leapYear) {
    screen.TextColor(kStatusColour);
    // The text below is written without a GotoXY and so starts where clearing the row leaves the
    // cursor.
    ClearMessageRow(screen, rows[1]);
    if (s.ScheduleKind == ScheduleType::Phase) {
        screen.Write(cp437("Moderajat: "));
        screen.GotoXY(1, rows[2]);
        screen.WriteGlyphs(s.PhaseName[0] + ":" + PhaseLimitsText(s.PhaseStart[0], s.PhaseEnd[0], 2));
        for (int i = 1; i < kPhaseEntries; ++i)
            if (s.PhaseStart[i] > 0)
                screen.WriteGlyphs("  " + s.PhaseName[i] + ":" +
                                   PhaseLimitsText(s.PhaseStart[i], s.PhaseEnd[i], 3));
        screen.GotoXY(1, rows[3]);
        screen.Write(cp437("Modet vaihealueella: ").str() + s.PhaseRangeText);
    } else if (s.ScheduleKind == ScheduleType::Time) {
        constexpr auto utc = cp437(".  UTC ");
        // Spans the start of the first period to the end of the last in stored order. A time
        // schedule from ScheduleFromRecord has at least one period, so the index PeriodCount - 1
        // is not negative.
        screen.Write(FormatWhole(s.PeriodCount, 2) + cp437(" toimintajaksoa aikarajoissa: ").str() +
                     PeriodLimitText(s.PeriodStart[0], leapYear, utc) + " - " +
                     PeriodLimitText(s.PeriodEnd[s.PeriodCount - 1], leapYear, utc));
    }
}

void ShowScheduleSummary(Platform& p, const ModeSchedule& s, const MessageRows& rows, bool mapShown,
                         bool leapYear) {
    if (s.ScheduleKind == ScheduleType::None) return;
    WriteScheduleSummary(p.screen, s, rows, leapYear);
    p.Wait(kSummaryMilliseconds);
    // With the map on the screen only the message rows are cleared, to keep the map; otherwise the
    // whole screen goes.
    if (!mapShown) {
        p.screen.ClrScr();
        return;
    }
    for (int k : {2, 3, 1}) ClearMessageRow(p.screen, rows[k]);
}

void ShowScheduleLabels(Screen& s, const ModeSchedule& schedule) {
    s.TextColor(kStatusColour);
    if (schedule.ScheduleKind == ScheduleType::Phase) {
        s.GotoXY(kLabelColumn, 1);
        s.Write(cp437("Modealue  ").str() + schedule.PhaseRangeText);
        s.GotoXY(kModeLabelColumn, 1);
        s.Write(cp437("Mode "));
    } else if (schedule.ScheduleKind == ScheduleType::Time) {
        s.GotoXY(kLabelColumn, 1);
        s.Write(cp437("Transp. aikarajat"));
    }
}

// Overwrites only the changing part of the top row and relies on the labels already being there.
// When nothing applies, it writes blanks over the previous value.
void ShowCurrentMode(Screen& s, const ModeSchedule& schedule, double orbitPhase, const TimeBase& time) {
    s.TextColor(kStatusColour);
    if (schedule.ScheduleKind == ScheduleType::Phase) {
        const int i = CurrentPhaseEntry(schedule, orbitPhase);
        if (i < 0) {
            s.GotoXY(kNoModeColumn, 1);
            s.Write(std::string(kNoModeWidth, ' '));
            return;
        }
        s.GotoXY(kModeColumn, 1);
        s.WriteGlyphs(PaddedName(schedule.PhaseName[i]) + " " +
                      PhaseLimitsText(schedule.PhaseStart[i], schedule.PhaseEnd[i], 3));
    } else if (schedule.ScheduleKind == ScheduleType::Time) {
        const int i = RunningPeriod(schedule, time.CurrentDay, time.EpochYearOffset);
        s.GotoXY(kPeriodColumn, 1);
        if (i < 0) {
            s.Write(std::string(kNoPeriodWidth, ' '));
            return;
        }
        // The year whose days EpochYearOffset counts from.
        const bool leap = ScheduleLeapYear(time.Utc.Year);
        constexpr auto utc = cp437(". UTC ");
        // Each limit takes 15 places (2 + 1 + 2 for the date, 6 for the UTC text, 4 for the time),
        // so two limits and a mark make the 31 of kPeriodWidth.
        std::string text = PeriodLimitText(schedule.PeriodStart[i], leap, utc) + schedule.PeriodMark[i] +
                           PeriodLimitText(schedule.PeriodEnd[i], leap, utc);
        // A period without a mark is a place shorter; the space after it takes
        // away the last place of a marked period shown before.
        text.resize(std::max(text.size(), kPeriodWidth), ' ');
        s.WriteGlyphs(text);
    }
}

}  // namespace kiertola
