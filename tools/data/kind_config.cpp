// The configuration kinds of kiertola-data: configuration record (ASETUS.DTA),
// stations (ZAD.DTA), transponder modes (LIIKENNE.DTA), pairs (PARIVAL.DTA)
// and frequency list (AALTOLUE.DTA).
//
//   [configuration]                 ASETUS.DTA, one record
//   map_colour = 2                  MapColour, land colour of the map, 0..15
//   port = 1                        PortNumber: 1 = the card on 0x378 (LPT1), any other 0x278
//   control_pulse_ms = 50           ControlPulseMs, only shown at start-up
//   pulse_step = 10                 PulseStep of the frequency-pulse interval (F2/F3)
//   time_difference_hours = 2       TimeDifference: PC clock minus UTC, -23..23
//   antenna_threshold_degrees = 2.5 AntennaThreshold
//   rit_beep = true                 RitBeep (default false)
//   az_supervision_seconds = 90.0   AzSupervisionTime for a full turn; 0 = off (default 0)
//   el_supervision_seconds = 30.0   ElSupervisionTime for 90 degrees; 0 = off (default 0)
//   az_lock = true                  AzLock, el_lock = ElLock (default false)
//   unused_2 = 0, unused_18 = 0.0   the fields the tracker does not read (default 0)
//
//   [[station]]                     ZAD.DTA, six slots; one table per named station
//   slot = 1                        1..6 (default: the lowest free slot, in order)
//   name = "OH2AAA Espoo"           up to 15 characters; fewer than 2 mark an empty slot
//   latitude = 60.2                 degrees, north positive, -90..90
//   longitude = 24.8                degrees, east positive, -180..180
//   height_metres = 45.0            above sea level (default 0)
//
//   [transponder]                   LIIKENNE.DTA, seven satellite slots
//   start_station_automatically = false   byte 2 of record 0: take station slot 1 without asking
//   [[transponder.satellite]]
//   slot = 1                        1..7 (default: the lowest free slot, in order)
//   name = "AO-10"                  as in the elements file, up to 13 characters
//   kind = "phase"                  "phase" (by orbit phase) or "time" (by calendar time)
//   modes = [{ name = "B", start = 0, end = 100 }, ...]    1..6 entries, phases 0..255
//   periods = [{ start = "12-02 12:00", end = "12-03 06:30", mark = "-" }, ...]   1..30
//   phase_count, period_count       the stored counts (default: the entries listed)
//   unused_0, unused_2, unused_69, unused_219   bytes the tracker does not read (default 0 / "")
//
//   [[pair]]                        PARIVAL.DTA: record 0 (never read) and pairs 1..25
//   record = 1                      1..25 (default: the lowest free record, in order)
//   number = 1                      the number the F6 browser shows (default: the record)
//   first = "AO-10"                 satellite 1, which has priority; second = "FO-20"
//
//   [[frequency]]                   AALTOLUE.DTA, 21 records; the first of equal names wins
//   slot = 1                        1..21 (default: the lowest free slot, in order)
//   name = "AO-10"                  as in the elements file, up to 13 characters
//   uplink_mhz = 435.1              0 = none (default), and so downlink_mhz
//   tuning_mhz = 145.9              initial tuning of the RIT control; above 10 MHz turns it on
//   correction_khz = 0.0            receive-frequency correction (default 0)
//   fsk = false                     (default false)
//   unused_0 = [0, 0]               the two leading bytes (default 0)
//
// A period's start and end are day numbers of the current year, 1 January
// 00:00 UTC = 1.0, given as start_day = 336.5 or as a UTC date and time:
// "MM-DD HH:MM" counts the days of a common year, as the tracker shows them;
// "YYYY-MM-DD HH:MM" counts that year's own days (one more after February in
// a leap year). A period's mark defaults to "-". Flags (rit_beep, az_lock,
// el_lock, fsk, start_station_automatically) take true/false or the stored
// byte 0..255. Paths in messages count array entries from 1.
//
// An absent section makes no file; ZAD.DTA, PARIVAL.DTA and AALTOLUE.DTA are
// written with every record the tracker reads (unused ones zero) as soon as
// one entry is given, LIIKENNE.DTA as soon as [transponder] is. An unknown
// key, a wrong type, a value its field cannot hold or one outside its range
// (latitude 95, phase 300, map colour 16) is an error, and nothing is
// written. What the tracker handles in a defined way (a one-character
// station name, an incomplete pair, equal names, a tuning frequency of 10 MHz
// or less) is a warning at build and a problem at check.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "config/configuration_record.h"
#include "config/station_file.h"
#include "data/kinds.h"
#include "data/setup_reader.h"
#include "orbit/transponder_file.h"
#include "platform/clock.h"
#include "program/pair_file.h"
#include "radio/frequency_list.h"

namespace kiertola::data {

namespace {

// With at most 23 hours either way the UTC hour comes out between 0 - 23 = -23 and 23 + 23 = 46;
// one step of 24 turns these into 1 and 22.
constexpr int kMaxTimeDifference = 23;  // the clock brings the UTC hour into 0..23 with one step of 24
constexpr int kMapColours = 16;
// Stands in when the set-up gives no mark. A dump writes the mark of each listed period, so a
// stored empty mark is not turned into this one.
constexpr char kDefaultPeriodMark[] = "-";

// A flag byte other than 0 and 1 is kept as its number, 7 as 7, so that a dump does not flatten it
// to true.
std::string FlagText(uint8_t value) {
    return value == 0 ? "false" : value == 1 ? "true" : std::to_string(value);
}

// ---- reading the set-up -----------------------------------------------------------

// The tables of an array-of-tables section ([[station]]); empty when absent.
std::vector<const toml::table*> SectionEntries(BuildContext& ctx, const toml::node* node,
                                               const std::string& path) {
    // An absent section and a section of the wrong type both give an empty list, but the second
    // leaves an error in ctx. Elements that are no tables are reported one by one and left out,
    // while the tables around them are still collected.
    std::vector<const toml::table*> entries;
    if (!node) return entries;
    const auto* array = node->as_array();
    if (!array) {
        ctx.Error(node, path + " must be an array of tables: write [[" + path + "]]");
        return entries;
    }
    for (const auto& element : *array) {
        if (const auto* t = element.as_table())
            entries.push_back(t);
        else
            ctx.Error(&element, path + " must hold tables, not " + std::string(TypeName(element)));
    }
    return entries;
}

// Places entries in slots low..high: those with an explicit slot there, the
// others in the lowest free slots, in their order. Returns the slot of each
// entry, or nothing after an error.
std::optional<std::vector<int>> PlaceEntries(BuildContext& ctx, std::span<const std::optional<int>> wanted,
                                             std::span<const toml::table* const> tables, const char* slotKey,
                                             const std::string& path, int low, int autoLow, int high) {
    // Explicit slots are placed in a first pass and the rest in a second, so that an entry without
    // a slot cannot take one that a later entry asks for. With low 1 and wanted none, 1, none the
    // result is 2, 1, 3. An entry not placed keeps -1.
    std::vector<int> slots(wanted.size(), -1);
    std::vector<bool> taken(static_cast<std::size_t>(high + 1), false);
    bool ok = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!wanted[i]) continue;
        const int s = *wanted[i];
        // Skipped before `taken` is indexed. The entry keeps -1 without clearing `ok`, so a
        // returned list is fit for use only if ctx holds no new error; the Build functions compare
        // the count first.
        if (s < low || s > high) continue;  // already reported
        if (taken[s]) {
            ctx.Error(tables[i]->get(slotKey), path + "[" + std::to_string(i + 1) + "]." + slotKey + ": " +
                                                   std::to_string(s) + " is given twice");
            ok = false;
        }
        taken[s] = true;
        slots[i] = s;
    }
    // autoLow can lie above low: for pairs record 0 may be asked for, but the search starts at
    // record 1 and does not hand it out.
    int next = autoLow;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i]) continue;
        while (next <= high && taken[next]) ++next;
        if (next > high) {
            ctx.Error(tables[i], path + "[" + std::to_string(i + 1) + "]: no free " + slotKey + " left (" +
                                     std::to_string(autoLow) + ".." + std::to_string(high) + ")");
            return std::nullopt;
        }
        taken[next] = true;
        slots[i] = next++;
    }
    if (!ok) return std::nullopt;
    return slots;
}

