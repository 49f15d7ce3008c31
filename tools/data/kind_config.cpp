// The configuration kinds of kiertola-data: configuration record (ASETUS.DTA),
// stations (ZAD.DTA), transponder modes (LIIKENNE.DTA), pairs (PARIVAL.DTA)
// and frequency list (AALTOLUE.DTA).
//
//   [configuration]                 ASETUS.DTA, one record
//   map_colour = 2                  MapColour, land colour of the map, 0..15
//   port = 1                        PortNumber 1..3: 1 = the card on 0x378 (LPT1), 2 and 3 = 0x278
//   control_pulse_ms = 50           ControlPulseMs 1..999, only shown at start-up
//   pulse_step = 10                 PulseStep 1..297 of the frequency-pulse interval (F2/F3)
//   time_difference_hours = 2       TimeDifference: PC clock minus UTC, -12..14
//   antenna_threshold_degrees = 2.5 AntennaThreshold, 0..90
//   rit_beep = true                 RitBeep (default false)
//   az_supervision_seconds = 90.0   AzSupervisionTime for a full turn, 0..3600; 0 = off (default 0)
//   el_supervision_seconds = 30.0   ElSupervisionTime for 90 degrees, 0..3600; 0 = off (default 0)
//   az_lock = true                  AzLock, el_lock = ElLock (default false)
//   unused_2 = 0, unused_18 = 0.0   the fields the tracker does not read (default 0)
//
//   [[station]]                     ZAD.DTA, six slots; one table per named station
//   slot = 1                        1..6 (default: the lowest free slot, in order)
//   name = "OH2AAA Espoo"           up to 15 characters; fewer than 2 mark an empty slot
//   latitude = 60.2                 degrees, north positive, -90..90
//   longitude = 24.8                degrees, east positive, -180..180
//   height_metres = 45.0            above sea level, -500..9000 (default 0)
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
//   number = 1                      the number the F6 browser shows, 1..25 (default: the record)
//   first = "AO-10"                 satellite 1, which has priority; second = "FO-20"
//
//   [[frequency]]                   AALTOLUE.DTA, 21 records; the first of equal names wins
//   slot = 1                        1..21 (default: the lowest free slot, in order)
//   name = "AO-10"                  as in the elements file, up to 13 characters
//   uplink_mhz = 435.1              0..99999.999; 0 = none (default), and so downlink_mhz
//   tuning_mhz = 145.9              initial tuning of the RIT control; above 10 MHz turns it on
//   correction_khz = 0.0            receive-frequency correction, -1000..1000 (default 0)
//   fsk = false                     (default false)
//   unused_0 = [0, 0]               the two leading bytes (default 0)
//
// A period's start and end are day numbers of the current year, 1 January
// 00:00 UTC = 1.0 (1 <= day < 367), given as start_day = 336.5 or as a UTC
// date and time: "YYYY-MM-DD HH:MM" counts that year's own days (one more
// after February in a leap year), as the tracker counts and shows them in
// that year; "MM-DD HH:MM" counts the days of a common year, with a warning
// after February, where a leap year would run it a day early. A dump writes
// a common year's dates, with the leap year's in a comment after February.
// A period's mark defaults to "-".
// Flags (rit_beep, az_lock, el_lock, fsk, start_station_automatically) take
// true/false or the stored byte 0..255. Paths in messages count array entries
// from 1.
//
// An absent section makes no file; ZAD.DTA, PARIVAL.DTA and AALTOLUE.DTA are
// written with every record the tracker reads (unused ones zero) as soon as
// one entry is given, LIIKENNE.DTA as soon as [transponder] is. Each record's
// fields are described once, in a field table that reads the set-up, lists
// the known keys, dumps and checks. An unknown key, a wrong type, a value its
// field cannot hold or one no station has (latitude 95, phase 300, map colour
// 16) is an error, and nothing is written. What the tracker handles in a
// defined way (a one-character station name, an incomplete pair, equal
// names, a tuning frequency of 10 MHz or less) is a warning at build and a
// problem at check: build and check apply the same rules.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/configuration_record.h"
#include "config/station_file.h"
#include "core/pair_file.h"
#include "data/fields.h"
#include "data/kinds.h"
#include "data/setup_reader.h"
#include "orbit/transponder_file.h"
#include "orbit/transponder_schedule.h"
#include "platform/clock.h"
#include "radio/frequency_list.h"

namespace kiertola::data {

namespace {

constexpr char kDefaultPeriodMark[] = "-";

// ---- reading the set-up -----------------------------------------------------------

// The tables of an array-of-tables section ([[station]]); empty when absent.
std::vector<const toml::table*> SectionEntries(BuildContext& ctx, const toml::node* node,
                                               const std::string& path) {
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
    std::vector<int> slots(wanted.size(), -1);
    std::vector<bool> taken(static_cast<std::size_t>(high + 1), false);
    bool ok = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!wanted[i]) continue;
        const int s = *wanted[i];
        if (s < low || s > high) continue;  // already reported
        if (taken[s]) {
            ctx.Error(tables[i]->get(slotKey), path + "[" + std::to_string(i + 1) + "]." + slotKey + ": " +
                                                   std::to_string(s) + " is given twice");
            ok = false;
        }
        taken[s] = true;
        slots[i] = s;
    }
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
    std::string file;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const EncodedRecord e = encode(records[k]);
        if (!e) {
            ctx.Error(at, path + ": record " + std::to_string(k) + ": " + e.fault().message);
            return std::nullopt;
        }
        file += AsText(*e);
    }
    return file;
}

