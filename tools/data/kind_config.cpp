// The configuration kinds of kiertola-data: configuration record (ASETUS.DTA),
// stations (ZAD.DTA), transponder modes (LIIKENNE.DTA), pairs (PARIVAL.DTA)
// and frequency list (AALTOLUE.DTA). The keys of each, with their ranges,
// defaults and comments, are its field tables below; what the tables leave
// to say:
//
// An entry of an array of tables ([[station]]) without its slot key takes the
// lowest free slot, in the order of the entries. An absent section makes no
// file; ZAD.DTA, PARIVAL.DTA and AALTOLUE.DTA are written with every record
// the tracker reads (unused ones zero) as soon as one entry is given,
// LIIKENNE.DTA as soon as [transponder] is. Flags take true/false or the
// stored byte 0..255, so that any byte of a file dumps to a set-up that
// builds it again. Paths in messages count array entries from 1.
//
// A period's start and end are day numbers of the current year, 1 January
// 00:00 UTC = 1.0, given as the number (start_day = 336.5) or as a UTC date
// and time: "YYYY-MM-DD HH:MM" counts that year's own days (one more after
// February in a leap year), as the tracker counts and shows them in that
// year; "MM-DD HH:MM" counts the days of a common year, with a warning after
// February, where a leap year would run it a day early. A dump writes a
// common year's dates, with the leap year's in a comment after February.
//
// An unknown key, a wrong type, a value its field cannot hold or one no
// station has (latitude 95, phase 300, map colour 16) is an error, and
// nothing is written. What the tracker handles in a defined way (a
// one-character station name, an incomplete pair, equal names, a tuning
// frequency of 10 MHz or less) is a warning at build and a problem at check:
// build and check apply the same rules.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <tuple>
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

// ---- reading the set-up -----------------------------------------------------------

// "path[i]" for the entry i (from 0) of an array, counted from 1 as messages count.
std::string Indexed(std::string_view path, std::size_t i) {
    return std::string(path) + "[" + std::to_string(i + 1) + "]";
}

// "list[i].key": a key of an entry of a list.
std::string Entry(std::string_view list, std::size_t i, std::string_view key) {
    return Indexed(list, i) + "." + std::string(key);
}

// How the entries of an array of tables are numbered: the key that places an
// entry, the numbers it may give (the lowest is record 0's), and the lowest
// number an entry without it takes.
struct Numbering {
    const char* key;
    int low;
    int autoLow;
    int high;
};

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

// The entries of an array-of-tables section, each with its keys opened and the
// slot number it asks for.
struct Entries {
    std::vector<const toml::table*> tables;
    std::vector<Keys> keys;
    std::vector<std::optional<int>> wanted;
    std::size_t errorsBefore = 0;  // the errors of the set-up before the entries were read
    bool Failed(const BuildContext& ctx) const { return ctx.errors.size() != errorsBefore; }
};

// Opens the keys of each entry of the array at `node`, reads its slot key and
// hands its keys to `read` for the rest, one entry after the other.
template <class Read>
Entries OpenEntries(BuildContext& ctx, const toml::node* node, const std::string& path,
                    const std::vector<std::string_view>& known, const Numbering& slots, Read read) {
    Entries e;
    e.tables = SectionEntries(ctx, node, path);
    e.errorsBefore = ctx.errors.size();
    e.keys.reserve(e.tables.size());
    for (std::size_t i = 0; i < e.tables.size(); ++i) {
        Keys& k = e.keys.emplace_back(ctx, *e.tables[i], Indexed(path, i), known);
        e.wanted.push_back(k.Slot(slots.key, slots.low, slots.high));
        read(k);
    }
    return e;
}

// Places entries in slots: those with an explicit slot there, the others in
// the lowest free slots, in their order. Returns the slot of each entry, or
// nothing after an error.
std::optional<std::vector<int>> PlaceEntries(BuildContext& ctx, const Entries& e, const Numbering& slots,
                                             const std::string& path) {
    std::vector<int> placed(e.wanted.size(), -1);
    std::vector<bool> taken(static_cast<std::size_t>(slots.high + 1), false);
    bool ok = true;
    for (std::size_t i = 0; i < e.wanted.size(); ++i) {
        if (!e.wanted[i]) continue;
        const int s = *e.wanted[i];
        if (s < slots.low || s > slots.high) continue;  // already reported
        if (taken[s]) {
            ctx.Error(e.tables[i]->get(slots.key),
                      Entry(path, i, slots.key) + ": " + std::to_string(s) + " is given twice");
            ok = false;
        }
        taken[s] = true;
        placed[i] = s;
    }
    int next = slots.autoLow;
    for (std::size_t i = 0; i < e.wanted.size(); ++i) {
        if (e.wanted[i]) continue;
        while (next <= slots.high && taken[next]) ++next;
        if (next > slots.high) {
            ctx.Error(e.tables[i], Indexed(path, i) + ": no free " + slots.key + " left (" +
                                       std::to_string(slots.autoLow) + ".." + std::to_string(slots.high) +
                                       ")");
            return std::nullopt;
        }
        taken[next] = true;
        placed[i] = next++;
    }
    if (!ok) return std::nullopt;
    return placed;
}