// Encodes records into one file; an encoder's refusal (which the key checks
// should have caught) is an error at the section.
template <class Rec, class Encode>
std::optional<std::string> EncodeFile(BuildContext& ctx, const toml::node* at,
                                      const std::vector<Rec>& records, Encode encode,
                                      const std::string& path) {
    // Records follow one another without separators, so the vector must hold one for each place,
    // empty ones included. One refused record drops the whole file; the message counts records
    // from 0.
    std::string file;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const EncodedRecord e = encode(records[k]);
        if (!e) {
            ctx.Error(at, path + ": record " + std::to_string(k) + ": " + e.error);
            return std::nullopt;
        }
        file += AsText(e.bytes);
    }
    return file;
}

// ---- records of a file ----------------------------------------------------------

// The whole records of a file, at most `limit` of them.
std::vector<std::span<const uint8_t>> WholeRecords(std::string_view bytes, std::size_t size,
                                                   std::size_t limit) {
    // The spans point into `bytes` and copy nothing, so the file's text must outlive them.
    std::vector<std::span<const uint8_t>> records;
    const auto all = AsBytes(bytes);
    // A tail shorter than a record is left out: 250 bytes at a size of 100 give two records. A
    // file shorter than one record gives none, and the callers must cope with an empty list.
    for (std::size_t k = 0; k < limit && (k + 1) * size <= all.size(); ++k)
        records.push_back(all.subspan(k * size, size));
    return records;
}

// The records a dump lists: those that hold something; when none does,
// record `first` all the same, so that the build makes the file again.
template <class Rec>
std::vector<std::size_t> ListedRecords(const std::vector<Rec>& records, std::size_t first) {
    // A record is left out when it compares equal to a default Rec. The indices count from 0; the
    // dumps write them as slot k + 1, or as k itself for pairs.
    std::vector<std::size_t> listed;
    for (std::size_t k = 0; k < records.size(); ++k)
        if (!(records[k] == Rec{})) listed.push_back(k);
    // `first` is cut to the last record present: a pair file with only record 0 lists record 0,
    // although 1 is asked for. An empty file lists nothing.
    if (listed.empty() && !records.empty()) listed.push_back(std::min(first, records.size() - 1));
    return listed;
}

template <class Rec, class Decode>
std::vector<Rec> DecodeAll(std::string_view bytes, std::size_t size, std::size_t limit, Decode decode) {
    std::vector<Rec> records;
    for (const auto& record : WholeRecords(bytes, size, limit)) records.push_back(decode(record));
    return records;
}

// ---- ASETUS.DTA ---------------------------------------------------------------------

std::vector<FieldFault> ConfigurationFaults(const ConfigurationRecord& r) {
    // Serves the check of a stored record. The build does not call it: there the same two limits
    // are the bounds given to Int16, so a change here must be made in BuildConfiguration too.
    std::vector<FieldFault> faults;
    if (r.MapColour < 0 || r.MapColour >= kMapColours)
        faults.push_back({"map_colour", std::to_string(r.MapColour) + " is not a colour 0..15"});
    if (std::abs(r.TimeDifference) > kMaxTimeDifference)
        faults.push_back({"time_difference_hours", std::to_string(r.TimeDifference) +
                                                       " hours is outside -23..23: the clock cannot bring "
                                                       "the UTC hour into 0..23"});
    return faults;
}

// ---- ZAD.DTA ------------------------------------------------------------------------

// The faults of a named station; an empty slot's coordinates are never read.
std::vector<FieldFault> StationFaults(const StationRecord& r) {
    // A name of one character is reported although the slot counts as empty; a name of none is
    // simply a free slot and yields no fault. Only then does the empty-slot test end the work,
    // before the coordinates are looked at.
    std::vector<FieldFault> faults;
    if (r.Name.size() == 1)
        faults.push_back({"name", "the one-character name " + Shown(r.Name) + " counts as an empty slot"});
    if (IsEmptySlot(r)) return faults;
    if (!(std::fabs(r.Latitude) <= 90))
        faults.push_back({"latitude", Plain(r.Latitude) + " is outside -90..90"});
    if (!(std::fabs(r.Longitude) <= 180))
        faults.push_back({"longitude", Plain(r.Longitude) + " is outside -180..180"});
    return faults;
}

// ---- LIIKENNE.DTA -------------------------------------------------------------------

// Days before each month of a common year, by month 1..12: the count the
// tracker's own date display uses.
constexpr std::array<int, 13> kDaysBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Entry 0 is a filler, so that months 1..12 index directly. February stands at 28; ParsePeriodTime
// adds the leap day.
constexpr std::array<int, 13> kMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kMinutesPerDay = 24 * 60;

// Day number of a day of year (1 January = 1) and a UTC minute of that day.
double PeriodDay(int dayOfYear, int minuteOfDay) {
    // Noon on 2 December is day 334 + 2 = 336 and minute 720, hence 336 + 720 / 1440 = 336.5.
    // Without the cast the division would be whole and give 0 for each minute of the day.
    return dayOfYear + minuteOfDay / static_cast<double>(kMinutesPerDay);
}

