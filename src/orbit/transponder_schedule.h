// The transponder mode schedule of the current satellite: looked up in
// LIIKENNE.DTA each time a satellite becomes current, summarised on the
// message rows for three seconds, and shown on the top row while the
// satellite is up: the mode entry of the present orbit phase, or the
// operating period running now.
//
// Day numbers in LIIKENNE.DTA count the days of the current UTC year as
// CurrentDay counts them: 1 January 00:00 UTC = 1.0 and, in a leap year,
// 29 February = 60 and 1 March = 61. They are compared with CurrentDay as they
// are and shown with the leap day taken into account, so the date shown is
// the date on which the period runs.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/message_rows.h"
#include "orbit/time_base.h"
#include "orbit/transponder_file.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace kiertola {

enum class ScheduleType {
    None,   // no record for the satellite (or no LIIKENNE.DTA, or a record without entries)
    Phase,  // by orbit phase
    Time,   // by calendar time: every stored kind other than "phase"
};

struct ModeSchedule {
    ScheduleType ScheduleKind = ScheduleType::None;
    int PhaseCount = 0;  // 1..6
    std::array<std::string, kPhaseEntries> PhaseName;
    std::array<int, kPhaseEntries> PhaseStart{};  // 1/256 of a revolution
    std::array<int, kPhaseEntries> PhaseEnd{};
    std::string PhaseRangeText;                        // "  0-255" or "240-PERIGEE- 30"
    int PeriodCount = 0;                               // 1..30
    std::array<double, kPeriodEntries> PeriodStart{};  // day numbers of the current UTC year
    std::array<double, kPeriodEntries> PeriodEnd{};
    std::array<std::string, kPeriodEntries> PeriodMark;
};

// The schedule a record holds. Counts are limited to the record's six phase
// entries and thirty periods; a record with no entry of its kind (a count of
// 0 or less) is no schedule. Entries beyond the count stay cleared.
ModeSchedule ScheduleFromRecord(const ScheduleRecord& record);

// The last of records 0..6 whose satellite name equals name exactly. Records
// the file is too short to hold count as no record; nothing when the file
// cannot be opened or no record matches.
std::optional<ScheduleRecord> FindScheduleRecord(const Files& files, const std::string& name);

// The first entry (from 0) that holds the orbit phase, or -1. An entry whose
// end lies below its start runs through perigee. Phase 256, which the last
// 1/512 of a revolution rounds to, is phase 0.
int CurrentPhaseEntry(const ModeSchedule& schedule, double orbitPhase);
// The first period (from 0) running at currentDay, or -1.
int RunningPeriod(const ModeSchedule& schedule, double currentDay, double epochYearOffset);

// Whether the current UTC year (two digits, as the time base keeps it) is a leap year.
inline bool ScheduleLeapYear(int twoDigitYear) {
    return twoDigitYear % 4 == 0;
}
// The leap flag of the UTC year at a local clock reading with the configured
// time difference, for the summary at a satellite set-up, which may come
// before the time base has read the clock.
bool ScheduleLeapYearAt(const LocalDateTime& local, int timeDifference);

// A day number of the schedule as a calendar date and time of day.
CalendarTime PeriodCalendar(double day, bool leapYear);

// Looks up the satellite's record and, when it holds a schedule, shows the
// summary. The satellite set-up calls it once the elements are loaded.
ModeSchedule LoadModeSchedule(Platform& p, const std::string& currentName, const MessageRows& rows,
                              bool mapShown, bool leapYear);
// The summary on message rows 1..3 (row 1 cleared first), 3 s, then the
// screen cleared (map not yet shown) or message rows 2, 3 and 1 cleared.
// WriteScheduleSummary writes the summary alone.
void WriteScheduleSummary(Screen& s, const ModeSchedule& schedule, const MessageRows& rows, bool leapYear);
void ShowScheduleSummary(Platform& p, const ModeSchedule& schedule, const MessageRows& rows, bool mapShown,
                         bool leapYear);
// The label of row 1, once per pass of the satellite, after row 1 has been cleared.
void ShowScheduleLabels(Screen& s, const ModeSchedule& schedule);
// The mode entry or the running period on row 1; every loop pass while the
// satellite is up, a schedule exists and no pass search runs.
void ShowCurrentMode(Screen& s, const ModeSchedule& schedule, double orbitPhase, const TimeBase& time);

}  // namespace kiertola
