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
    bool readInRange = false;  // Whole: a value outside the range is refused as it is read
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

// A whole number whose range the reading applies: a value outside it is
// refused as it is read, before the checks of the record.
template <class Rec>
Field<Rec> Bounded(const char* key, int16_t Rec::*member, Range range, std::optional<double> fallback,
                   const char* comment) {
    Field<Rec> f = Number(key, member, range, fallback, comment);
    f.readInRange = true;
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

// Reads one field into r, by its type and what its record field can store;
// the ranges are FieldFaultsOf's, which the build applies next.
template <class Rec>
void ReadField(Keys& k, const Field<Rec>& f, Rec& r) {
    switch (f.type) {
        case FieldType::Whole: {
            const auto fallback =
                f.fallback ? std::optional<long long>(std::llround(*f.fallback)) : std::nullopt;
            r.*f.whole = f.readInRange ? static_cast<int16_t>(k.Whole(f.key, std::llround(f.range.low),
                                                                      std::llround(f.range.high), fallback))
                                       : k.Int16(f.key, fallback);
            break;
        }
        case FieldType::Flag:
            r.*f.flag = k.Flag(f.key, 0);
            break;
        case FieldType::Real:
            r.*f.real = k.Real(f.key, f.fallback);
            break;
        case FieldType::Text:
            r.*f.text = k.Text(f.key, f.capacity, f.fallback ? std::optional<std::string>("") : std::nullopt);
            break;
    }
}

// Reads every field of the table into r, in the table's order.
template <class Rec>
void ReadFields(Keys& k, const std::vector<Field<Rec>>& fields, Rec& r) {
    for (const auto& f : fields) ReadField(k, f, r);
}

// Reads the kind's section, one table, into r by its field table: the keys,
// for the faults found next, or nothing when the section is absent or a key
// could not be read (reported).
template <class Rec>
std::optional<Keys> ReadSection(const FileKind& kind, BuildContext& ctx,
                                const std::vector<Field<Rec>>& fields, Rec& r) {
    const toml::table* table = SectionTable(ctx, kind.section);
    if (!table) return std::nullopt;
    std::optional<Keys> keys(std::in_place, ctx, *table, kind.section, KeysOf(fields));
    ReadFields(*keys, fields, r);
    if (keys->Failed()) return std::nullopt;
    return keys;
}

// Which fields FieldFaultsOf looks at: all, in the table's order, or only the
// numbers or only the texts, for a list whose entries report their numbers first.
enum class Judged { All, Numbers, Texts };

// The faults of the stored values: a number outside its range, a text with a
// control character.
template <class Rec>
Faults FieldFaultsOf(const std::vector<Field<Rec>>& fields, const Rec& r, Judged judged = Judged::All) {
    Faults faults;
    for (const auto& f : fields) {
        if (f.unused) continue;
        const bool text = f.type == FieldType::Text;
        if ((judged == Judged::Numbers && text) || (judged == Judged::Texts && !text)) continue;
        switch (f.type) {
            case FieldType::Whole:
                if (!f.range.Holds(r.*f.whole))
                    faults.push_back(KeyFault(f.key, OutsideText(r.*f.whole, f.range, f.why)));
                break;
            case FieldType::Real:
                if (!f.range.Holds(r.*f.real))
                    faults.push_back(KeyFault(f.key, OutsideText(r.*f.real, f.range, f.why)));
                break;
            case FieldType::Text:
                if (const Result<void> shown = CheckText(r.*f.text); !shown)
                    faults.push_back(KeyFault(f.key, shown.fault().message));
                break;
            case FieldType::Flag:
                break;
        }
    }
    return faults;
}

// A field's value as the set-up writes it; `zero` tells whether it is 0 or empty.
template <class Rec>
std::string ValueText(const Field<Rec>& f, const Rec& r, bool* zero = nullptr) {
    bool isZero = false;
    std::string value;
    switch (f.type) {
        case FieldType::Whole:
            value = std::to_string(r.*f.whole);
            isZero = r.*f.whole == 0;
            break;
        case FieldType::Flag:
            value = FlagText(r.*f.flag);
            isZero = r.*f.flag == 0;
            break;
        case FieldType::Real:
            value = Float48Number(r.*f.real);
            isZero = r.*f.real == 0;
            break;
        case FieldType::Text:
            value = TomlString(r.*f.text);
            isZero = (r.*f.text).empty();
            break;
    }
    if (zero) *zero = isZero;
    return value;
}

// "key = value", for a dump.
template <class Rec>
std::string Assignment(const Field<Rec>& f, const Rec& r) {
    return std::string(f.key) + " = " + ValueText(f, r);
}

// "key = value  # comment" per field, in the table's order; unused fields only when not 0.
template <class Rec>
std::string DumpFields(const std::vector<Field<Rec>>& fields, const Rec& r) {
    std::string s;
    for (const auto& f : fields) {
        bool zero = false;
        const std::string value = ValueText(f, r, &zero);
        if (f.unused && zero) continue;
        s += DumpLine(std::string(f.key) + " = " + value, f.comment);
    }
    return s;
}

// "{ key = value, ... }": an entry of a list, as an inline table.
template <class Rec>
std::string InlineFields(const std::vector<Field<Rec>>& fields, const Rec& r) {
    std::string s;
    for (const auto& f : fields) s += (s.empty() ? "{ " : ", ") + Assignment(f, r);
    return s + " }";
}

}  // namespace kiertola::data