// "MM-DD HH:MM" (a common year) or "YYYY-MM-DD HH:MM" (that year), UTC.
std::optional<double> ParsePeriodTime(const std::string& text, std::string& why) {
    // [YYYY-]M[M]-D[D] H[H]:MM, with a space or a T between date and time.
    auto digits = [&](std::size_t& i, std::size_t lo, std::size_t hi, int& out) {
        // Reads up to hi digits at i and succeeds with at least lo of them. i moves forward even
        // on failure, so a caller that may want to go back needs an index of its own. With hi at
        // most 4 the number stays below 10000.
        std::size_t n = 0;
        out = 0;
        while (i < text.size() && n < hi && text[i] >= '0' && text[i] <= '9')
            out = out * 10 + (text[i++] - '0'), ++n;
        return n >= lo;
    };
    // Takes one character out of `set`, so " T" accepts a space or a T; i moves only when it
    // matches.
    auto expect = [&](std::size_t& i, const char* set) {
        if (i >= text.size() || !std::strchr(set, text[i])) return false;
        ++i;
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool hasYear = false;
    std::size_t i = 0;
    bool ok = false;
    {
        // The year is tried on a separate index, and i follows only when exactly four digits and a
        // hyphen were read. For "12-02 12:00" the trial stops with j = 2, i is still 0, and the
        // same digits are read again as the month.
        std::size_t j = 0;
        int first = 0;
        if (digits(j, 1, 4, first) && j == 4 && expect(j, "-")) {
            hasYear = true;
            year = first;
            i = j;
        }
        // The parts are read left to right and the first that does not fit ends the chain. Month,
        // day and hour may have one digit, minutes need two, and i == text.size() refuses anything
        // after them.
        ok = digits(i, 1, 2, month) && expect(i, "-") && digits(i, 1, 2, day) && expect(i, " T") &&
             digits(i, 1, 2, hour) && expect(i, ":") && digits(i, 2, 2, minute) && i == text.size();
    }
    if (!ok) {
        why = "is not \"MM-DD HH:MM\" or \"YYYY-MM-DD HH:MM\" (UTC)";
        return std::nullopt;
    }
    // Has to come before kMonthDays and kDaysBefore are indexed, since two digits can also read as
    // 0 or 13..99.
    if (month < 1 || month > 12) {
        why = "has no month " + std::to_string(month);
        return std::nullopt;
    }
    const bool leap = hasYear && IsLeapYear(year);
    // February has 29 days only when a leap year is given: "2024-02-29 00:00" is accepted, "02-29
    // 00:00" is not.
    const int monthDays = kMonthDays[month] + (leap && month == 2 ? 1 : 0);
    if (day < 1 || day > monthDays) {
        why = month == 2 && day == 29
                  ? "is 29 February: give the year (\"YYYY-02-29 HH:MM\")"
                  : "has no day " + std::to_string(day) + " in month " + std::to_string(month);
        return std::nullopt;
    }
    if (hour > 23 || minute > 59) {
        why = "has no time " + std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
        return std::nullopt;
    }
    // "2024-03-01 06:00" gives 59 + 1 + 1 = 61 and so 61.25; without the year the same date gives
    // 60.25. January and February need no extra day, as the leap day comes after them or is
    // counted in `day`.
    const int dayOfYear = kDaysBefore[month] + day + (leap && month > 2 ? 1 : 0);
    return PeriodDay(dayOfYear, hour * 60 + minute);
}

// "MM-DD HH:MM" for a day number when that text reads back as the same Float48.
std::optional<std::string> PeriodTimeText(double day) {
    // Only day numbers of a common year have a text without a year; day 366 and anything below 1
    // are left to the caller to write as a number. The negated test also turns away a NaN.
    if (!(day >= 1 && day < 366)) return std::nullopt;
    const int dayOfYear = static_cast<int>(std::floor(day));
    const int minuteOfDay = static_cast<int>(std::lround((day - dayOfYear) * kMinutesPerDay));
    // A fraction just under a whole day rounds up to 1440, which would print as 24:00: 10.9999
    // gives 1439.856 and so 1440.
    if (minuteOfDay >= kMinutesPerDay) return std::nullopt;
    const Float48Encoding stored = EncodeFloat48(day);
    const Float48Encoding text = EncodeFloat48(PeriodDay(dayOfYear, minuteOfDay));
    // Compared as stored bytes, not as doubles: what counts is that a build from the text writes
    // the same six bytes. A time with seconds in it fails here and is dumped as a day number.
    if (!stored || !text || stored.bytes != text.bytes) return std::nullopt;
    // Searched from December down to the first month with fewer days before it than dayOfYear. Day
    // 59 passes March, which has 59 before it, and stops at February as 59 - 31 = 28. January,
    // with 0, ends the search for any day from 1.
    int month = 12;
    while (dayOfYear <= kDaysBefore[month]) --month;
    char out[32];
    std::snprintf(out, sizeof out, "%02d-%02d %02d:%02d", month, dayOfYear - kDaysBefore[month],
                  minuteOfDay / 60, minuteOfDay % 60);
    return std::string(out);
}

bool IsEmptyMode(const ScheduleRecord& r, int i) {
    return r.PhaseName[i].empty() && r.PhaseStart[i] == 0 && r.PhaseEnd[i] == 0;
}
// A period with zero times but a mark is not empty, so the dump lists it even beyond the stored
// count.
bool IsEmptyPeriod(const ScheduleRecord& r, int i) {
    return r.PeriodStart[i] == 0 && r.PeriodEnd[i] == 0 && r.PeriodMark[i].empty();
}

// The entries a dump lists: the stored count (within the record), and any
// later entry that holds something.
int ListedEntries(int count, int capacity, const auto& isEmpty) {
    // The stored count can be any Int16, so it is first brought within the record. With a count of
    // 2 and something in the fifth of 6 entries the result is 5; blank entries inside that number
    // are kept, so the others stay in their places.
    int listed = std::clamp(count, 0, capacity);
    for (int i = capacity - 1; i >= listed; --i)
        if (!isEmpty(i)) return i + 1;
    return listed;
}

std::vector<FieldFault> ScheduleFaults(const ScheduleRecord& r) {
    // Only the list that the schedule's kind uses is judged: modes for a phase schedule, periods
    // for the rest. Keys in the faults count entries from 1, as the set-up's own messages do.
    std::vector<FieldFault> faults;
    if (r.SatelliteName.empty()) return faults;  // the satellite of no slot: never matched
    if (IsPhaseSchedule(r)) {
        // The count is checked first and a bad one ends the work, because the loop below uses it
        // to index arrays of kPhaseEntries.
        if (r.PhaseCount < 1 || r.PhaseCount > kPhaseEntries) {
            faults.push_back(
                {"phase_count", std::to_string(r.PhaseCount) + " phase entries; a schedule has 1..6"});
            return faults;
        }
        for (int i = 0; i < r.PhaseCount; ++i) {
            const std::string entry = "modes[" + std::to_string(i + 1) + "].";
            if (r.PhaseStart[i] < 0 || r.PhaseStart[i] >= kPhaseSteps)
                faults.push_back({entry + "start", std::to_string(r.PhaseStart[i]) + " is outside 0..255"});
            if (r.PhaseEnd[i] < 0 || r.PhaseEnd[i] >= kPhaseSteps)
                faults.push_back({entry + "end", std::to_string(r.PhaseEnd[i]) + " is outside 0..255"});
        }
        return faults;
    }
    // Reported, but the periods are still checked, since a kind other than "phase" runs as a time
    // schedule.
    if (r.Kind != "time")
        faults.push_back(
            {"kind", "kind " + Shown(r.Kind) + " is not \"phase\": the tracker takes it as \"time\""});
    if (r.PeriodCount < 1 || r.PeriodCount > kPeriodEntries) {
        faults.push_back({"period_count", std::to_string(r.PeriodCount) + " periods; a schedule has 1..30"});
        return faults;
    }
    for (int i = 0; i < r.PeriodCount; ++i)
        if (r.PeriodEnd[i] < r.PeriodStart[i])
            faults.push_back(
                {"periods[" + std::to_string(i + 1) + "].end", "ends before it starts: it never runs"});
    return faults;
}

// ---- PARIVAL.DTA --------------------------------------------------------------------

std::vector<FieldFault> PairFaults(const PairRecord& r, int record) {
    // Shared by the build, which turns the faults into warnings, and the check, which turns them
    // into problems; `record` is the place in the file, from 0.
    std::vector<FieldFault> faults;
    // True when exactly one name is missing; two empty names are a blank record and no fault. The
    // key names the missing one.
    if (r.FirstName.empty() != r.SecondName.empty())
        faults.push_back({r.FirstName.empty() ? "first" : "second",
                          "one name is empty: the pair is incomplete and "
                          "the F6 browser skips it"});
    // A pair stored in record 3 with number 7 is shown as 7 but chosen with 3. Incomplete pairs
    // are left out, as the browser skips them.
    if (IsCompletePair(r) && r.PairNumber != record)
        faults.push_back({"number", "the browser shows pair number " + std::to_string(r.PairNumber) +
                                        ", but the start-up parameter " + std::to_string(record) +
                                        " selects this pair"});
    return faults;
}

// ---- AALTOLUE.DTA -------------------------------------------------------------------

std::vector<FieldFault> FrequencyFaults(const FrequencyRecord& r) {
    // Shared by BuildFrequencies and CheckFrequencies. The build already gives 0 as the lower
    // bound of the three frequencies, so the first test matters mainly for a stored file.
    std::vector<FieldFault> faults;
    const std::pair<const char*, double> frequencies[] = {
        {"uplink_mhz", r.Uplink}, {"downlink_mhz", r.Downlink}, {"tuning_mhz", r.InitialTuning}};
    for (const auto& [key, mhz] : frequencies)
        if (mhz < 0) faults.push_back({key, Plain(mhz) + " MHz is below 0"});
    // 0 means no tuning and is no fault. The limit itself is reported, as control needs a value
    // above it: 10 MHz is named, 10.1 is not.
    if (r.InitialTuning > 0 && r.InitialTuning <= kFrequencyControlMinMhz)
        faults.push_back(
            {"tuning_mhz",
             Plain(r.InitialTuning) + " MHz is not above 10 MHz: receiver frequency control stays off"});
    return faults;
}

}  // namespace