// Encodes records into the kind's file; an encoder's refusal (which the key
// checks should have caught) is an error at the section.
template <class Rec, class Encode>
void EncodeFile(const FileKind& kind, BuildContext& ctx, const toml::node* at,
                const std::vector<Rec>& records, Encode encode, FileSet& out) {
    std::string file;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const EncodedRecord e = encode(records[k]);
        if (!e) {
            ctx.Error(at,
                      std::string(kind.section) + ": record " + std::to_string(k) + ": " + e.fault().message);
            return;
        }
        file += AsText(*e);
    }
    out[kind.fileName] = std::move(file);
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

// The whole records of a file, decoded.
template <class Rec, class Decode>
std::vector<Rec> DecodeAll(const FileKind& kind, std::string_view bytes, std::size_t limit, Decode decode) {
    std::vector<Rec> records;
    for (const auto& record : WholeRecords(bytes, kind.recordSize, limit)) records.push_back(decode(record));
    return records;
}

// "[[section]]" and the slot key of the record k (from 0), for a dump.
std::string EntryHeader(const std::string& path, const Numbering& slots, std::size_t k) {
    return "[[" + path + "]]\n" + slots.key + " = " + std::to_string(k + slots.low) + "\n";
}

// What check finds in every record file: its size, the counted strings whose
// length byte is above their field, and each record's faults (by record
// number), which `judge` adds to its hard and soft lists. The decoded
// records, for the checks across records.
template <class Rec, class FieldsFn, class Decode, class Judge>
std::vector<Rec> CheckRecords(const FileKind& kind, std::string_view bytes, std::size_t count,
                              FieldsFn fields, Decode decode, Judge judge, Faults& problems) {
    CheckSize(bytes, kind.fileName, kind.recordSize, count, problems);
    std::vector<Rec> decoded;
    for (const auto& record : WholeRecords(bytes, kind.recordSize, count)) {
        const int k = static_cast<int>(decoded.size());
        AddProblems(kind.fileName, k, OverlongStrings<Rec>(record, fields), problems);
        decoded.push_back(decode(record));
        Faults found;
        judge(decoded.back(), k, found, found);
        AddProblems(kind.fileName, k, found, problems);
    }
    return decoded;
}

void Append(Faults& to, const Faults& faults) {
    to.insert(to.end(), faults.begin(), faults.end());
}

// Warnings for a later entry that repeats an earlier name, at the later one
// (`firstWins`: the tracker takes the first; else the last).
template <class Rec>
void WarnRepeatedNames(BuildContext& ctx, const std::vector<Rec>& entries, const Field<Rec>& name,
                       const std::vector<int>& slots, const Entries& e, const std::string& path,
                       bool firstWins) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& n = entries[i].*name.text;
        if (n.empty()) continue;
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (i == j || entries[j].*name.text != n) continue;
            if (firstWins ? slots[j] < slots[i] : slots[j] > slots[i]) {
                const toml::node* at = e.tables[i]->get(name.key);
                ctx.Warn(at ? at : e.tables[i],
                         Entry(path, i, name.key) + ": " + Shown(n) +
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
void CheckRepeatedNames(const FileKind& kind, const std::vector<Rec>& records, const Field<Rec>& name,
                        bool firstWins, Faults& problems) {
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string& n = records[k].*name.text;
        if (n.empty()) continue;
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (j == k || records[j].*name.text != n) continue;
            if (firstWins ? j < k : j > k) {
                problems.push_back(Problem(kind.fileName, static_cast<int>(k), name.key,
                                           "record " + std::to_string(j) + " has the same satellite " +
                                               Shown(n) +
                                               (firstWins ? ": the tracker uses the first"
                                                          : ": the tracker uses the later record")));
                break;
            }
        }
    }
}

// ==== configuration =====================================================================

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
    Unused("unused_2", &C::Unused2),
    Unused("unused_18", &C::Unused18),
};

void BuildConfiguration(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    ConfigurationRecord r;
    std::optional<Keys> k = ReadSection(kind, ctx, kConfigurationFields, r);
    if (!k) return;
    k->Report(FieldFaultsOf(kConfigurationFields, r), {});
    if (k->Failed()) return;
    EncodeFile(kind, ctx, &k->Table(), std::vector{r}, EncodeConfigurationRecord, out);
}

std::string DumpConfiguration(const FileKind& kind, std::string_view bytes, DumpContext&) {
    const auto records = WholeRecords(bytes, kind.recordSize, 1);
    std::string s = SizeNotes(bytes, kind.recordSize, 1);
    if (records.empty()) return s;
    return s + "[" + kind.section + "]\n" +
           DumpFields(kConfigurationFields, DecodeConfigurationRecord(records[0]));
}

void CheckConfiguration(const FileKind& kind, std::string_view bytes, Faults& problems) {
    CheckSize(bytes, kind.fileName, kind.recordSize, 1, problems);
    for (const auto& record : WholeRecords(bytes, kind.recordSize, 1))
        AddProblems(kind.fileName, 0, FieldFaultsOf(kConfigurationFields, DecodeConfigurationRecord(record)),
                    problems);
}

// ==== stations ==========================================================================