// The records a dump lists: those that hold something; when none does,
// record `first` all the same, so that the build makes the file again.
template <class Rec>
std::vector<std::size_t> ListedRecords(const std::vector<Rec>& records, std::size_t first) {
    std::vector<std::size_t> listed;
    for (std::size_t k = 0; k < records.size(); ++k)
        if (!(records[k] == Rec{})) listed.push_back(k);
    if (listed.empty() && !records.empty()) listed.push_back(std::min(first, records.size() - 1));
    return listed;
}

// The whole records of a file, decoded.
template <class Rec, class Decode>
std::vector<Rec> DecodeAll(std::string_view bytes, std::size_t size, std::size_t limit, Decode decode) {
    std::vector<Rec> records;
    for (const auto& record : WholeRecords(bytes, size, limit)) records.push_back(decode(record));
    return records;
}

// What check finds in every record file: its size, the counted strings whose
// length byte is above their field, and each record's faults (by record
// number). The decoded records, for the checks across records.
template <class Rec, class FieldsFn, class Decode, class FaultsFn>
std::vector<Rec> CheckRecords(std::string_view bytes, const char* file, std::size_t size, std::size_t count,
                              FieldsFn fields, Decode decode, FaultsFn faults, Faults& problems) {
    CheckSize(bytes, file, size, count, problems);
    std::vector<Rec> decoded;
    for (const auto& record : WholeRecords(bytes, size, count)) {
        const int k = static_cast<int>(decoded.size());
        AddProblems(file, k, OverlongStrings<Rec>(record, fields), problems);
        decoded.push_back(decode(record));
        AddProblems(file, k, faults(decoded.back(), k), problems);
    }
    return decoded;
}

// ---- ASETUS.DTA ---------------------------------------------------------------------

using C = ConfigurationRecord;
const std::vector<Field<C>> kConfigurationFields = {
    Number("map_colour", &C::MapColour, {0, 15}, kRequired, "MapColour: land colour of the map, 0..15"),
    Number("port", &C::PortNumber, {1, 3}, kRequired, "PortNumber: 1 = the card on 0x378, 2 and 3 = 0x278",
           "a PC has the printer ports 1..3"),
    Number("control_pulse_ms", &C::ControlPulseMs, {1, 999}, kRequired, "ControlPulseMs, shown at start-up",
           "the start-up screen shows it in 3 places"),
    Number("pulse_step", &C::PulseStep, {1, 297}, kRequired,
           "PulseStep of the frequency-pulse interval (F2/F3)",
           "F3 lengthens the interval up to 110 steps, which an Int16 must hold"),
    Number("time_difference_hours", &C::TimeDifference, {-12, 14}, kRequired,
           "TimeDifference: hours the PC clock is ahead of UTC", "the time zones lie within -12..14 hours"),
    Number("antenna_threshold_degrees", &C::AntennaThreshold, {0, 90}, kRequired,
           "AntennaThreshold: a change this large commands the rotator anew",
           "the start-up screen shows it in 2 places and elevation spans 90 degrees"),
    Flag("rit_beep", &C::RitBeep, "RitBeep: a tone at every RIT change"),
    Number("az_supervision_seconds", &C::AzSupervisionTime, {0, 3600}, 0.0,
           "AzSupervisionTime: seconds for a full turn; 0 = off",
           "a rotator turns once round within an hour"),
    Number("el_supervision_seconds", &C::ElSupervisionTime, {0, 3600}, 0.0,
           "ElSupervisionTime: seconds for 90 degrees; 0 = off", "a rotator turns 90 degrees within an hour"),
    Flag("az_lock", &C::AzLock, "AzLock: stop an azimuth movement that overruns its time"),
    Flag("el_lock", &C::ElLock, "ElLock: the same for elevation"),
    Unused("unused_2", &C::unused2),
    Unused("unused_18", &C::unused18),
};

// ---- ZAD.DTA ------------------------------------------------------------------------

using S = StationRecord;
const std::vector<Field<S>> kStationFields = {
    Text("name", &S::Name, kStationNameCapacity, kRequired, "fewer than 2 characters mark an empty slot"),
    Number("latitude", &S::Latitude, {-90, 90}, kRequired, "degrees, north positive"),
    Number("longitude", &S::Longitude, {-180, 180}, kRequired, "degrees, east positive"),
    Number("height_metres", &S::Height, {-500, 9000}, 0.0, "metres above sea level",
           "no station stands below the Dead Sea's shore or above the highest mountains"),
};

// The faults of a slot (from 1). The tracker reads the coordinates of a named
// slot, and of slot 1 whatever its name (the start-up command takes it
// without asking); an empty slot's others are never read.
FieldFaults StationFaults(const StationRecord& r, int slot) {
    FieldFaults faults = FieldFaultsOf(kStationFields, r);
    if (IsEmptySlot(r) && slot != 1)
        std::erase_if(faults, [](const FieldFault& f) { return f.key != "name"; });
    if (r.Name.size() == 1)
        faults.push_back(
            {"name", "the name " + Shown(r.Name) + " has fewer than 2 characters: the slot counts as empty",
             true});
    return faults;
}