// ==== configuration =====================================================================

void BuildConfiguration(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "configuration");
    if (!table) return;
    // The keys allowed in the section. One that is read below must stand here as well, or setting
    // it is refused as unknown.
    Keys k(ctx, *table, "configuration",
           {"map_colour", "port", "control_pulse_ms", "pulse_step", "time_difference_hours",
            "antenna_threshold_degrees", "rit_beep", "az_supervision_seconds", "el_supervision_seconds",
            "az_lock", "el_lock", "unused_2", "unused_18"});
    ConfigurationRecord r;
    // A last argument of std::nullopt makes the key required; a number there is the value taken
    // when the key is absent.
    r.MapColour = k.Int16("map_colour", 0, kMapColours - 1, std::nullopt);
    r.unused2 = k.Int16("unused_2", kInt16Min, kInt16Max, 0);
    r.PortNumber = k.Int16("port", kInt16Min, kInt16Max, std::nullopt);
    r.ControlPulseMs = k.Int16("control_pulse_ms", kInt16Min, kInt16Max, std::nullopt);
    r.PulseStep = k.Int16("pulse_step", kInt16Min, kInt16Max, std::nullopt);
    r.TimeDifference =
        k.Int16("time_difference_hours", -kMaxTimeDifference, kMaxTimeDifference, std::nullopt);
    r.AntennaThreshold = k.Real("antenna_threshold_degrees", std::nullopt);
    r.unused18 = k.Real("unused_18", 0.0);
    r.RitBeep = k.Flag("rit_beep", 0);
    r.AzSupervisionTime = k.Real("az_supervision_seconds", 0.0);
    r.ElSupervisionTime = k.Real("el_supervision_seconds", 0.0);
    r.AzLock = k.Flag("az_lock", 0);
    r.ElLock = k.Flag("el_lock", 0);
    // Asked only after the last key, so that one run reports the faults of the whole section.
    if (k.Failed()) return;
    const auto file = EncodeFile(ctx, table, std::vector{r}, EncodeConfigurationRecord, "configuration");
    if (file) out[kConfigurationFile] = *file;
}

// Written in the form BuildConfiguration reads; the fields the tracker uses appear even at their
// defaults. The size notes come first and are the whole output when there is not even one full
// record.
std::string DumpConfiguration(std::string_view bytes, DumpContext&) {
    const auto records = WholeRecords(bytes, kConfigurationRecordSize, 1);
    std::string s = SizeNotes(bytes, kConfigurationRecordSize, 1);
    if (records.empty()) return s;
    const ConfigurationRecord r = DecodeConfigurationRecord(records[0]);
    s += "[configuration]\n";
    s += "map_colour = " + std::to_string(r.MapColour) + "\n";
    s += "port = " + std::to_string(r.PortNumber) + "\n";
    s += "control_pulse_ms = " + std::to_string(r.ControlPulseMs) + "\n";
    s += "pulse_step = " + std::to_string(r.PulseStep) + "\n";
    s += "time_difference_hours = " + std::to_string(r.TimeDifference) + "\n";
    s += "antenna_threshold_degrees = " + Float48Number(r.AntennaThreshold) + "\n";
    s += "rit_beep = " + FlagText(r.RitBeep) + "\n";
    s += "az_supervision_seconds = " + Float48Number(r.AzSupervisionTime) + "\n";
    s += "el_supervision_seconds = " + Float48Number(r.ElSupervisionTime) + "\n";
    s += "az_lock = " + FlagText(r.AzLock) + "\n";
    s += "el_lock = " + FlagText(r.ElLock) + "\n";
    if (r.unused2 != 0) s += "unused_2 = " + std::to_string(r.unused2) + "\n";
    if (r.unused18 != 0) s += "unused_18 = " + Float48Number(r.unused18) + "\n";
    return s;
}