using S = StationRecord;
const Field<S> kStationName =
    Text("name", &S::Name, kStationNameCapacity, kRequired, "fewer than 2 characters mark an empty slot");
const std::vector<Field<S>> kStationFields = {
    kStationName,
    Number("latitude", &S::Latitude, {-90, 90}, kRequired, "degrees, north positive"),
    Number("longitude", &S::Longitude, {-180, 180}, kRequired, "degrees, east positive"),
    Number("height_metres", &S::Height, {-500, 9000}, 0.0, "metres above sea level",
           "no station stands below the Dead Sea's shore or above the highest mountains"),
};
const Numbering kStationNumbering{"slot", 1, 1, static_cast<int>(kStationSlots)};

// The faults of a slot (from 1). The tracker reads the coordinates of a named
// slot, and of slot 1 whatever its name (the start-up command takes it
// without asking); an empty slot's others are never read.
void StationFaults(const StationRecord& r, int slot, Faults& hard, Faults& soft) {
    Faults faults = FieldFaultsOf(kStationFields, r);
    if (IsEmptySlot(r) && slot != 1)
        std::erase_if(faults, [](const SourceFault& f) { return f.field != kStationName.key; });
    Append(hard, faults);
    if (r.Name.size() == 1)
        soft.push_back(
            KeyFault(kStationName.key,
                     "the name " + Shown(r.Name) + " has fewer than 2 characters: the slot counts as empty"));
}

void BuildStations(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get(kind.section);
    std::vector<StationRecord> stations;
    Entries e = OpenEntries(ctx, section, kind.section, KeysOf(kStationFields, {kStationNumbering.key}),
                            kStationNumbering,
                            [&](Keys& k) { ReadFields(k, kStationFields, stations.emplace_back()); });
    if (e.tables.empty()) return;
    const auto slots = PlaceEntries(ctx, e, kStationNumbering, kind.section);
    if (!slots || e.Failed(ctx)) return;
    std::vector<StationRecord> file(kStationSlots);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const int slot = (*slots)[i];
        Faults hard, soft;
        StationFaults(stations[i], slot, hard, soft);
        e.keys[i].Report(hard, soft);
        file[slot - 1] = stations[i];
    }
    if (e.Failed(ctx)) return;
    EncodeFile(kind, ctx, section, file, EncodeStationRecord, out);
}

std::string DumpStations(const FileKind& kind, std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kind.recordSize, kStationSlots);
    const auto records = DecodeAll<StationRecord>(kind, bytes, kStationSlots, DecodeStationRecord);
    for (const std::size_t k : ListedRecords(records, 0))
        s += EntryHeader(kind.section, kStationNumbering, k) + DumpFields(kStationFields, records[k]) + "\n";
    return s;
}

void CheckStations(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const auto records = CheckRecords<StationRecord>(
        kind, bytes, kStationSlots, [](auto& io, auto& r) { StationRecordFields(io, r); },
        DecodeStationRecord,
        [](const StationRecord& r, int k, Faults& hard, Faults& soft) {
            StationFaults(r, k + 1, hard, soft);
        },
        problems);
    const bool named =
        std::any_of(records.begin(), records.end(), [](const StationRecord& r) { return !IsEmptySlot(r); });
    if (!records.empty() && !named)
        problems.push_back(Problem(kind.fileName, -1, "",
                                   "no slot has a name of 2 or more characters: the station choice at "
                                   "start-up lists none"));
}

// ==== transponder modes =================================================================

using T = ScheduleRecord;
const Field<T> kScheduleName =
    Text("name", &T::SatelliteName, kScheduleNameCapacity, kRequired, "as in the elements file");
const Field<T> kScheduleKind =
    Text("kind", &T::Kind, kScheduleKindCapacity, kRequired, "\"phase\" or \"time\"");
// Byte 2 of every record; in record 0 it is the start-up command, which
// [transponder] sets, and in the others it is never read.
const Field<T> kUnusedStartByte = Unused("unused_2", &T::StartCommand);
const std::vector<Field<T>> kScheduleFields = {kScheduleName, kScheduleKind, Unused("unused_0", &T::Unused0),
                                               kUnusedStartByte};
const Field<T> kStartCommand = Flag("start_station_automatically", &T::StartCommand, "");
const Numbering kScheduleNumbering{"slot", 1, 1, static_cast<int>(kScheduleSlots)};
// The array of [transponder] that holds the schedules.
constexpr char kSatellites[] = "satellite";

// A mode entry: the orbit phases (1/256 of a revolution) in which a mode runs.
struct ModeEntry {
    std::string Name;
    int16_t Start = 0;
    int16_t End = 0;
    bool operator==(const ModeEntry&) const = default;
};
const Range kPhaseRange{0, kPhaseSteps - 1};
const std::vector<Field<ModeEntry>> kModeFields = {
    Text("name", &ModeEntry::Name, kModeNameCapacity, kRequired, ""),
    Number("start", &ModeEntry::Start, kPhaseRange, kRequired, ""),
    Number("end", &ModeEntry::End, kPhaseRange, kRequired, ""),
};