// ---- LIIKENNE.DTA -------------------------------------------------------------------

using T = ScheduleRecord;
const std::vector<Field<T>> kScheduleFields = {
    Text("name", &T::SatelliteName, kScheduleNameCapacity, kRequired, "as in the elements file"),
    Text("kind", &T::Kind, kScheduleKindCapacity, kRequired, "\"phase\" or \"time\""),
    Unused("unused_0", &T::unused0),
    Unused("unused_2", &T::StartCommand),
};

const Range kPhaseRange{0, kPhaseSteps - 1};
const Range kPhaseCountRange{1, kPhaseEntries};
const Range kPeriodCountRange{1, kPeriodEntries};
const Range kPeriodDayRange{1, 367, false, true};  // 1 January 00:00 .. 31 December 24:00 of a leap year

// Days before each month of a common year, by month 1..12: the count the
// tracker's own date display uses.
constexpr std::array<int, 13> kDaysBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 13> kMonthDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kMinutesPerDay = 24 * 60;

// Day number of a day of year (1 January = 1) and a UTC minute of that day.
double PeriodDay(int dayOfYear, int minuteOfDay) {
    return dayOfYear + minuteOfDay / static_cast<double>(kMinutesPerDay);
}

// A period limit as written: its day number, and whether the text gave the year.
struct PeriodTime {
    double day = 0;
    bool hasYear = false;
};

// "MM-DD HH:MM" (a common year) or "YYYY-MM-DD HH:MM" (that year), UTC.
Result<PeriodTime> ParsePeriodTime(const std::string& text) {
    // [YYYY-]M[M]-D[D] H[H]:MM, with a space or a T between date and time.
    auto digits = [&](std::size_t& i, std::size_t lo, std::size_t hi, int& out) {
        std::size_t n = 0;
        out = 0;
        while (i < text.size() && n < hi && text[i] >= '0' && text[i] <= '9')
            out = out * 10 + (text[i++] - '0'), ++n;
        return n >= lo;
    };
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
        std::size_t j = 0;
        int first = 0;
        if (digits(j, 1, 4, first) && j == 4 && expect(j, "-")) {
            hasYear = true;
            year = first;
            i = j;
        }
        ok = digits(i, 1, 2, month) && expect(i, "-") && digits(i, 1, 2, day) && expect(i, " T") &&
             digits(i, 1, 2, hour) && expect(i, ":") && digits(i, 2, 2, minute) && i == text.size();
    }
    if (!ok) return Fault("is not \"MM-DD HH:MM\" or \"YYYY-MM-DD HH:MM\" (UTC)");
    if (month < 1 || month > 12) return Fault("has no month " + std::to_string(month));
    const bool leap = hasYear && IsLeapYear(year);
    const int monthDays = kMonthDays[month] + (leap && month == 2 ? 1 : 0);
    if (day < 1 || day > monthDays)
        return Fault(month == 2 && day == 29
                         ? "is 29 February: give the year (\"YYYY-02-29 HH:MM\")"
                         : "has no day " + std::to_string(day) + " in month " + std::to_string(month));
    if (hour > 23 || minute > 59)
        return Fault("has no time " + std::to_string(hour) + ":" + (minute < 10 ? "0" : "") +
                     std::to_string(minute));
    const int dayOfYear = kDaysBefore[month] + day + (leap && month > 2 ? 1 : 0);
    return PeriodTime{PeriodDay(dayOfYear, hour * 60 + minute), hasYear};
}

// The first day number whose date a leap year puts a day earlier: 1 March of
// a common year is 29 February of a leap year.
constexpr double kFirstLeapShiftedDay = 60;

// A day number as the tracker runs and shows it in a leap year: "MM-DD HH:MM".
std::string LeapYearText(double day) {
    const CalendarTime c = PeriodCalendar(day, true);
    char out[32];
    std::snprintf(out, sizeof out, "%02d-%02d %02d:%02d", c.Month, c.Day, c.Hours, c.Minutes);
    return out;
}