void CheckConfiguration(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kConfigurationFile, kConfigurationRecordSize, 1, problems);
    for (const auto& record : WholeRecords(bytes, kConfigurationRecordSize, 1))
        for (const auto& f : ConfigurationFaults(DecodeConfigurationRecord(record)))
            problems.push_back({kConfigurationFile, 0, f.key, f.what});
}

// ==== stations ==========================================================================

void BuildStations(BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get("station");
    const auto tables = SectionEntries(ctx, section, "station");
    if (tables.empty()) return;
    // Errors of other kinds may already stand in ctx, so the later test compares with this count
    // and not with 0.
    const std::size_t errorsBefore = ctx.errors.size();
    std::vector<std::optional<int>> wanted;
    std::vector<StationRecord> stations;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys k(ctx, *tables[i], "station[" + std::to_string(i + 1) + "]",
               {"slot", "name", "latitude", "longitude", "height_metres"});
        // `wanted`, `stations` and `tables` run in step: an entry is pushed to both lists even
        // after an error, so index i means the same table in all three.
        wanted.push_back(k.Slot("slot", 1, kStationSlots));
        StationRecord r;
        r.Name = k.Text("name", kStationNameCapacity, std::nullopt);
        r.Latitude = k.Real("latitude", std::nullopt, -90, 90);
        r.Longitude = k.Real("longitude", std::nullopt, -180, 180);
        r.Height = k.Real("height_metres", 0.0);
        // Only a warning, since a short name is a valid way to mark the slot as empty. A failed
        // read is left out, as its name may not be what the set-up gave.
        if (!k.Failed() && IsEmptySlot(r))
            k.Warn("name", "fewer than 2 characters: the tracker takes the slot as empty");
        stations.push_back(r);
    }
    const auto slots = PlaceEntries(ctx, wanted, tables, "slot", "station", 1, 1, kStationSlots);
    // This must stand before the slots are used: an entry with a bad slot still has -1, which
    // would index the file at -2.
    if (!slots || ctx.errors.size() != errorsBefore) return;
    // All the slots are made blank first; the given stations then replace theirs, so gaps stay as
    // empty records and the file has its full length.
    std::vector<StationRecord> file(kStationSlots);
    for (std::size_t i = 0; i < stations.size(); ++i) file[(*slots)[i] - 1] = stations[i];
    if (const auto bytes = EncodeFile(ctx, section, file, EncodeStationRecord, "station"))
        out[kStationFile] = *bytes;
}

// Blank slots are skipped and the slot number is written out, so the stations return to their own
// places at a build. In a file of blank slots alone, slot 1 is listed.
std::string DumpStations(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kStationRecordSize, kStationSlots);
    const auto records =
        DecodeAll<StationRecord>(bytes, kStationRecordSize, kStationSlots, DecodeStationRecord);
    for (const std::size_t k : ListedRecords(records, 0)) {
        const StationRecord& r = records[k];
        s += "[[station]]\n";
        s += "slot = " + std::to_string(k + 1) + "\n";
        s += "name = " + TomlString(r.Name) + "\n";
        s += "latitude = " + Float48Number(r.Latitude) + "\n";
        s += "longitude = " + Float48Number(r.Longitude) + "\n";
        s += "height_metres = " + Float48Number(r.Height) + "\n\n";
    }
    return s;
}

void CheckStations(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kStationFile, kStationRecordSize, kStationSlots, problems);
    const auto records = WholeRecords(bytes, kStationRecordSize, kStationSlots);
    bool named = false;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const StationRecord r = DecodeStationRecord(records[k]);
        named = named || !IsEmptySlot(r);
        for (const auto& f : StationFaults(r))
            problems.push_back({kStationFile, static_cast<int>(k), f.key, f.what});
    }
    // Record -1 marks a problem of the whole file. A file without one whole record is left to
    // CheckSize.
    if (!records.empty() && !named)
        problems.push_back({kStationFile, -1, "",
                            "no slot has a name of 2 or more characters: the station "
                            "choice at start-up lists none"});
}

// ==== transponder modes =================================================================