// A period: day numbers of the year (UTC), and the mark shown while it runs.
struct PeriodEntry {
    double Start = 0;
    double End = 0;
    std::string Mark;
    bool operator==(const PeriodEntry&) const = default;
};
const Range kPeriodDayRange{1, 367, false, true};  // 1 January 00:00 .. 31 December 24:00 of a leap year
constexpr char kDayNumberWhy[] = "a day number of the year";
const Field<PeriodEntry> kPeriodStart =
    Number("start", &PeriodEntry::Start, kPeriodDayRange, kRequired, "", kDayNumberWhy);
const Field<PeriodEntry> kPeriodEnd =
    Number("end", &PeriodEntry::End, kPeriodDayRange, kRequired, "", kDayNumberWhy);
const std::vector<Field<PeriodEntry>> kPeriodFields = {
    kPeriodStart, kPeriodEnd, Text("mark", &PeriodEntry::Mark, kPeriodMarkCapacity, kRequired, "")};
constexpr char kDefaultPeriodMark[] = "-";
// A period's start or end may also be given as its day number, under this key after its own.
constexpr char kDayNumberSuffix[] = "_day";

// The two lists of a schedule, which the record stores as parallel arrays,
// each with a stored count that the tracker reads as the entries it holds.
struct EntryList {
    const char* key;       // the array of entries in the set-up
    const char* countKey;  // the stored count, given when it is not the entries listed
    int16_t T::*count;
    int capacity;
    const char* none;  // a schedule of its kind whose count is 0
    const char* noun;  // what the count counts
};
const EntryList kModes{
    "modes",        "phase_count", &T::PhaseCount, kPhaseEntries, "a phase schedule without mode entries",
    "phase entries"};
const EntryList kPeriods{
    "periods", "period_count", &T::PeriodCount, kPeriodEntries, "a time schedule without periods", "periods"};

// The texts of the record that the tracker never reads: any bytes of code page 437.
struct UnusedTexts {
    const char* key;
    std::array<std::string, kPeriodEntries> T::*texts;
};
const UnusedTexts kUnusedTexts[] = {{"unused_69", &T::Unused69}, {"unused_219", &T::Unused219}};

// Entry i of a list, from the record's arrays and back into them.
ModeEntry ModeAt(const ScheduleRecord& r, std::size_t i) {
    return {r.PhaseName[i], r.PhaseStart[i], r.PhaseEnd[i]};
}
PeriodEntry PeriodAt(const ScheduleRecord& r, std::size_t i) {
    return {r.PeriodStart[i], r.PeriodEnd[i], r.PeriodMark[i]};
}
void Put(ScheduleRecord& r, std::size_t i, const ModeEntry& e) {
    std::tie(r.PhaseName[i], r.PhaseStart[i], r.PhaseEnd[i]) = std::tie(e.Name, e.Start, e.End);
}
void Put(ScheduleRecord& r, std::size_t i, const PeriodEntry& e) {
    std::tie(r.PeriodStart[i], r.PeriodEnd[i], r.PeriodMark[i]) = std::tie(e.Start, e.End, e.Mark);
}

// "{ name, start, end }": the keys of an entry, for a message.
template <class Entry>
std::string Shape(const std::vector<Field<Entry>>& fields) {
    std::string s;
    for (const auto& f : fields) s += (s.empty() ? "{ " : ", ") + std::string(f.key);
    return s + " }";
}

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

// The entries a dump lists: the stored count (within the record), and any
// later entry that holds something.
template <class At>
int ListedEntries(const EntryList& list, const ScheduleRecord& r, At at) {
    int listed = std::clamp(static_cast<int>(r.*list.count), 0, list.capacity);
    for (int i = list.capacity - 1; i >= listed; --i)
        if (!(at(r, static_cast<std::size_t>(i)) == decltype(at(r, 0)){})) return i + 1;
    return listed;
}

// The faults of a list's stored count; whether it leaves entries to judge.
bool CountFaults(const EntryList& list, const ScheduleRecord& r, Faults& hard, Faults& soft) {
    const int count = r.*list.count;
    if (count == 0) {
        soft.push_back(KeyFault(list.countKey, std::string(list.none) + ": no mode is ever shown"));
        return false;
    }
    if (count < 1 || count > list.capacity) {
        hard.push_back(KeyFault(list.countKey, std::to_string(count) + " " + list.noun +
                                                   "; a schedule has 1.." + std::to_string(list.capacity)));
        return false;
    }
    return true;
}

// The faults of entry i of a list, at their paths in it.
void AddEntryFaults(const EntryList& list, std::size_t i, const Faults& faults, Faults& to) {
    for (SourceFault f : faults) {
        f.field = Entry(list.key, i, f.field);
        to.push_back(std::move(f));
    }
}