// "MM-DD HH:MM" for a day number when that text reads back as the same Float48.
std::optional<std::string> PeriodTimeText(double day) {
    if (!(day >= 1 && day < 366)) return std::nullopt;
    const int dayOfYear = static_cast<int>(std::floor(day));
    const int minuteOfDay = static_cast<int>(std::lround((day - dayOfYear) * kMinutesPerDay));
    if (minuteOfDay >= kMinutesPerDay) return std::nullopt;
    const Float48Encoding stored = EncodeFloat48(day);
    const Float48Encoding text = EncodeFloat48(PeriodDay(dayOfYear, minuteOfDay));
    if (!stored || !text || *stored != *text) return std::nullopt;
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
bool IsEmptyPeriod(const ScheduleRecord& r, int i) {
    return r.PeriodStart[i] == 0 && r.PeriodEnd[i] == 0 && r.PeriodMark[i].empty();
}

// The entries a dump lists: the stored count (within the record), and any
// later entry that holds something.
int ListedEntries(int count, int capacity, const auto& isEmpty) {
    int listed = std::clamp(count, 0, capacity);
    for (int i = capacity - 1; i >= listed; --i)
        if (!isEmpty(i)) return i + 1;
    return listed;
}

std::string Entry(const char* list, int i, const char* key) {
    return std::string(list) + "[" + std::to_string(i + 1) + "]." + key;
}

// The faults of a schedule: only what the tracker reads of it (the entries
// of its kind, up to its count).
FieldFaults ScheduleFaults(const ScheduleRecord& r) {
    if (r.SatelliteName.empty()) return {};  // the satellite of no slot: never matched
    FieldFaults faults = FieldFaultsOf(kScheduleFields, r);
    if (IsPhaseSchedule(r)) {
        if (r.PhaseCount == 0) {
            faults.push_back(
                {"phase_count", "a phase schedule without mode entries: no mode is ever shown", true});
        } else if (!kPhaseCountRange.Holds(r.PhaseCount)) {
            faults.push_back(
                {"phase_count", std::to_string(r.PhaseCount) + " phase entries; a schedule has 1..6"});
        } else {
            for (int i = 0; i < r.PhaseCount; ++i) {
                if (!kPhaseRange.Holds(r.PhaseStart[i]))
                    faults.push_back({Entry("modes", i, "start"), OutsideText(r.PhaseStart[i], kPhaseRange)});
                if (!kPhaseRange.Holds(r.PhaseEnd[i]))
                    faults.push_back({Entry("modes", i, "end"), OutsideText(r.PhaseEnd[i], kPhaseRange)});
                if (const auto t = TextFault(r.PhaseName[i]))
                    faults.push_back({Entry("modes", i, "name"), *t});
            }
        }
        return faults;
    }
    if (r.Kind != "time")
        faults.push_back(
            {"kind", Shown(r.Kind) + " is neither \"phase\" nor \"time\": the tracker takes it as \"time\"",
             true});
    if (r.PeriodCount == 0) {
        faults.push_back({"period_count", "a time schedule without periods: no mode is ever shown", true});
    } else if (!kPeriodCountRange.Holds(r.PeriodCount)) {
        faults.push_back({"period_count", std::to_string(r.PeriodCount) + " periods; a schedule has 1..30"});
    } else {
        for (int i = 0; i < r.PeriodCount; ++i) {
            const double start = r.PeriodStart[i], end = r.PeriodEnd[i];
            if (!kPeriodDayRange.Holds(start))
                faults.push_back({Entry("periods", i, "start"),
                                  OutsideText(start, kPeriodDayRange, "a day number of the year")});
            if (!kPeriodDayRange.Holds(end))
                faults.push_back({Entry("periods", i, "end"),
                                  OutsideText(end, kPeriodDayRange, "a day number of the year")});
            if (kPeriodDayRange.Holds(start) && kPeriodDayRange.Holds(end) && end < start)
                faults.push_back(
                    {Entry("periods", i, "end"), "ends before it starts: the period never runs", true});
            if (const auto t = TextFault(r.PeriodMark[i]))
                faults.push_back({Entry("periods", i, "mark"), *t});
        }
    }
    return faults;
}

// ---- PARIVAL.DTA --------------------------------------------------------------------

using P = PairRecord;
const std::vector<Field<P>> kPairFields = {
    Number("number", &P::PairNumber, {kFirstPairRecord, kLastPairRecord}, kRequired,
           "the number the F6 browser shows", "a pair number names a record 1..25"),
    Text("first", &P::FirstName, kPairNameCapacity, 0.0, "satellite 1, which has priority"),
    Text("second", &P::SecondName, kPairNameCapacity, 0.0, "satellite 2"),
};

// The faults of a record 1..25; record 0 is never read.
FieldFaults PairFaults(const PairRecord& r, int record) {
    if (record < kFirstPairRecord) return {};
    FieldFaults faults = FieldFaultsOf(kPairFields, r);
    if (!IsCompletePair(r))  // the browser skips it: its number is never shown
        std::erase_if(faults, [](const FieldFault& f) { return f.key == "number"; });
    if (r.FirstName.empty() != r.SecondName.empty())
        faults.push_back({r.FirstName.empty() ? "first" : "second",
                          "one name is empty: the pair is incomplete and the F6 browser skips it", true});
    if (IsCompletePair(r) && r.PairNumber != record && kPairFields[0].range.Holds(r.PairNumber))
        faults.push_back({"number",
                          "the browser shows pair number " + std::to_string(r.PairNumber) +
                              ", but the start-up parameter " + std::to_string(record) + " selects this pair",
                          true});
    return faults;
}

// ---- AALTOLUE.DTA -------------------------------------------------------------------

using F = FrequencyRecord;
const Range kFrequencyRange{0, 99999.999};
constexpr char kFrequencyWhy[] = "the tracker shows frequencies in 9 places with 3 decimals";
const std::vector<Field<F>> kFrequencyFields = {
    Text("name", &F::SatelliteName, kFrequencyNameCapacity, kRequired, "as in the elements file"),
    Flag("fsk", &F::Fsk, "the satellite uses FSK"),
    Number("uplink_mhz", &F::Uplink, kFrequencyRange, 0.0, "MHz, 0 = none", kFrequencyWhy),
    Number("downlink_mhz", &F::Downlink, kFrequencyRange, 0.0, "MHz, 0 = none", kFrequencyWhy),
    Number("tuning_mhz", &F::InitialTuning, kFrequencyRange, 0.0, "MHz; above 10 turns the RIT control on",
           kFrequencyWhy),
    Number("correction_khz", &F::Correction, {-1000, 1000}, 0.0, "receive-frequency correction, kHz",
           "a receiver is set within 1 MHz"),
};

// The faults of an entry; one without a name is never looked up.
FieldFaults FrequencyFaults(const FrequencyRecord& r) {
    if (r.SatelliteName.empty()) return {};
    FieldFaults faults = FieldFaultsOf(kFrequencyFields, r);
    if (r.InitialTuning > 0 && r.InitialTuning <= kFrequencyControlMinMhz)
        faults.push_back(
            {"tuning_mhz",
             Plain(r.InitialTuning) + " MHz is not above 10 MHz: receiver frequency control stays off",
             true});
    return faults;
}

// Warnings for a later entry that repeats an earlier name, at the later one
// (`firstWins`: the tracker takes the first; else the last).
template <class Rec>
void WarnRepeatedNames(BuildContext& ctx, const std::vector<Rec>& entries, std::string Rec::*name,
                       const std::vector<int>& slots, const std::vector<const toml::table*>& tables,
                       const std::string& path, bool firstWins) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& n = entries[i].*name;
        if (n.empty()) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (i == j || entries[j].*name != n) continue;
            if (firstWins ? slots[j] < slots[i] : slots[j] > slots[i]) {
                const toml::node* at = tables[i]->get("name");
                ctx.Warn(at ? at : tables[i],
                         path + "[" + std::to_string(i + 1) + "].name: " + Shown(n) +
                             (firstWins ? " is also in slot " + std::to_string(slots[j]) +
                                              ": the tracker uses the first"
                                        : " has another schedule in slot " + std::to_string(slots[j]) +
                                              ": the tracker uses the later slot"));
                break;
            }
        }
    }
}