namespace {

void ReadModes(Keys& k, ScheduleRecord& r, BuildContext& ctx) {
    // kPhaseEntries goes to Array as the limit, and the loop relies on it, as i indexes the
    // record's arrays directly. An absent key leaves the modes blank.
    const toml::array* modes = k.Array("modes", kPhaseEntries);
    if (!modes) return;
    for (std::size_t i = 0; i < modes->size(); ++i) {
        const toml::node& node = *modes->get(i);
        const std::string where = k.Path("modes") + "[" + std::to_string(i + 1) + "]";
        const auto* table = node.as_table();
        if (!table) {
            k.Error(&node, std::string("modes must hold tables { name, start, end }, not ") + TypeName(node));
            continue;
        }
        Keys m(ctx, *table, where, {"name", "start", "end"});
        r.PhaseName[i] = m.Text("name", kModeNameCapacity, std::nullopt);
        r.PhaseStart[i] = m.Int16("start", 0, kPhaseSteps - 1, std::nullopt);
        r.PhaseEnd[i] = m.Int16("end", 0, kPhaseSteps - 1, std::nullopt);
    }
}

// A period's start or end: a UTC date and time under `key`, or the day number under `dayKey`.
double ReadPeriodTime(Keys& p, const char* key, const char* dayKey) {
    // Both are fetched before anything is decided, as having both and having neither are errors of
    // their own. The 0 returned after an error serves only to go on reading: the error stops the
    // file.
    const toml::node* text = p.Get(key);
    const toml::node* day = p.Get(dayKey);
    if (text && day) {
        p.Error(dayKey, std::string("give ") + key + " or " + dayKey + ", not both");
        return 0;
    }
    if (day) return p.Real(dayKey, std::nullopt);
    if (!text) {
        p.Error(&p.Table(), std::string(key) + " (or " + dayKey + ") is missing");
        return 0;
    }
    const auto* value = text->as_string();
    if (!value) {
        p.Error(key, std::string("must be a text \"MM-DD HH:MM\", not ") + TypeName(*text));
        return 0;
    }
    std::string why;
    const auto parsed = ParsePeriodTime(value->get(), why);
    if (!parsed) p.Error(key, Quoted(value->get()) + " " + why);
    return parsed.value_or(0);
}

void ReadPeriods(Keys& k, ScheduleRecord& r, BuildContext& ctx) {
    const toml::array* periods = k.Array("periods", kPeriodEntries);
    if (!periods) return;
    for (std::size_t i = 0; i < periods->size(); ++i) {
        const toml::node& node = *periods->get(i);
        const std::string where = k.Path("periods") + "[" + std::to_string(i + 1) + "]";
        const auto* table = node.as_table();
        if (!table) {
            k.Error(&node,
                    std::string("periods must hold tables { start, end, mark }, not ") + TypeName(node));
            continue;
        }
        Keys p(ctx, *table, where, {"start", "start_day", "end", "end_day", "mark"});
        r.PeriodStart[i] = ReadPeriodTime(p, "start", "start_day");
        r.PeriodEnd[i] = ReadPeriodTime(p, "end", "end_day");
        r.PeriodMark[i] = p.Text("mark", kPeriodMarkCapacity, kDefaultPeriodMark);
        // Skipped after a failed read, where a 0 in place of the end would look like an early one.
        // Both times are days of one year, so a period from 12-30 to 01-02 runs from 364 to 2 and
        // gets the warning.
        if (!p.Failed() && r.PeriodEnd[i] < r.PeriodStart[i])
            p.Warn(p.Get("end") ? "end" : "end_day", "ends before it starts: the period never runs");
    }
}

void ReadUnusedTexts(Keys& k, const char* key, std::array<std::string, kPeriodEntries>& texts) {
    // A shorter array leaves the remaining texts empty, which suits the dump: it cuts the list
    // after the last text that is not empty.
    const toml::array* array = k.Array(key, kPeriodEntries);
    if (!array) return;
    for (std::size_t i = 0; i < array->size(); ++i)
        texts[i] = k.TextOf(key, *array->get(i), kUnusedTextCapacity);
}

ScheduleRecord ReadSatellite(Keys& k, BuildContext& ctx) {
    // Counts errors in ctx instead of asking k, because the entries of modes and periods are read
    // through Keys of their own.
    const std::size_t errorsBefore = ctx.errors.size();
    ScheduleRecord r;
    r.SatelliteName = k.Text("name", kScheduleNameCapacity, std::nullopt);
    r.Kind = k.Text("kind", kScheduleKindCapacity, std::nullopt);
    r.unused0 = k.Int16("unused_0", kInt16Min, kInt16Max, 0);
    r.StartCommand = k.Flag("unused_2", 0);
    ReadModes(k, r, ctx);
    ReadPeriods(k, r, ctx);
    // The number of entries under a key, 0 when it is absent or no array. It is the default of the
    // stored count, so phase_count is needed in the set-up only where the count differs from the
    // list.
    const auto listed = [&](const char* key) {
        const toml::node* n = k.Get(key);
        return static_cast<long long>(n && n->is_array() ? n->as_array()->size() : 0);
    };
    r.PhaseCount = k.Int16("phase_count", 0, kPhaseEntries, listed("modes"));
    r.PeriodCount = k.Int16("period_count", 0, kPeriodEntries, listed("periods"));
    ReadUnusedTexts(k, "unused_69", r.unused69);
    ReadUnusedTexts(k, "unused_219", r.unused219);
    if (ctx.errors.size() != errorsBefore) return r;
    // A schedule without a satellite is not matched, so nothing is said of it. The tests exclude
    // one another: a satellite gets one warning at most from here.
    if (!r.SatelliteName.empty()) {
        if (r.Kind != "phase" && r.Kind != "time")
            k.Warn("kind",
                   Shown(r.Kind) + " is neither \"phase\" nor \"time\": the tracker takes it as \"time\"");
        else if (IsPhaseSchedule(r) && r.PhaseCount == 0)
            k.Warn("modes", "a phase schedule without mode entries");
        else if (!IsPhaseSchedule(r) && r.PeriodCount == 0)
            k.Warn("periods", "a time schedule without periods");
    }
    return r;
}

}  // namespace

void BuildTransponder(BuildContext& ctx, FileSet& out) {
    // Unlike the other lists this one depends on the section alone: with [transponder] present and
    // no satellites, a file of blank schedules with the start command is still made.
    const toml::table* table = SectionTable(ctx, "transponder");
    if (!table) return;
    const std::size_t errorsBefore = ctx.errors.size();
    Keys t(ctx, *table, "transponder", {"start_station_automatically", "satellite"});
    const uint8_t startCommand = t.Flag("start_station_automatically", 0);
    const auto tables = SectionEntries(ctx, table->get("satellite"), "transponder.satellite");
    std::vector<std::optional<int>> wanted;
    std::vector<ScheduleRecord> satellites;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys k(ctx, *tables[i], "transponder.satellite[" + std::to_string(i + 1) + "]",
               {"slot", "name", "kind", "modes", "periods", "phase_count", "period_count", "unused_0",
                "unused_2", "unused_69", "unused_219"});
        wanted.push_back(k.Slot("slot", 1, kScheduleSlots));
        satellites.push_back(ReadSatellite(k, ctx));
    }
    const auto slots =
        PlaceEntries(ctx, wanted, tables, "slot", "transponder.satellite", 1, 1, kScheduleSlots);
    if (!slots || ctx.errors.size() != errorsBefore) return;
    std::vector<ScheduleRecord> file(kScheduleSlots);
    for (std::size_t i = 0; i < satellites.size(); ++i) {
        const int record = (*slots)[i] - 1;
        // Byte 2 of record 0 belongs to start_station_automatically and is overwritten below, so a
        // value given through slot 1's unused_2 would be lost without a word; it is refused
        // instead.
        if (record == 0 && satellites[i].StartCommand != 0) {
            ctx.Error(tables[i]->get("unused_2"),
                      "transponder.satellite[" + std::to_string(i + 1) +
                          "].unused_2: byte 2 of record 0 is the start-up command: "
                          "set start_station_automatically in [transponder]");
            return;
        }
        file[record] = satellites[i];
    }
    // After the copying, because a satellite in slot 1 replaces the whole record 0 and its start
    // command with it.
    file[0].StartCommand = startCommand;
    // Compares slots and not the order of the tables, as explicit slots can differ from it. With
    // the same name first in slot 5 and then in slot 2, the second table gets the warning, since
    // slot 5 is the later one.
    for (std::size_t i = 0; i < satellites.size(); ++i)
        for (std::size_t j = 0; j < satellites.size(); ++j)
            if (!satellites[i].SatelliteName.empty() &&
                satellites[j].SatelliteName == satellites[i].SatelliteName && (*slots)[j] > (*slots)[i]) {
                const toml::node* at = tables[i]->get("name");
                Warn(ctx, at ? at : tables[i],
                     "transponder.satellite[" + std::to_string(i + 1) +
                         "].name: " + Shown(satellites[i].SatelliteName) + " has another schedule in slot " +
                         std::to_string((*slots)[j]) + ": the tracker uses the later slot");
                break;
            }
    if (const auto bytes = EncodeFile(ctx, table, file, EncodeScheduleRecord, "transponder"))
        out[kTransponderFile] = *bytes;
}