// The faults of a schedule: only what the tracker reads of it (the entries
// of its kind, up to its count). An entry's numbers are judged before its text.
void ScheduleFaults(const ScheduleRecord& r, Faults& hard, Faults& soft) {
    if (r.SatelliteName.empty()) return;  // the satellite of no slot: never matched
    Append(hard, FieldFaultsOf(kScheduleFields, r));
    if (IsPhaseSchedule(r)) {
        if (!CountFaults(kModes, r, hard, soft)) return;
        for (std::size_t i = 0; i < static_cast<std::size_t>(r.PhaseCount); ++i) {
            const ModeEntry e = ModeAt(r, i);
            AddEntryFaults(kModes, i, FieldFaultsOf(kModeFields, e, Judged::Numbers), hard);
            AddEntryFaults(kModes, i, FieldFaultsOf(kModeFields, e, Judged::Texts), hard);
        }
        return;
    }
    if (r.Kind != "time")
        soft.push_back(KeyFault(kScheduleKind.key,
                                Shown(r.Kind) + " is neither \"phase\" nor \"time\": the tracker takes it as "
                                                "\"time\""));
    if (!CountFaults(kPeriods, r, hard, soft)) return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(r.PeriodCount); ++i) {
        const PeriodEntry e = PeriodAt(r, i);
        AddEntryFaults(kPeriods, i, FieldFaultsOf(kPeriodFields, e, Judged::Numbers), hard);
        if (kPeriodDayRange.Holds(e.Start) && kPeriodDayRange.Holds(e.End) && e.End < e.Start)
            soft.push_back(KeyFault(Entry(kPeriods.key, i, kPeriodEnd.key),
                                    "ends before it starts: the period never runs"));
        AddEntryFaults(kPeriods, i, FieldFaultsOf(kPeriodFields, e, Judged::Texts), hard);
    }
}

// The array of entries under a list's key, each entry a table opened with its
// keys and handed to `read` with its index.
template <class Read>
void ReadEntries(Keys& k, const EntryList& list, const std::string& shape,
                 const std::vector<std::string_view>& known, BuildContext& ctx, Read read) {
    const toml::array* entries = k.Array(list.key, static_cast<std::size_t>(list.capacity));
    if (!entries) return;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const toml::node& node = *entries->get(i);
        const auto* table = node.as_table();
        if (!table) {
            k.Error(&node, std::string(list.key) + " must hold tables " + shape + ", not " + TypeName(node));
            continue;
        }
        Keys entry(ctx, *table, Indexed(k.Path(list.key), i), known);
        read(entry, i);
    }
}

