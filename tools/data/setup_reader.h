// What the kinds of kiertola-data share: reading the keys of the set-up file
// by name and type (with errors and warnings at their source lines), and the
// faults and size notes of typed record files.
//
// Messages name a key by its path ("station[2].latitude", "map.runs"), a
// wrong type as "must be a number, not a string", and an unknown key with the
// keys its table knows.
#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/kinds.h"

namespace kiertola::data {

inline constexpr long long kInt16Min = std::numeric_limits<int16_t>::min();
inline constexpr long long kInt16Max = std::numeric_limits<int16_t>::max();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- bytes and texts ---------------------------------------------------------------

std::span<const uint8_t> AsBytes(std::string_view s);
std::string AsText(const std::vector<uint8_t>& bytes);

// "text", for messages.
std::string Quoted(std::string_view s);
// A stored CP437 text as the set-up shows it (UTF-8, quoted), for messages.
std::string Shown(std::string_view cp437);
// What a TOML value is, for messages: "a string", "a whole number", "a real number", ...
const char* TypeName(const toml::node& node);
// A number in a message: 95, not the 95.0 a set-up needs for a real.
std::string Plain(double value);

// ---- reading the set-up ------------------------------------------------------------

// A warning at a node of the set-up: "FILE:LINE: MESSAGE", as errors are reported.
void Warn(const BuildContext& ctx, const toml::node* node, const std::string& message);

// The table of a section, or nothing when it is absent or (an error) not a table.
const toml::table* SectionTable(BuildContext& ctx, const char* section);

// Reads the keys of one TOML table by name and type; errors name the key by
// its path (`where` + "." + key) at its line, or at the table when the key is
// absent. A key outside `known` is an error as soon as the table is opened.
// A read that fails reports the error, marks the table failed and returns the
// type's zero value.
class Keys {
public:
    Keys(BuildContext& ctx, const toml::table& table, std::string where,
         std::initializer_list<const char*> known);

    const toml::table& Table() const { return table_; }
    std::string Path(std::string_view key) const { return where_ + "." + std::string(key); }
    const toml::node* Get(std::string_view key) const { return table_.get(key); }
    // The key's node, or the table when the key is absent: where an error about it goes.
    const toml::node* At(std::string_view key) const;

    void Error(std::string_view key, const std::string& message);
    void Error(const toml::node* node, const std::string& message);
    void Warn(std::string_view key, const std::string& message);

    // A whole number in low..high; `fallback` when absent, else an error.
    long long Whole(std::string_view key, long long low, long long high, std::optional<long long> fallback);
    // A whole number in low..high and in the range of an int16.
    int16_t Int16(std::string_view key, long long low, long long high, std::optional<long long> fallback);
    // A slot number in low..high; nothing when absent.
    std::optional<int> Slot(std::string_view key, int low, int high);

    // A number a Float48 holds, in low..high; whole numbers are taken as reals.
    double Real(std::string_view key, std::optional<double> fallback, double low = -kInfinity,
                double high = kInfinity);

    // A Bool8 or Byte flag: true / false, or the stored byte itself.
    uint8_t Flag(std::string_view key, std::optional<uint8_t> fallback);

    // A text in code page 437 of at most `capacity` characters, as CP437 bytes.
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

// A fault of a stored value, by the set-up key that holds it: an error or a
// warning at build, a problem at check.
struct FieldFault {
    std::string key;
    std::string what;
};

// Dump notes on a file's size: a trailing partial record, records the tracker
// does not read, records it reads that the file lacks.
std::string SizeNotes(std::string_view bytes, std::size_t recordSize, std::size_t recordsRead);

// Problems of a file's size: a trailing partial record (at its record number),
// fewer than the `recordsNeeded` records the tracker reads (the whole file).
void CheckSize(std::string_view bytes, const char* file, std::size_t recordSize, std::size_t recordsNeeded,
               std::vector<Problem>& problems);

}  // namespace kiertola::data