std::string DumpTransponder(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kScheduleRecordSize, kScheduleSlots);
    const auto records = WholeRecords(bytes, kScheduleRecordSize, kScheduleSlots);
    if (records.empty()) return s;
    s += "[transponder]\n";
    // Read straight from record 0, so it is written even when the satellite in slot 1 is blank and
    // gets no table.
    s += "start_station_automatically = " + FlagText(records[0][kStartCommandOffset]) + "\n\n";
    for (std::size_t k = 0; k < records.size(); ++k) {
        ScheduleRecord r = DecodeScheduleRecord(records[k]);
        // Cleared so that it is not written again as slot 1's unused_2, which the build refuses,
        // and so that a start command alone does not make the record look filled.
        if (k == 0) r.StartCommand = 0;  // in [transponder]
        if (r == ScheduleRecord{}) continue;
        s += "[[transponder.satellite]]\n";
        s += "slot = " + std::to_string(k + 1) + "\n";
        s += "name = " + TomlString(r.SatelliteName) + "\n";
        s += "kind = " + TomlString(r.Kind) + "\n";
        // Entries beyond the stored count are listed when they hold something, and the count is
        // then written on its own: 2 counted and 5 listed give phase_count = 2.
        const int modes =
            ListedEntries(r.PhaseCount, kPhaseEntries, [&](int i) { return IsEmptyMode(r, i); });
        if (modes > 0) {
            s += "modes = [\n";
            for (int i = 0; i < modes; ++i)
                s += "    { name = " + TomlString(r.PhaseName[i]) +
                     ", start = " + std::to_string(r.PhaseStart[i]) +
                     ", end = " + std::to_string(r.PhaseEnd[i]) + " },\n";
            s += "]\n";
        }
        if (r.PhaseCount != modes) s += "phase_count = " + std::to_string(r.PhaseCount) + "\n";
        const int periods =
            ListedEntries(r.PeriodCount, kPeriodEntries, [&](int i) { return IsEmptyPeriod(r, i); });
        if (periods > 0) {
            s += "periods = [\n";
            // The two forms ReadPeriodTime accepts: 336.5 becomes start = "12-02 12:00", while a
            // day that does not fall on a whole minute becomes start_day with its number.
            const auto time = [](const char* key, double day) {
                const auto text = PeriodTimeText(day);
                return text ? std::string(key) + " = " + Quoted(*text)
                            : std::string(key) + "_day = " + Float48Number(day);
            };
            for (int i = 0; i < periods; ++i)
                s += "    { " + time("start", r.PeriodStart[i]) + ", " + time("end", r.PeriodEnd[i]) +
                     ", mark = " + TomlString(r.PeriodMark[i]) + " },\n";
            s += "]\n";
        }
        if (r.PeriodCount != periods) s += "period_count = " + std::to_string(r.PeriodCount) + "\n";
        if (r.unused0 != 0) s += "unused_0 = " + std::to_string(r.unused0) + "\n";
        if (r.StartCommand != 0) s += "unused_2 = " + std::to_string(r.StartCommand) + "\n";
        const auto texts = [&](const char* key, const std::array<std::string, kPeriodEntries>& block) {
            // Searched from the back for the last text that is not empty; last.base() is then one
            // past it. For "a", "", "b" and 27 empty ones the list ends after "b", and the empty
            // text between keeps its place.
            const auto last =
                std::find_if(block.rbegin(), block.rend(), [](const std::string& t) { return !t.empty(); });
            if (last == block.rend()) return;
            s += std::string(key) + " = [";
            for (auto it = block.begin(); it != last.base(); ++it)
                s += (it == block.begin() ? "" : ", ") + TomlString(*it);
            s += "]\n";
        };
        texts("unused_69", r.unused69);
        texts("unused_219", r.unused219);
        s += "\n";
    }
    return s;
}

void CheckTransponder(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kTransponderFile, kScheduleRecordSize, kScheduleSlots, problems);
    const auto records = WholeRecords(bytes, kScheduleRecordSize, kScheduleSlots);
    std::vector<ScheduleRecord> schedules;
    for (const auto& record : records) schedules.push_back(DecodeScheduleRecord(record));
    for (std::size_t k = 0; k < schedules.size(); ++k) {
        for (const auto& f : ScheduleFaults(schedules[k]))
            problems.push_back({kTransponderFile, static_cast<int>(k), f.key, f.what});
        const std::string& name = schedules[k].SatelliteName;
        // The overridden record is the one reported, and only once, with the next record of the
        // same name. Nameless records do not enter the loop.
        for (std::size_t later = k + 1; later < schedules.size() && !name.empty(); ++later)
            if (schedules[later].SatelliteName == name) {
                problems.push_back({kTransponderFile, static_cast<int>(k), "name",
                                    "record " + std::to_string(later) + " has the same satellite " +
                                        Shown(name) + ": the tracker uses the later record"});
                break;
            }
    }
}

// ==== pairs =============================================================================

void BuildPairs(BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get("pair");
    const auto tables = SectionEntries(ctx, section, "pair");
    if (tables.empty()) return;
    const std::size_t errorsBefore = ctx.errors.size();
    std::vector<std::optional<int>> wanted;
    // The Keys outlive the first loop, because the default of `number` is the record, which is
    // known only after PlaceEntries has run. Names and numbers are therefore read in a second
    // loop.
    std::vector<Keys> keys;
    keys.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys& k =
            keys.emplace_back(ctx, *tables[i], "pair[" + std::to_string(i + 1) + "]",
                              std::initializer_list<const char*>{"record", "number", "first", "second"});
        wanted.push_back(k.Slot("record", 0, kLastPairRecord));
    }
    const auto records =
        PlaceEntries(ctx, wanted, tables, "record", "pair", 0, kFirstPairRecord, kLastPairRecord);
    if (!records || ctx.errors.size() != errorsBefore) return;
    std::vector<PairRecord> file(kPairFileRecords);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const int record = (*records)[i];
        Keys& k = keys[i];
        PairRecord r;
        // Defaulting to the record makes the number in the browser the same as the start-up
        // parameter, which PairFaults looks for.
        r.PairNumber = k.Int16("number", kInt16Min, kInt16Max, record);
        r.FirstName = k.Text("first", kPairNameCapacity, "");
        r.SecondName = k.Text("second", kPairNameCapacity, "");
        if (k.Failed()) continue;
        if (record == 0)
            k.Warn("record", "record 0 is never read by the tracker");
        else
            for (const auto& f : PairFaults(r, record)) k.Warn(f.key, f.what);
        file[record] = r;
    }
    // A second test, for the errors of `number`, `first` and `second` that came up after the
    // first.
    if (ctx.errors.size() != errorsBefore) return;
    if (const auto bytes = EncodeFile(ctx, section, file, EncodePairRecord, "pair")) out[kPairFile] = *bytes;
}