// A period's start or end: a UTC date and time under its key, or the day
// number under the key with kDayNumberSuffix.
double ReadPeriodTime(Keys& p, const char* key) {
    const std::string dayKey = std::string(key) + kDayNumberSuffix;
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

void ReadModes(Keys& k, ScheduleRecord& r, BuildContext& ctx) {
    ReadEntries(k, kModes, Shape(kModeFields), KeysOf(kModeFields), ctx, [&](Keys& m, std::size_t i) {
        ModeEntry e;
        ReadFields(m, kModeFields, e);
        Put(r, i, e);
    });
}

void ReadPeriods(Keys& k, ScheduleRecord& r, BuildContext& ctx) {
    std::vector<std::string> keys;  // start, start_day, end, end_day, mark
    for (const auto& f : kPeriodFields) {
        keys.push_back(f.key);
        if (f.type == FieldType::Real) keys.push_back(std::string(f.key) + kDayNumberSuffix);
    }
    ReadEntries(k, kPeriods, Shape(kPeriodFields), {keys.begin(), keys.end()}, ctx,
                [&](Keys& p, std::size_t i) {
                    PeriodEntry e;
                    for (const auto& f : kPeriodFields) {
                        if (f.type == FieldType::Real)
                            e.*f.real = ReadPeriodTime(p, f.key);
                        else
                            e.*f.text = p.Text(f.key, f.capacity, kDefaultPeriodMark);
                    }
                    Put(r, i, e);
                });
}

ScheduleRecord ReadSatellite(Keys& k, BuildContext& ctx) {
    ScheduleRecord r;
    ReadFields(k, kScheduleFields, r);
    ReadModes(k, r, ctx);
    ReadPeriods(k, r, ctx);
    for (const EntryList* list : {&kModes, &kPeriods}) {
        const toml::node* n = k.Get(list->key);
        const auto listed = static_cast<long long>(n && n->is_array() ? n->as_array()->size() : 0);
        r.*list->count = k.Int16(list->countKey, listed);
    }
    for (const UnusedTexts& unused : kUnusedTexts) {
        const toml::array* array = k.Array(unused.key, kPeriodEntries);
        if (!array) continue;
        for (std::size_t i = 0; i < array->size(); ++i)
            (r.*unused.texts)[i] = k.TextOf(unused.key, *array->get(i), kUnusedTextCapacity);
    }
    return r;
}

void BuildTransponder(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::table* table = SectionTable(ctx, kind.section);
    if (!table) return;
    const std::size_t errorsBefore = ctx.errors.size();
    std::vector<std::string_view> known = KeysOf(std::vector{kStartCommand});
    known.push_back(kSatellites);
    Keys t(ctx, *table, kind.section, known);
    ScheduleRecord first;  // record 0's start-up command
    ReadField(t, kStartCommand, first);
    const std::string path = std::string(kind.section) + "." + kSatellites;
    std::vector<ScheduleRecord> satellites;
    Entries e = OpenEntries(
        ctx, table->get(kSatellites), path,
        KeysOf(kScheduleFields, {kScheduleNumbering.key, kModes.key, kPeriods.key, kModes.countKey,
                                 kPeriods.countKey, kUnusedTexts[0].key, kUnusedTexts[1].key}),
        kScheduleNumbering, [&](Keys& k) { satellites.push_back(ReadSatellite(k, ctx)); });
    const auto slots = PlaceEntries(ctx, e, kScheduleNumbering, path);
    if (!slots || ctx.errors.size() != errorsBefore) return;
    std::vector<ScheduleRecord> file(kScheduleSlots);
    for (std::size_t i = 0; i < satellites.size(); ++i) {
        const int record = (*slots)[i] - 1;
        if (record == 0 && satellites[i].StartCommand != 0)
            e.keys[i].Error(kUnusedStartByte.key, "byte 2 of record 0 is the start-up command: set " +
                                                      std::string(kStartCommand.key) + " in [" +
                                                      kind.section + "]");
        Faults hard, soft;
        ScheduleFaults(satellites[i], hard, soft);
        e.keys[i].Report(hard, soft);
        file[record] = satellites[i];
        ctx.origins[kind.fileName][record] = e.tables[i];
    }
    if (ctx.errors.size() != errorsBefore) return;
    file[0].StartCommand = first.StartCommand;
    WarnRepeatedNames(ctx, satellites, kScheduleName, *slots, e, path, false);
    EncodeFile(kind, ctx, table, file, EncodeScheduleRecord, out);
}

// A period as an inline table: its start and end as dates where a date
// writes the same day number, and after February the leap year's dates of
// the same day numbers in a comment, so that a date written with a leap
// year's number comes back too.
std::string PeriodLine(const PeriodEntry& e) {
    std::string s, notes;
    for (const auto& f : kPeriodFields) {
        s += s.empty() ? "{ " : ", ";
        if (f.type != FieldType::Real) {
            s += Assignment(f, e);
            continue;
        }
        const double day = e.*f.real;
        const auto text = PeriodTimeText(day);
        s += text ? std::string(f.key) + " = " + Quoted(*text)
                  : std::string(f.key) + kDayNumberSuffix + " = " + Float48Number(day);
        if (text && day >= kFirstLeapShiftedDay)
            notes += (notes.empty() ? "" : ", ") + std::string(f.key) + " " + LeapYearText(day);
    }
    s += " },";
    if (!notes.empty()) s += "  # as in a common year; in a leap year " + notes;
    return s + "\n";
}

std::string DumpTransponder(const FileKind& kind, std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kind.recordSize, kScheduleSlots);
    const auto records = WholeRecords(bytes, kind.recordSize, kScheduleSlots);
    if (records.empty()) return s;
    s += "[" + std::string(kind.section) + "]\n";
    s += DumpFields(std::vector{kStartCommand}, DecodeScheduleRecord(records[0])) + "\n";
    const std::string path = std::string(kind.section) + "." + kSatellites;
    for (std::size_t k = 0; k < records.size(); ++k) {
        ScheduleRecord r = DecodeScheduleRecord(records[k]);
        if (k == 0) r.StartCommand = 0;  // in [transponder]
        if (r == ScheduleRecord{}) continue;
        s += EntryHeader(path, kScheduleNumbering, k);
        s += DumpFields(kScheduleFields, r);
        const int modes = ListedEntries(kModes, r, ModeAt);
        if (modes > 0) {
            s += std::string(kModes.key) + " = [\n";
            for (int i = 0; i < modes; ++i) s += "    " + InlineFields(kModeFields, ModeAt(r, i)) + ",\n";
            s += "]\n";
        }
        if (r.PhaseCount != modes)
            s += std::string(kModes.countKey) + " = " + std::to_string(r.PhaseCount) + "\n";
        const int periods = ListedEntries(kPeriods, r, PeriodAt);
        if (periods > 0) {
            s += std::string(kPeriods.key) + " = [\n";
            for (int i = 0; i < periods; ++i) s += "    " + PeriodLine(PeriodAt(r, i));
            s += "]\n";
        }
        if (r.PeriodCount != periods)
            s += std::string(kPeriods.countKey) + " = " + std::to_string(r.PeriodCount) + "\n";
        for (const UnusedTexts& unused : kUnusedTexts) {
            const auto& block = r.*unused.texts;
            const auto last =
                std::find_if(block.rbegin(), block.rend(), [](const std::string& t) { return !t.empty(); });
            if (last == block.rend()) continue;
            s += std::string(unused.key) + " = [";
            for (auto it = block.begin(); it != last.base(); ++it)
                s += (it == block.begin() ? "" : ", ") + TomlString(*it);
            s += "]\n";
        }
        s += "\n";
    }
    return s;
}

void CheckTransponder(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const auto schedules = CheckRecords<ScheduleRecord>(
        kind, bytes, kScheduleSlots, [](auto& io, auto& r) { ScheduleRecordFields(io, r); },
        DecodeScheduleRecord,
        [](const ScheduleRecord& r, int, Faults& hard, Faults& soft) { ScheduleFaults(r, hard, soft); },
        problems);
    CheckRepeatedNames(kind, schedules, kScheduleName, false, problems);
}

// ==== pairs =============================================================================