// The same for check: each record that another of the same name overrides.
template <class Rec>
void CheckRepeatedNames(const char* file, const std::vector<Rec>& records, std::string Rec::*name,
                        bool firstWins, Faults& problems) {
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string& n = records[k].*name;
        if (n.empty()) continue;
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (j == k || records[j].*name != n) continue;
            if (firstWins ? j < k : j > k) {
                problems.push_back(Problem(file, static_cast<int>(k), "name",
                                           "record " + std::to_string(j) + " has the same satellite " +
                                               Shown(n) +
                                               (firstWins ? ": the tracker uses the first"
                                                          : ": the tracker uses the later record")));
                break;
            }
        }
    }
}

}  // namespace

// ==== configuration =====================================================================

void BuildConfiguration(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "configuration");
    if (!table) return;
    Keys k(ctx, *table, "configuration", KeysOf(kConfigurationFields));
    ConfigurationRecord r;
    ReadFields(k, kConfigurationFields, r);
    if (k.Failed()) return;
    k.Report(FieldFaultsOf(kConfigurationFields, r));
    if (k.Failed()) return;
    const auto file = EncodeFile(ctx, table, std::vector{r}, EncodeConfigurationRecord, "configuration");
    if (file) out[kConfigurationFile] = *file;
}

std::string DumpConfiguration(std::string_view bytes, DumpContext&) {
    const auto records = WholeRecords(bytes, kConfigurationRecordSize, 1);
    std::string s = SizeNotes(bytes, kConfigurationRecordSize, 1);
    if (records.empty()) return s;
    return s + "[configuration]\n" + DumpFields(kConfigurationFields, DecodeConfigurationRecord(records[0]));
}

void CheckConfiguration(std::string_view bytes, Faults& problems) {
    CheckSize(bytes, kConfigurationFile, kConfigurationRecordSize, 1, problems);
    for (const auto& record : WholeRecords(bytes, kConfigurationRecordSize, 1))
        AddProblems(kConfigurationFile, 0,
                    FieldFaultsOf(kConfigurationFields, DecodeConfigurationRecord(record)), problems);
}

// ==== stations ==========================================================================

void BuildStations(BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get("station");
    const auto tables = SectionEntries(ctx, section, "station");
    if (tables.empty()) return;
    const std::size_t errorsBefore = ctx.errors.size();
    std::vector<std::optional<int>> wanted;
    std::vector<StationRecord> stations;
    std::vector<Keys> keys;
    keys.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys& k = keys.emplace_back(ctx, *tables[i], "station[" + std::to_string(i + 1) + "]",
                                    KeysOf(kStationFields, {"slot"}));
        wanted.push_back(k.Slot("slot", 1, kStationSlots));
        StationRecord r;
        ReadFields(k, kStationFields, r);
        stations.push_back(r);
    }
    const auto slots = PlaceEntries(ctx, wanted, tables, "slot", "station", 1, 1, kStationSlots);
    if (!slots || ctx.errors.size() != errorsBefore) return;
    std::vector<StationRecord> file(kStationSlots);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const int slot = (*slots)[i];
        keys[i].Report(StationFaults(stations[i], slot));
        file[slot - 1] = stations[i];
    }
    if (ctx.errors.size() != errorsBefore) return;
    if (const auto bytes = EncodeFile(ctx, section, file, EncodeStationRecord, "station"))
        out[kStationFile] = *bytes;
}