std::string DumpPairs(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kPairRecordSize, kPairFileRecords);
    const auto records = DecodeAll<PairRecord>(bytes, kPairRecordSize, kPairFileRecords, DecodePairRecord);
    // `record` is k itself, without the + 1 of the slots, as record 0 can be listed too. Blank
    // records are left out; with nothing but blanks, record 1 is given.
    for (const std::size_t k : ListedRecords(records, kFirstPairRecord)) {
        const PairRecord& r = records[k];
        s += "[[pair]]\n";
        s += "record = " + std::to_string(k) + "\n";
        s += "number = " + std::to_string(r.PairNumber) + "\n";
        s += "first = " + TomlString(r.FirstName) + "\n";
        s += "second = " + TomlString(r.SecondName) + "\n\n";
    }
    return s;
}

void CheckPairs(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kPairFile, kPairRecordSize, kPairFileRecords, problems);
    const auto records = WholeRecords(bytes, kPairRecordSize, kPairFileRecords);
    bool complete = false;
    // Starts at record 1: record 0 is not read by the tracker, so a pair stored there neither
    // counts as complete nor is judged.
    for (std::size_t k = kFirstPairRecord; k < records.size(); ++k) {
        const PairRecord r = DecodePairRecord(records[k]);
        complete = complete || IsCompletePair(r);
        for (const auto& f : PairFaults(r, static_cast<int>(k)))
            problems.push_back({kPairFile, static_cast<int>(k), f.key, f.what});
    }
    if (!complete)
        problems.push_back(
            {kPairFile, -1, "", "no record 1..25 holds a complete pair: the F6 browser offers none"});
}

// ==== frequency list ====================================================================

void BuildFrequencies(BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get("frequency");
    const auto tables = SectionEntries(ctx, section, "frequency");
    if (tables.empty()) return;
    const std::size_t errorsBefore = ctx.errors.size();
    std::vector<std::optional<int>> wanted;
    std::vector<FrequencyRecord> entries;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys k(ctx, *tables[i], "frequency[" + std::to_string(i + 1) + "]",
               {"slot", "name", "fsk", "uplink_mhz", "downlink_mhz", "tuning_mhz", "correction_khz",
                "unused_0"});
        wanted.push_back(k.Slot("slot", 1, kFrequencyEntries));
        FrequencyRecord r;
        r.SatelliteName = k.Text("name", kFrequencyNameCapacity, std::nullopt);
        r.Fsk = k.Flag("fsk", 0);
        // The third argument is the lower bound: a negative frequency is an error at build, not a
        // warning. `correction_khz` has no bound and may be negative.
        r.Uplink = k.Real("uplink_mhz", 0.0, 0);
        r.Downlink = k.Real("downlink_mhz", 0.0, 0);
        r.InitialTuning = k.Real("tuning_mhz", 0.0, 0);
        r.Correction = k.Real("correction_khz", 0.0);
        if (const toml::array* unused = k.Array("unused_0", r.unused0.size())) {
            for (std::size_t b = 0; b < unused->size(); ++b) {
                const auto* byte = unused->get(b)->as_integer();
                // Tested before the cast, which would turn 300 into 44 without a sign. An element
                // that is not an integer gives a null pointer and the same message.
                if (!byte || byte->get() < 0 || byte->get() > 255)
                    k.Error("unused_0", "must hold bytes 0..255");
                else
                    r.unused0[b] = static_cast<uint8_t>(byte->get());
            }
        }
        if (!k.Failed())
            for (const auto& f : FrequencyFaults(r)) k.Warn(f.key, f.what);
        entries.push_back(r);
    }
    const auto slots = PlaceEntries(ctx, wanted, tables, "slot", "frequency", 1, 1, kFrequencyEntries);
    if (!slots || ctx.errors.size() != errorsBefore) return;
    std::vector<FrequencyRecord> file(kFrequencyEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) file[(*slots)[i] - 1] = entries[i];
    // The mirror image of the schedules: here the lowest slot wins, so the warning goes to the
    // entry in the higher one. Equal names in slots 4 and 2 put it on the entry of slot 4.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (!entries[i].SatelliteName.empty() && entries[j].SatelliteName == entries[i].SatelliteName &&
                (*slots)[j] < (*slots)[i]) {
                const toml::node* at = tables[i]->get("name");
                Warn(ctx, at ? at : tables[i],
                     "frequency[" + std::to_string(i + 1) + "].name: " + Shown(entries[i].SatelliteName) +
                         " is also in slot " + std::to_string((*slots)[j]) + ": the tracker uses the first");
                break;
            }
    if (const auto bytes = EncodeFile(ctx, section, file, EncodeFrequencyRecord, "frequency"))
        out[kFrequencyListFile] = *bytes;
}

std::string DumpFrequencies(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kFrequencyRecordSize, kFrequencyEntries);
    const auto records =
        DecodeAll<FrequencyRecord>(bytes, kFrequencyRecordSize, kFrequencyEntries, DecodeFrequencyRecord);
    for (const std::size_t k : ListedRecords(records, 0)) {
        const FrequencyRecord& r = records[k];
        s += "[[frequency]]\n";
        s += "slot = " + std::to_string(k + 1) + "\n";
        s += "name = " + TomlString(r.SatelliteName) + "\n";
        s += "fsk = " + FlagText(r.Fsk) + "\n";
        s += "uplink_mhz = " + Float48Number(r.Uplink) + "\n";
        s += "downlink_mhz = " + Float48Number(r.Downlink) + "\n";
        s += "tuning_mhz = " + Float48Number(r.InitialTuning) + "\n";
        s += "correction_khz = " + Float48Number(r.Correction) + "\n";
        // Written only when either byte is set; the build leaves absent bytes at 0.
        if (r.unused0 != std::array<uint8_t, 2>{})
            s += "unused_0 = [" + std::to_string(r.unused0[0]) + ", " + std::to_string(r.unused0[1]) + "]\n";
        s += "\n";
    }
    return s;
}

void CheckFrequencies(std::string_view bytes, std::vector<Problem>& problems) {
    CheckSize(bytes, kFrequencyListFile, kFrequencyRecordSize, kFrequencyEntries, problems);
    const auto records = WholeRecords(bytes, kFrequencyRecordSize, kFrequencyEntries);
    std::vector<FrequencyRecord> entries;
    for (const auto& record : records) entries.push_back(DecodeFrequencyRecord(record));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        for (const auto& f : FrequencyFaults(entries[k]))
            problems.push_back({kFrequencyListFile, static_cast<int>(k), f.key, f.what});
        const std::string& name = entries[k].SatelliteName;
        // Runs upwards from record 0 and stops at the first match, which is the record the tracker
        // uses. With a name in records 1, 4 and 6, records 4 and 6 are both reported against 1.
        for (std::size_t earlier = 0; earlier < k && !name.empty(); ++earlier)
            if (entries[earlier].SatelliteName == name) {
                problems.push_back({kFrequencyListFile, static_cast<int>(k), "name",
                                    "record " + std::to_string(earlier) + " has the same satellite " +
                                        Shown(name) + ": the tracker uses the first"});
                break;
            }
    }
}

}  // namespace kiertola::data