using P = PairRecord;
const Field<P> kPairNumber = Number("number", &P::PairNumber, {kFirstPairRecord, kLastPairRecord}, kRequired,
                                    "the number the F6 browser shows", "a pair number names a record 1..25");
const Field<P> kFirstName =
    Text("first", &P::FirstName, kPairNameCapacity, 0.0, "satellite 1, which has priority");
const Field<P> kSecondName = Text("second", &P::SecondName, kPairNameCapacity, 0.0, "satellite 2");
const std::vector<Field<P>> kPairFields = {kPairNumber, kFirstName, kSecondName};
const Numbering kPairNumbering{"record", 0, kFirstPairRecord, kLastPairRecord};

// The faults of a record 1..25; record 0 is never read.
void PairFaults(const PairRecord& r, int record, Faults& hard, Faults& soft) {
    if (record < kFirstPairRecord) return;
    Faults faults = FieldFaultsOf(kPairFields, r);
    if (!IsCompletePair(r))  // the browser skips it: its number is never shown
        std::erase_if(faults, [](const SourceFault& f) { return f.field == kPairNumber.key; });
    Append(hard, faults);
    if (r.FirstName.empty() != r.SecondName.empty())
        soft.push_back(KeyFault(r.FirstName.empty() ? kFirstName.key : kSecondName.key,
                                "one name is empty: the pair is incomplete and the F6 browser skips it"));
    if (IsCompletePair(r) && r.PairNumber != record && kPairNumber.range.Holds(r.PairNumber))
        soft.push_back(KeyFault(kPairNumber.key, "the browser shows pair number " +
                                                     std::to_string(r.PairNumber) +
                                                     ", but the start-up parameter " +
                                                     std::to_string(record) + " selects this pair"));
}

constexpr char kNoCompletePair[] = "no record 1..25 holds a complete pair: the F6 browser offers none";

void BuildPairs(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get(kind.section);
    // The fields are read once the record is known: the number defaults to the record's own.
    Entries e = OpenEntries(ctx, section, kind.section, KeysOf(kPairFields, {kPairNumbering.key}),
                            kPairNumbering, [](Keys&) {});
    if (e.tables.empty()) return;
    const auto records = PlaceEntries(ctx, e, kPairNumbering, kind.section);
    if (!records || e.Failed(ctx)) return;
    std::vector<PairRecord> file(kPairFileRecords);
    for (std::size_t i = 0; i < e.tables.size(); ++i) {
        const int record = (*records)[i];
        Keys& k = e.keys[i];
        Field<P> number = kPairNumber;
        number.fallback = record;
        PairRecord r;
        ReadField(k, number, r);
        ReadField(k, kFirstName, r);
        ReadField(k, kSecondName, r);
        if (k.Failed()) continue;
        if (record == 0) k.Warn(kPairNumbering.key, "record 0 is never read by the tracker");
        Faults hard, soft;
        PairFaults(r, record, hard, soft);
        k.Report(hard, soft);
        file[record] = r;
        ctx.origins[kind.fileName][record] = e.tables[i];
    }
    if (e.Failed(ctx)) return;
    if (std::none_of(file.begin() + kFirstPairRecord, file.end(), IsCompletePair))
        ctx.Warn(section, kNoCompletePair);
    EncodeFile(kind, ctx, section, file, EncodePairRecord, out);
}

std::string DumpPairs(const FileKind& kind, std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kind.recordSize, kPairFileRecords);
    const auto records = DecodeAll<PairRecord>(kind, bytes, kPairFileRecords, DecodePairRecord);
    for (const std::size_t k : ListedRecords(records, kFirstPairRecord))
        s += EntryHeader(kind.section, kPairNumbering, k) + DumpFields(kPairFields, records[k]) + "\n";
    return s;
}

void CheckPairs(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const auto records = CheckRecords<PairRecord>(
        kind, bytes, kPairFileRecords, [](auto& io, auto& r) { PairRecordFields(io, r); }, DecodePairRecord,
        PairFaults, problems);
    const bool complete = records.size() > kFirstPairRecord &&
                          std::any_of(records.begin() + kFirstPairRecord, records.end(), IsCompletePair);
    if (!complete) problems.push_back(Problem(kind.fileName, -1, "", kNoCompletePair));
}

// ==== frequency list ====================================================================

using F = FrequencyRecord;
const Range kFrequencyRange{0, 99999.999};
constexpr char kFrequencyWhy[] = "the tracker shows frequencies in 9 places with 3 decimals";
const Field<F> kFrequencyName =
    Text("name", &F::SatelliteName, kFrequencyNameCapacity, kRequired, "as in the elements file");
const Field<F> kTuning = Number("tuning_mhz", &F::InitialTuning, kFrequencyRange, 0.0,
                                "MHz; above 10 turns the RIT control on", kFrequencyWhy);
