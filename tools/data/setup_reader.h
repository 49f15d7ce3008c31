// What the kinds of kiertola-data share: reading the keys of the set-up file
// by name and type (with errors and warnings at their source lines), the
// faults of stored values (one rule for build and check), and the size
// notes of typed record files.
//
// Messages name a key by its path ("station[2].latitude", "map.runs"), a
// wrong type as "must be a number, not a string", and an unknown key with the
// keys its table knows. Texts of the sources are shown escaped.
#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/encodings.h"
#include "data/kinds.h"

namespace kiertola::data {

inline constexpr long long kInt16Min = std::numeric_limits<int16_t>::min();
inline constexpr long long kInt16Max = std::numeric_limits<int16_t>::max();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- bytes and texts ---------------------------------------------------------------

std::span<const uint8_t> AsBytes(std::string_view s);
std::string AsText(const std::vector<uint8_t>& bytes);

// A UTF-8 text quoted for a message, control characters escaped.
std::string Quoted(std::string_view utf8);
// A stored CP437 text as the set-up shows it (UTF-8, quoted), for messages.
std::string Shown(std::string_view cp437);
// What a TOML value is, for messages: "a string", "a whole number", "a real number", ...
const char* TypeName(const toml::node& node);
// A number in a message: 95, not the 95.0 a set-up needs for a real.
std::string Plain(double value);
// A Bool8 or Byte flag as the set-up writes it: false, true or the byte.
std::string FlagText(uint8_t value);
// Letters a..z in capitals.
std::string Upper(std::string_view s);
// Equal but for the case of the letters a..z.
bool SameNoCase(std::string_view a, std::string_view b);
// "key = value" with "  # comment" after it, the comments in one column.
std::string DumpLine(const std::string& assignment, std::string_view comment);

// A stored name or text that the screen can show: one without a control
// character, which the screen would act on.
Result<void> CheckText(std::string_view cp437);

// ---- ranges ----------------------------------------------------------------------

// The values a field of a real station holds: low..high, either end excluded
// when set ("0 <= e < 1").
struct Range {
    double low = -kInfinity;
    double high = kInfinity;
    bool lowExcluded = false;
    bool highExcluded = false;
    bool Holds(double v) const {
        return (lowExcluded ? v > low : v >= low) && (highExcluded ? v < high : v <= high);
    }
    std::string Text() const;  // "-90..90", "0 <= x < 1"
};

// "95 is outside -90..90" (+ why, when given).
std::string OutsideText(double value, const Range& range, std::string_view why = {});

// ---- faults of stored values -------------------------------------------------------

// A fault of a stored value names the set-up key that holds it as its field
// ("latitude", "modes[2].start"). Hard faults are build errors; soft ones are
// what the tracker handles in a defined way, warnings at build. The functions
// that judge a record add each to its list, `hard` or `soft`; check reports
// both as problems in the order found, and so passes one list as both.
SourceFault KeyFault(std::string key, std::string what);

// The problems of one record for check: "FILE record R field KEY: WHAT".
void AddProblems(const char* file, int record, const Faults& faults, Faults& problems);

// ---- reading the set-up ------------------------------------------------------------

// The table of a section, or nothing when it is absent or (an error) not a table.
const toml::table* SectionTable(BuildContext& ctx, const char* section);

// The bytes of a source file the set-up names (a TLE or land-runs file), at
// most `limit` of them, or the fault at `node` that kept them from being read.
Result<std::string> ReadSource(const BuildContext& ctx, const toml::node* node, const std::string& name,
                               std::size_t limit, const char* what);

// Reads the keys of one TOML table by name and type; errors name the key by
// its path (`where` + "." + key) at its line, or at the table when the key is
// absent. A key outside `known` is an error as soon as the table is opened.
// A read that fails reports the error, marks the table failed and returns the
// type's zero value.
class Keys {
public:
    Keys(BuildContext& ctx, const toml::table& table, std::string where, std::vector<std::string_view> known);

