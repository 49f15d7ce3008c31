// Field tables: each kind describes the scalar fields of its record once, as
// rows of (key, member, range, default, comment). The one table drives the
// reading of the set-up section, its list of known keys, the dump and the
// value checks, so that build and check apply the same rule to every field.
//
//   const std::vector<Field<StationRecord>> kStationFields = {
//       Text("name", &StationRecord::Name, kStationNameCapacity, kRequired, "..."),
//       Number("latitude", &StationRecord::Latitude, {-90, 90}, kRequired, "degrees, north positive"),
//   };
//
// A field marked unused is one the tracker never reads: any value its type
// holds, dumped only when it is not 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/setup_reader.h"

namespace kiertola::data {

inline constexpr std::nullopt_t kRequired = std::nullopt;

enum class FieldType { Whole, Flag, Real, Text };

template <class Rec>
struct Field {
    const char* key = "";
    FieldType type = FieldType::Real;
    int16_t Rec::*whole = nullptr;
    uint8_t Rec::*flag = nullptr;
    double Rec::*real = nullptr;
    std::string Rec::*text = nullptr;
    Range range;               // Whole, Real: the values a station's field holds
    std::size_t capacity = 0;  // Text: what its counted string holds
    std::optional<double> fallback;
    const char* comment = "";
    const char* why = "";  // the reason of the range, said after a value outside it
    bool unused = false;
};

// What every kind of field has; the factories below add the member.
template <class Rec>
Field<Rec> Described(const char* key, FieldType type, Range range, std::optional<double> fallback,
                     const char* comment, const char* why) {
    Field<Rec> f;
    f.key = key;
    f.type = type;
    f.range = range;
    f.fallback = fallback;
    f.comment = comment;
    f.why = why;
    return f;
}

// A whole number (an Int16 member) or a real (a Float48 member) in `range`.
template <class Rec, class Member>
Field<Rec> Number(const char* key, Member Rec::*member, Range range, std::optional<double> fallback,
                  const char* comment, const char* why = "") {
    constexpr bool whole = std::is_same_v<Member, int16_t>;
    static_assert(whole || std::is_same_v<Member, double>, "a number field is an Int16 or a Float48");
    Field<Rec> f =
        Described<Rec>(key, whole ? FieldType::Whole : FieldType::Real, range, fallback, comment, why);
    if constexpr (whole)
        f.whole = member;
    else
        f.real = member;
    return f;
}

template <class Rec>
Field<Rec> Flag(const char* key, uint8_t Rec::*member, const char* comment) {
    Field<Rec> f = Described<Rec>(key, FieldType::Flag, Range{}, 0.0, comment, "");
    f.flag = member;
    return f;
}

// A name or text; `fallback` given: the empty text when absent.
template <class Rec>
Field<Rec> Text(const char* key, std::string Rec::*member, std::size_t capacity,
                std::optional<double> fallback, const char* comment) {
    Field<Rec> f = Described<Rec>(key, FieldType::Text, Range{}, fallback, comment, "");
    f.text = member;
    f.capacity = capacity;
    return f;
}

// A field the tracker never reads: any value of its type.
template <class Rec, class Member>
Field<Rec> Unused(const char* key, Member Rec::*member) {
    Field<Rec> f;
    if constexpr (std::is_same_v<Member, uint8_t>)
        f = Flag(key, member, "not read by the tracker");
    else
        f = Number(key, member, Range{}, 0.0, "not read by the tracker");
    f.unused = true;
    return f;
}

// The keys of a table, and those a kind reads besides (slot = N, ...).
template <class Rec>
std::vector<std::string_view> KeysOf(const std::vector<Field<Rec>>& fields,
                                     std::initializer_list<std::string_view> more = {}) {
    std::vector<std::string_view> keys(more);
    for (const auto& f : fields) keys.push_back(f.key);
    return keys;
}

// Reads every field of the table into r, each by its type and what its record
// field can store; the ranges are FieldFaultsOf's, which the build applies next.
template <class Rec>
void ReadFields(Keys& k, const std::vector<Field<Rec>>& fields, Rec& r) {
    for (const auto& f : fields) {
        switch (f.type) {
            case FieldType::Whole:
                r.*f.whole = k.Int16(
                    f.key, f.fallback ? std::optional<long long>(std::llround(*f.fallback)) : std::nullopt);
                break;
            case FieldType::Flag:
                r.*f.flag = k.Flag(f.key, 0);
                break;
            case FieldType::Real:
                r.*f.real = k.Real(f.key, f.fallback);
                break;
            case FieldType::Text:
                r.*f.text =
                    k.Text(f.key, f.capacity, f.fallback ? std::optional<std::string>("") : std::nullopt);
                break;
        }
    }
}

// The faults of the stored values: a number outside its range, a text with a
// control character.
template <class Rec>
FieldFaults FieldFaultsOf(const std::vector<Field<Rec>>& fields, const Rec& r) {
    FieldFaults faults;
    for (const auto& f : fields) {
        if (f.unused) continue;
        switch (f.type) {
            case FieldType::Whole:
                if (!f.range.Holds(r.*f.whole))
                    faults.push_back({f.key, OutsideText(r.*f.whole, f.range, f.why)});
                break;
            case FieldType::Real:
                if (!f.range.Holds(r.*f.real))
                    faults.push_back({f.key, OutsideText(r.*f.real, f.range, f.why)});
                break;
            case FieldType::Text:
                if (const auto fault = TextFault(r.*f.text)) faults.push_back({f.key, *fault});
                break;
            case FieldType::Flag:
                break;
        }
    }
    return faults;
}

// "key = value  # comment" per field, in the table's order; unused fields only when not 0.
template <class Rec>
std::string DumpFields(const std::vector<Field<Rec>>& fields, const Rec& r) {
    std::string s;
    for (const auto& f : fields) {
        std::string value;
        bool zero = false;
        switch (f.type) {
            case FieldType::Whole:
                value = std::to_string(r.*f.whole);
                zero = r.*f.whole == 0;
                break;
            case FieldType::Flag:
                value = FlagText(r.*f.flag);
                zero = r.*f.flag == 0;
                break;
            case FieldType::Real:
                value = Float48Number(r.*f.real);
                zero = r.*f.real == 0;
                break;
            case FieldType::Text:
                value = TomlString(r.*f.text);
                zero = (r.*f.text).empty();
                break;
        }
        if (f.unused && zero) continue;
        s += DumpLine(std::string(f.key) + " = " + value, f.comment);
    }
    return s;
}

}  // namespace kiertola::data