const std::vector<Field<F>> kFrequencyFields = {
    kFrequencyName,
    Flag("fsk", &F::Fsk, "the satellite uses FSK"),
    Number("uplink_mhz", &F::Uplink, kFrequencyRange, 0.0, "MHz, 0 = none", kFrequencyWhy),
    Number("downlink_mhz", &F::Downlink, kFrequencyRange, 0.0, "MHz, 0 = none", kFrequencyWhy),
    kTuning,
    Number("correction_khz", &F::Correction, {-1000, 1000}, 0.0, "receive-frequency correction, kHz",
           "a receiver is set within 1 MHz"),
};
const Numbering kFrequencyNumbering{"slot", 1, 1, static_cast<int>(kFrequencyEntries)};
// The two leading bytes of a record, which the tracker never reads: a list of two bytes.
constexpr char kLeadingBytes[] = "unused_0";

// The faults of an entry; one without a name is never looked up.
void FrequencyFaults(const FrequencyRecord& r, Faults& hard, Faults& soft) {
    if (r.SatelliteName.empty()) return;
    Append(hard, FieldFaultsOf(kFrequencyFields, r));
    if (r.InitialTuning > 0 && r.InitialTuning <= kFrequencyControlMinMhz)
        soft.push_back(KeyFault(
            kTuning.key,
            Plain(r.InitialTuning) + " MHz is not above 10 MHz: receiver frequency control stays off"));
}

void BuildFrequencies(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::node* section = ctx.setup.get(kind.section);
    std::vector<FrequencyRecord> entries;
    const auto read = [&](Keys& k) {
        FrequencyRecord& r = entries.emplace_back();
        ReadFields(k, kFrequencyFields, r);
        if (const toml::array* unused = k.Array(kLeadingBytes, r.Unused0.size())) {
            for (std::size_t b = 0; b < unused->size(); ++b) {
                const auto* byte = unused->get(b)->as_integer();
                if (!byte || byte->get() < 0 || byte->get() > 255)
                    k.Error(kLeadingBytes, "must hold bytes 0..255");
                else
                    r.Unused0[b] = static_cast<uint8_t>(byte->get());
            }
        }
        if (k.Failed()) return;
        Faults hard, soft;
        FrequencyFaults(r, hard, soft);
        k.Report(hard, soft);
    };
    const Entries e = OpenEntries(ctx, section, kind.section,
                                  KeysOf(kFrequencyFields, {kFrequencyNumbering.key, kLeadingBytes}),
                                  kFrequencyNumbering, read);
    if (e.tables.empty()) return;
    const auto slots = PlaceEntries(ctx, e, kFrequencyNumbering, kind.section);
    if (!slots || e.Failed(ctx)) return;
    std::vector<FrequencyRecord> file(kFrequencyEntries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        file[(*slots)[i] - 1] = entries[i];
        ctx.origins[kind.fileName][(*slots)[i] - 1] = e.tables[i];
    }
    WarnRepeatedNames(ctx, entries, kFrequencyName, *slots, e, kind.section, true);
    EncodeFile(kind, ctx, section, file, EncodeFrequencyRecord, out);
}

std::string DumpFrequencies(const FileKind& kind, std::string_view bytes, DumpContext&) {
    std::string s = SizeNotes(bytes, kind.recordSize, kFrequencyEntries);
    const auto records = DecodeAll<FrequencyRecord>(kind, bytes, kFrequencyEntries, DecodeFrequencyRecord);
    for (const std::size_t k : ListedRecords(records, 0)) {
        const FrequencyRecord& r = records[k];
        s += EntryHeader(kind.section, kFrequencyNumbering, k) + DumpFields(kFrequencyFields, r);
        if (r.Unused0 != std::array<uint8_t, 2>{})
            s += DumpLine(std::string(kLeadingBytes) + " = [" + std::to_string(r.Unused0[0]) + ", " +
                              std::to_string(r.Unused0[1]) + "]",
                          "not read by the tracker");
        s += "\n";
    }
    return s;
}

void CheckFrequencies(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const auto entries = CheckRecords<FrequencyRecord>(
        kind, bytes, kFrequencyEntries, [](auto& io, auto& r) { FrequencyRecordFields(io, r); },
        DecodeFrequencyRecord,
        [](const FrequencyRecord& r, int, Faults& hard, Faults& soft) { FrequencyFaults(r, hard, soft); },
        problems);
    CheckRepeatedNames(kind, entries, kFrequencyName, true, problems);
}

}  // namespace

constinit const FileKind kConfigurationKind = {
    kConfigurationFile, kConfigurationRecordSize, kTypedFileLimit,   true,
    "configuration",    BuildConfiguration,       DumpConfiguration, CheckConfiguration};

constinit const FileKind kStationKind = {kStationFile, kStationRecordSize, kTypedFileLimit, true,
                                         "station",    BuildStations,      DumpStations,    CheckStations};

constinit const FileKind kTransponderKind = {
    kTransponderFile, kScheduleRecordSize, kTypedFileLimit, false,
    "transponder",    BuildTransponder,    DumpTransponder, CheckTransponder};

constinit const FileKind kPairKind = {kPairFile, kPairRecordSize, kTypedFileLimit, false,
                                      "pair",    BuildPairs,      DumpPairs,       CheckPairs};

constinit const FileKind kFrequencyListKind = {
    kFrequencyListFile, kFrequencyRecordSize, kTypedFileLimit, false,
    "frequency",        BuildFrequencies,     DumpFrequencies, CheckFrequencies};

}  // namespace kiertola::data
