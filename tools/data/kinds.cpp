/*
 * Lists the file kinds, gathers the warnings about a directory's files and formats values for TOML
 * dumps. The warnings start from the set of satellite names in the elements file, against which
 * the names in pairs, frequency entries, schedules and transmitter lines are compared; the orbit
 * model's warnings and those of the single kinds follow. The number formatters build on each
 * other: the Float48 one searches for a short decimal and leaves the spelling to the exact one.
 * Nothing here keeps state between calls.
 */
#include "data/kinds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/encodings.h"
#include "core/pair_file.h"
#include "data/setup_reader.h"
#include "map/map_file.h"
#include "orbit/elements_file.h"
#include "orbit/transponder_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "radio/frequency_list.h"
#include "radio/transmitter.h"
#include "radio/transmitter_file.h"

namespace kiertola::data {

std::span<const FileKind* const> AllKinds() {
    // The size must match the list: a missing entry would leave a null pointer at the end, which
    // FileWarnings would dereference.
    static constexpr std::array<const FileKind*, 14> kinds = {
        &kConfigurationKind,
        &kStationKind,
        &kTransponderKind,
        &kPairKind,
        &kFrequencyListKind,
        &kAzimuthCalibrationKind,
        &kElevationCalibrationKind,
        &kRitTableKind,
        &kTransmitterKind,
        &kTableIndexKind,
        &kElementsKind,
        &kTleLinesKind,
        &kOrbitModelKind,
        &kMapKind,
    };
    return kinds;
}

// ---- names across files --------------------------------------------------------------

namespace {

// The names the catalogue lists: the first 13 characters of every used slot.
std::set<std::string> CatalogueNames(std::string_view elements) {
    std::set<std::string> names;
    for (const auto& record : WholeRecords(elements, kElementsRecordSize, kElementsSlots)) {
        const ElementsRecord r = DecodeElementsRecord(record);
        // The names go into a set, so slots that agree in their first 13 characters count as one
        // name.
        if (!IsEmptySlot(r)) names.insert(r.Name.substr(0, kCatalogueNameLength));
    }
    return names;
}

// Each name of a file's records that is not in the catalogue.
template <class Rec, class Decode, class Names>
void RecordNames(const FileSet& files, const char* file, std::size_t size, std::size_t first,
                 std::size_t count, Decode decode, Names names, const std::set<std::string>& catalogue,
                 const char* consequence, Faults& out) {
    const auto it = files.find(file);
    if (it == files.end()) return;
    const auto records = WholeRecords(it->second, size, count);
    // Starting at first skips the leading records while k stays the record's number in the file,
    // as the report needs.
    for (std::size_t k = first; k < records.size(); ++k) {
        const Rec r = decode(records[k]);
        // An empty name means that the field names no satellite, so it is passed over; any other
        // must equal a catalogue name exactly.
        for (const auto& [key, name] : names(r))
            if (!name.empty() && !catalogue.count(name))
                out.push_back(Problem(file, static_cast<int>(k), key,
                                      Shown(name) + " names no satellite of RADAT.SAT: " + consequence));
    }
}

}  // namespace

Faults UnknownSatellites(const FileSet& files) {
    Faults out;
    const auto elements = files.find(kElementsFile);
    if (elements == files.end()) return out;
    const std::set<std::string> catalogue = CatalogueNames(elements->second);
    if (catalogue.empty()) return out;  // an elements file without satellites is its own problem
    using Named = std::vector<std::pair<const char*, std::string>>;
    RecordNames<PairRecord>(
        files, kPairFile, kPairRecordSize, kFirstPairRecord, kPairFileRecords, DecodePairRecord,
        [](const PairRecord& r) {
            return Named{{"first", r.FirstName}, {"second", r.SecondName}};
        },
        catalogue,
        "the tracker says its elements are missing and refuses the name: F6 passes the pair by, and as the "
        "start pair it follows the other satellite alone",
        out);
    RecordNames<FrequencyRecord>(
        files, kFrequencyListFile, kFrequencyRecordSize, 0, kFrequencyEntries, DecodeFrequencyRecord,
        [](const FrequencyRecord& r) {
            return Named{{"name", r.SatelliteName}};
        },
        catalogue, "its frequencies are never used", out);
    RecordNames<ScheduleRecord>(
        files, kTransponderFile, kScheduleRecordSize, 0, kScheduleSlots, DecodeScheduleRecord,
        [](const ScheduleRecord& r) {
            return Named{{"name", r.SatelliteName}};
        },
        catalogue, "its schedule is never used", out);

    const auto transmitter = files.find(kTransmitterFile);
    if (transmitter == files.end()) return out;
    for (const TransmitterLine& line : ParseTransmitterFile(SplitTextLines(transmitter->second))) {
        if (line.name.empty()) continue;
        // Transmitter lines have a matching rule of their own, so each is tried against the
        // catalogue names in turn instead of being looked up in the set.
        if (std::any_of(catalogue.begin(), catalogue.end(),
                        [&](const std::string& name) { return TransmitterLineMatches(line, name); }))
            continue;
        SourceFault f =
            Problem(kTransmitterFile, -1, "name",
                    Shown(line.name) + " is the name of no satellite of RADAT.SAT: the line is never sent");
        f.line = line.line;
        out.push_back(std::move(f));
    }
    return out;
}

Faults FileWarnings(const FileSet& files) {
    Faults out = UnknownSatellites(files);
    const Faults orbit = OrbitModelWarnings(files);
    out.insert(out.end(), orbit.begin(), orbit.end());
    for (const FileKind* kind : AllKinds())
        if (const auto file = files.find(kind->fileName); file != files.end()) kind->Warn(file->second, out);
    return out;
}

// ---- dump formatting -------------------------------------------------------------------

std::string ExactNumber(double value) {
    // Only NaN differs from itself, which tells it from the infinities. These three words are also
    // how TOML spells such values.
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double;
    // 145 comes out as "145" and gets its ".0" below.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, ec == std::errc{} ? end : buf);
    // TOML needs a point or an exponent to read the number as a float.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string Float48Number(double value) {
    const Float48Encoding target = EncodeFloat48(value);
    if (!target) return ExactNumber(value);
    if (*target == Float48Bytes{}) return "0.0";
    // Tries ever more digits until the rounded decimal encodes to the same six bytes. For
    // 0.6000000000003638 one digit gives 0.6, which is taken if its bytes agree. Seventeen digits
    // are enough to restore any double, so the search need go no further.
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        double back = 0;
        std::from_chars(text, text + std::strlen(text), back);
        const Float48Encoding again = EncodeFloat48(back);
        // The number is written anew instead of returning the trial text: 100 at one digit prints
        // as "1e+02", but comes out of ExactNumber as "100.0".
        if (again && *again == *target) return ExactNumber(back);
    }
    return ExactNumber(value);
}

std::string TomlString(std::string_view cp437) {
    const std::string utf8 = Cp437ToUtf8(cp437);
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass for control characters in the test below.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20 || b == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04X", b);
            out += esc;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

}  // namespace kiertola::data