std::string DumpStations(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kStationRecordSize, kStationSlots);
    const auto records =
        DecodeAll<StationRecord>(bytes, kStationRecordSize, kStationSlots, DecodeStationRecord);
    for (const std::size_t k : ListedRecords(records, 0))
        s += "[[station]]\nslot = " + std::to_string(k + 1) + "\n" + DumpFields(kStationFields, records[k]) +
             "\n";
    return s;
}

void CheckStations(std::string_view bytes, Faults& problems) {
    const auto records = CheckRecords<StationRecord>(
        bytes, kStationFile, kStationRecordSize, kStationSlots,
        [](auto& io, auto& r) { StationRecordFields(io, r); }, DecodeStationRecord,
        [](const StationRecord& r, int k) { return StationFaults(r, k + 1); }, problems);
    const bool named =
        std::any_of(records.begin(), records.end(), [](const StationRecord& r) { return !IsEmptySlot(r); });
    if (!records.empty() && !named)
        problems.push_back(Problem(kStationFile, -1, "",
                                   "no slot has a name of 2 or more characters: the station choice at "
                                   "start-up lists none"));
}

// ==== transponder modes =================================================================

namespace {

void ReadModes(Keys& k, ScheduleRecord& r, BuildContext& ctx) {
    const toml::array* modes = k.Array("modes", kPhaseEntries);
    if (!modes) return;
    for (std::size_t i = 0; i < modes->size(); ++i) {
        const toml::node& node = *modes->get(i);
        const auto* table = node.as_table();
        if (!table) {
            k.Error(&node, std::string("modes must hold tables { name, start, end }, not ") + TypeName(node));
            continue;
        }
        Keys m(ctx, *table, k.Path("modes") + "[" + std::to_string(i + 1) + "]", {"name", "start", "end"});
        r.PhaseName[i] = m.Text("name", kModeNameCapacity, std::nullopt);
        r.PhaseStart[i] = m.Int16("start", std::nullopt);
        r.PhaseEnd[i] = m.Int16("end", std::nullopt);
    }
}

// A period's start or end: a UTC date and time under `key`, or the day number under `dayKey`.
double ReadPeriodTime(Keys& p, const char* key, const char* dayKey) {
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
    const auto parsed = ParsePeriodTime(value->get());
    if (!parsed) {
        p.Error(key, Quoted(value->get()) + " " + parsed.fault().message);
        return 0;
    }
    // The file holds no year: after February a date without one falls a day
    // early in a leap year, which is said here rather than left to be found.
    if (!parsed->hasYear && parsed->day >= kFirstLeapShiftedDay)
        p.Warn(key, Quoted(value->get()) +
                        " has no year: it is counted on a common year, and in a leap year the tracker runs "
                        "it and shows it on " +
                        LeapYearText(parsed->day) + ", a day early; give the year (\"YYYY-" + value->get() +
                        "\")");
    return parsed->day;
}

void ReadPeriods(Keys& k, ScheduleRecord& r, BuildContext& ctx) {
    const toml::array* periods = k.Array("periods", kPeriodEntries);
    if (!periods) return;
    for (std::size_t i = 0; i < periods->size(); ++i) {
        const toml::node& node = *periods->get(i);
        const auto* table = node.as_table();
        if (!table) {
            k.Error(&node,
                    std::string("periods must hold tables { start, end, mark }, not ") + TypeName(node));
            continue;
        }
        Keys p(ctx, *table, k.Path("periods") + "[" + std::to_string(i + 1) + "]",
               {"start", "start_day", "end", "end_day", "mark"});
        r.PeriodStart[i] = ReadPeriodTime(p, "start", "start_day");
        r.PeriodEnd[i] = ReadPeriodTime(p, "end", "end_day");
        r.PeriodMark[i] = p.Text("mark", kPeriodMarkCapacity, kDefaultPeriodMark);
    }
}

// The texts no one reads: any bytes of code page 437.
void ReadUnusedTexts(Keys& k, const char* key, std::array<std::string, kPeriodEntries>& texts) {
    const toml::array* array = k.Array(key, kPeriodEntries);
    if (!array) return;
    for (std::size_t i = 0; i < array->size(); ++i)
        texts[i] = k.TextOf(key, *array->get(i), kUnusedTextCapacity);
}

ScheduleRecord ReadSatellite(Keys& k, BuildContext& ctx) {
    ScheduleRecord r;
    ReadFields(k, kScheduleFields, r);
    ReadModes(k, r, ctx);
    ReadPeriods(k, r, ctx);
    const auto listed = [&](const char* key) {
        const toml::node* n = k.Get(key);
        return static_cast<long long>(n && n->is_array() ? n->as_array()->size() : 0);
    };
    r.PhaseCount = k.Int16("phase_count", listed("modes"));
    r.PeriodCount = k.Int16("period_count", listed("periods"));
    ReadUnusedTexts(k, "unused_69", r.unused69);
    ReadUnusedTexts(k, "unused_219", r.unused219);
    return r;
}

}  // namespace