    const toml::table& Table() const { return table_; }
    std::string Path(std::string_view key) const { return where_ + "." + std::string(key); }
    const toml::node* Get(std::string_view key) const { return table_.get(key); }
    // The node of a key or key path ("modes[2].start", arrays counted from 1),
    // or the nearest table above it: where an error about it goes.
    const toml::node* At(std::string_view keyPath) const;

    void Error(std::string_view key, const std::string& message);
    void Error(const toml::node* node, const std::string& message);
    void Warn(std::string_view key, const std::string& message);
    // Each fault at its key: the hard ones as errors, the soft ones as warnings.
    void Report(const Faults& hard, const Faults& soft);

    // A whole number in low..high; `fallback` when absent, else an error.
    long long Whole(std::string_view key, long long low, long long high, std::optional<long long> fallback);
    // A whole number in the range of an int16.
    int16_t Int16(std::string_view key, std::optional<long long> fallback);
    // A slot number in low..high; nothing when absent.
    std::optional<int> Slot(std::string_view key, int low, int high);

    // A number a Float48 holds; whole numbers are taken as reals.
    double Real(std::string_view key, std::optional<double> fallback);

    // A Bool8 or Byte flag: true / false, or the stored byte itself.
    uint8_t Flag(std::string_view key, std::optional<uint8_t> fallback);

    // A text in code page 437 of at most `capacity` characters and without
    // control characters, as CP437 bytes.
    std::string Text(std::string_view key, std::size_t capacity, std::optional<std::string> fallback);
    // The same for a value under `key` (an element of its array, say).
    std::string TextOf(std::string_view key, const toml::node& node, std::size_t capacity);
    // A string as the set-up writes it (UTF-8): a file name, a text the kind converts itself.
    std::string String(std::string_view key, std::optional<std::string> fallback);

    // An array of at most `capacity` elements; nothing when absent.
    const toml::array* Array(std::string_view key, std::size_t capacity);

    bool Failed() const { return failed_; }

private:
    template <class T>
    T Missing(std::string_view key, std::optional<T> fallback);
    void WrongType(std::string_view key, const toml::node& node, const char* wanted);

    BuildContext& ctx_;
    const toml::table& table_;
    std::string where_;
    bool failed_ = false;
};

// ---- record files ------------------------------------------------------------------

// The whole records of a file, at most `limit` of them.
std::vector<std::span<const uint8_t>> WholeRecords(std::string_view bytes, std::size_t size,
                                                   std::size_t limit);

// Dump notes on a file's size: a trailing partial record, records the tracker
// does not read, records it reads that the file lacks.
std::string SizeNotes(std::string_view bytes, std::size_t recordSize, std::size_t recordsRead);

// Problems of a file's size: a trailing partial record (at its record number),
// fewer than the `recordsNeeded` records the tracker reads (the whole file).
void CheckSize(std::string_view bytes, const char* file, std::size_t recordSize, std::size_t recordsNeeded,
               Faults& problems);

// A problem of a whole file (record -1) or of one record.
SourceFault Problem(const char* file, int record, std::string field, std::string what);

// The counted strings of a record whose length byte is above the field's
// capacity (the tracker takes the capacity), found by reading the record
// through its layout: [](auto& io, auto& r) { StationRecordFields(io, r); }.
template <class Rec, class FieldsFn>
Faults OverlongStrings(std::span<const uint8_t> record, FieldsFn fields) {
    RecordReader in(record);
    Rec r{};
    fields(in, r);
    Faults faults;
    for (const auto& s : in.OverlongStrings())
        faults.push_back(KeyFault("", "byte " + std::to_string(s.offset) + ": the length byte " +
                                          std::to_string(record[s.offset]) + " is above the field's " +
                                          std::to_string(s.capacity) + " characters"));
    return faults;
}

}  // namespace kiertola::data