void BuildTransponder(BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, "transponder");
    if (!table) return;
    const std::size_t errorsBefore = ctx.errors.size();
    Keys t(ctx, *table, "transponder", {"start_station_automatically", "satellite"});
    const uint8_t startCommand = t.Flag("start_station_automatically", 0);
    const auto tables = SectionEntries(ctx, table->get("satellite"), "transponder.satellite");
    std::vector<std::optional<int>> wanted;
    std::vector<ScheduleRecord> satellites;
    std::vector<Keys> keys;
    keys.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys& k = keys.emplace_back(ctx, *tables[i], "transponder.satellite[" + std::to_string(i + 1) + "]",
                                    KeysOf(kScheduleFields, {"slot", "modes", "periods", "phase_count",
                                                             "period_count", "unused_69", "unused_219"}));
        wanted.push_back(k.Slot("slot", 1, kScheduleSlots));
        satellites.push_back(ReadSatellite(k, ctx));
    }
    const auto slots =
        PlaceEntries(ctx, wanted, tables, "slot", "transponder.satellite", 1, 1, kScheduleSlots);
    if (!slots || ctx.errors.size() != errorsBefore) return;
    std::vector<ScheduleRecord> file(kScheduleSlots);
    for (std::size_t i = 0; i < satellites.size(); ++i) {
        const int record = (*slots)[i] - 1;
        if (record == 0 && satellites[i].StartCommand != 0)
            keys[i].Error("unused_2",
                          "byte 2 of record 0 is the start-up command: set start_station_automatically in "
                          "[transponder]");
        keys[i].Report(ScheduleFaults(satellites[i]));
        file[record] = satellites[i];
        ctx.origins[kTransponderFile][record] = tables[i];
    }
    if (ctx.errors.size() != errorsBefore) return;
    file[0].StartCommand = startCommand;
    WarnRepeatedNames(ctx, satellites, &ScheduleRecord::SatelliteName, *slots, tables,
                      "transponder.satellite", false);
    if (const auto bytes = EncodeFile(ctx, table, file, EncodeScheduleRecord, "transponder"))
        out[kTransponderFile] = *bytes;
}

std::string DumpTransponder(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kScheduleRecordSize, kScheduleSlots);
    const auto records = WholeRecords(bytes, kScheduleRecordSize, kScheduleSlots);
    if (records.empty()) return s;
    s += "[transponder]\n";
    s += "start_station_automatically = " + FlagText(records[0][kStartCommandOffset]) + "\n\n";
    for (std::size_t k = 0; k < records.size(); ++k) {
        ScheduleRecord r = DecodeScheduleRecord(records[k]);
        if (k == 0) r.StartCommand = 0;  // in [transponder]
        if (r == ScheduleRecord{}) continue;
        s += "[[transponder.satellite]]\n";
        s += "slot = " + std::to_string(k + 1) + "\n";
        s += DumpFields(kScheduleFields, r);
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
            const auto time = [](const char* key, double day) {
                const auto text = PeriodTimeText(day);
                return text ? std::string(key) + " = " + Quoted(*text)
                            : std::string(key) + "_day = " + Float48Number(day);
            };
            // A date after February is written as a common year counts it; the
            // leap year's date of the same day number follows in a comment, so
            // that a date written with a leap year's number comes back too.
            const auto leapNote = [](const char* key, double day) {
                return PeriodTimeText(day) && day >= kFirstLeapShiftedDay
                           ? std::string(key) + " " + LeapYearText(day)
                           : std::string();
            };
            for (int i = 0; i < periods; ++i) {
                s += "    { " + time("start", r.PeriodStart[i]) + ", " + time("end", r.PeriodEnd[i]) +
                     ", mark = " + TomlString(r.PeriodMark[i]) + " },";
                const std::string start = leapNote("start", r.PeriodStart[i]);
                const std::string end = leapNote("end", r.PeriodEnd[i]);
                if (!start.empty() || !end.empty())
                    s += "  # as in a common year; in a leap year " + start +
                         (start.empty() || end.empty() ? "" : ", ") + end;
                s += "\n";
            }
            s += "]\n";
        }
        if (r.PeriodCount != periods) s += "period_count = " + std::to_string(r.PeriodCount) + "\n";
        const auto texts = [&](const char* key, const std::array<std::string, kPeriodEntries>& block) {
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

void CheckTransponder(std::string_view bytes, Faults& problems) {
    const auto schedules = CheckRecords<ScheduleRecord>(
        bytes, kTransponderFile, kScheduleRecordSize, kScheduleSlots,
        [](auto& io, auto& r) { ScheduleRecordFields(io, r); }, DecodeScheduleRecord,
        [](const ScheduleRecord& r, int) { return ScheduleFaults(r); }, problems);
    CheckRepeatedNames(kTransponderFile, schedules, &ScheduleRecord::SatelliteName, false, problems);
}

// ==== pairs =============================================================================

void BuildPairs(BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get("pair");
    const auto tables = SectionEntries(ctx, section, "pair");
    if (tables.empty()) return;
    const std::size_t errorsBefore = ctx.errors.size();
    std::vector<std::optional<int>> wanted;
    std::vector<Keys> keys;
    keys.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Keys& k = keys.emplace_back(ctx, *tables[i], "pair[" + std::to_string(i + 1) + "]",
                                    KeysOf(kPairFields, {"record"}));
        wanted.push_back(k.Slot("record", 0, kLastPairRecord));
    }
    const auto records =
        PlaceEntries(ctx, wanted, tables, "record", "pair", 0, kFirstPairRecord, kLastPairRecord);
    if (!records || ctx.errors.size() != errorsBefore) return;
    std::vector<PairRecord> file(kPairFileRecords);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const int record = (*records)[i];
        Keys& k = keys[i];
        auto fields = kPairFields;
        fields[0].fallback = record;  // the number defaults to the record's own
        PairRecord r;
        ReadFields(k, fields, r);
        if (k.Failed()) continue;
        if (record == 0) k.Warn("record", "record 0 is never read by the tracker");
        k.Report(PairFaults(r, record));
        file[record] = r;
        ctx.origins[kPairFile][record] = tables[i];
    }
    if (ctx.errors.size() != errorsBefore) return;
    if (const auto bytes = EncodeFile(ctx, section, file, EncodePairRecord, "pair")) out[kPairFile] = *bytes;
}

std::string DumpPairs(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kPairRecordSize, kPairFileRecords);
    const auto records = DecodeAll<PairRecord>(bytes, kPairRecordSize, kPairFileRecords, DecodePairRecord);
    for (const std::size_t k : ListedRecords(records, kFirstPairRecord))
        s += "[[pair]]\nrecord = " + std::to_string(k) + "\n" + DumpFields(kPairFields, records[k]) + "\n";
    return s;
}

void CheckPairs(std::string_view bytes, Faults& problems) {
    const auto records = CheckRecords<PairRecord>(
        bytes, kPairFile, kPairRecordSize, kPairFileRecords,
        [](auto& io, auto& r) { PairRecordFields(io, r); }, DecodePairRecord, PairFaults, problems);
    const bool complete = records.size() > kFirstPairRecord &&
                          std::any_of(records.begin() + kFirstPairRecord, records.end(), IsCompletePair);
    if (!complete)
        problems.push_back(
            Problem(kPairFile, -1, "", "no record 1..25 holds a complete pair: the F6 browser offers none"));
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
               KeysOf(kFrequencyFields, {"slot", "unused_0"}));
        wanted.push_back(k.Slot("slot", 1, kFrequencyEntries));
        FrequencyRecord r;
        ReadFields(k, kFrequencyFields, r);
        if (const toml::array* unused = k.Array("unused_0", r.unused0.size())) {
            for (std::size_t b = 0; b < unused->size(); ++b) {
                const auto* byte = unused->get(b)->as_integer();
                if (!byte || byte->get() < 0 || byte->get() > 255)
                    k.Error("unused_0", "must hold bytes 0..255");
                else
                    r.unused0[b] = static_cast<uint8_t>(byte->get());
            }
        }
        if (!k.Failed()) k.Report(FrequencyFaults(r));
        entries.push_back(r);
    }
    const auto slots = PlaceEntries(ctx, wanted, tables, "slot", "frequency", 1, 1, kFrequencyEntries);
    if (!slots || ctx.errors.size() != errorsBefore) return;
    std::vector<FrequencyRecord> file(kFrequencyEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        file[(*slots)[i] - 1] = entries[i];
        ctx.origins[kFrequencyListFile][(*slots)[i] - 1] = tables[i];
    }
    WarnRepeatedNames(ctx, entries, &FrequencyRecord::SatelliteName, *slots, tables, "frequency", true);
    if (const auto bytes = EncodeFile(ctx, section, file, EncodeFrequencyRecord, "frequency"))
        out[kFrequencyListFile] = *bytes;
}

std::string DumpFrequencies(std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kFrequencyRecordSize, kFrequencyEntries);
    const auto records =
        DecodeAll<FrequencyRecord>(bytes, kFrequencyRecordSize, kFrequencyEntries, DecodeFrequencyRecord);
    for (const std::size_t k : ListedRecords(records, 0)) {
        const FrequencyRecord& r = records[k];
        s += "[[frequency]]\nslot = " + std::to_string(k + 1) + "\n" + DumpFields(kFrequencyFields, r);
        if (r.unused0 != std::array<uint8_t, 2>{})
            s += DumpLine(
                "unused_0 = [" + std::to_string(r.unused0[0]) + ", " + std::to_string(r.unused0[1]) + "]",
                "not read by the tracker");
        s += "\n";
    }
    return s;
}

void CheckFrequencies(std::string_view bytes, Faults& problems) {
    const auto entries = CheckRecords<FrequencyRecord>(
        bytes, kFrequencyListFile, kFrequencyRecordSize, kFrequencyEntries,
        [](auto& io, auto& r) { FrequencyRecordFields(io, r); }, DecodeFrequencyRecord,
        [](const FrequencyRecord& r, int) { return FrequencyFaults(r); }, problems);
    CheckRepeatedNames(kFrequencyListFile, entries, &FrequencyRecord::SatelliteName, true, problems);
}

}  // namespace kiertola::data
