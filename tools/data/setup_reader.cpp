#include "data/setup_reader.h"

#include <algorithm>

#include "core/encodings.h"
#include "data/tool.h"
#include "platform/cp437.h"

namespace kiertola::data {

std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string Quoted(std::string_view s) {
    // Appended, not `"\"" + std::string(s) + ...`: GCC 12 warns falsely (-Wrestrict) about that at -O3.
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted += s;
    quoted += '"';
    return quoted;
}

std::string Shown(std::string_view cp437) {
    return Quoted(Cp437ToUtf8(cp437));
}

const char* TypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "a whole number";
        case toml::node_type::floating_point:
            return "a real number";
        case toml::node_type::boolean:
            return "true or false";
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::date:
        case toml::node_type::time:
        case toml::node_type::date_time:
            return "a date or time";
        default:
            return "nothing";
    }
}

std::string Plain(double value) {
    std::string s = Float48Number(value);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// ---- reading the set-up ------------------------------------------------------------

void Warn(const BuildContext& ctx, const toml::node* node, const std::string& message) {
    ctx.warnings.push_back(FormatDiagnostic({ctx.setupPath.string(), node ? ctx.LineOf(*node) : 0, message}));
}

const toml::table* SectionTable(BuildContext& ctx, const char* section) {
    const toml::node* node = ctx.setup.get(section);
    if (!node) return nullptr;
    if (!node->is_table()) {
        ctx.Error(node, std::string(section) + " must be a table, not " + TypeName(*node) + ": write [" +
                            section + "]");
        return nullptr;
    }
    return node->as_table();
}

Keys::Keys(BuildContext& ctx, const toml::table& table, std::string where,
           std::initializer_list<const char*> known)
    : ctx_(ctx), table_(table), where_(std::move(where)) {
    std::string list;
    for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    for (const auto& [key, node] : table_) {
        const bool ok =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return key.str() == k; });
        if (!ok) Error(&node, "unknown key " + Quoted(key.str()) + " (known: " + list + ")");
    }
}

const toml::node* Keys::At(std::string_view key) const {
    const toml::node* node = table_.get(key);
    return node ? node : &table_;
}

void Keys::Error(std::string_view key, const std::string& message) {
    ctx_.Error(At(key), Path(key) + ": " + message);
    failed_ = true;
}

void Keys::Error(const toml::node* node, const std::string& message) {
    ctx_.Error(node, where_ + ": " + message);
    failed_ = true;
}

void Keys::Warn(std::string_view key, const std::string& message) {
    data::Warn(ctx_, At(key), Path(key) + ": " + message);
}

long long Keys::Whole(std::string_view key, long long low, long long high,
                      std::optional<long long> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    const auto* i = node->as_integer();
    if (!i) return WrongType(key, *node, "a whole number"), 0;
    if (i->get() < low || i->get() > high) {
        Error(key,
              std::to_string(i->get()) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        return 0;
    }
    return i->get();
}

int16_t Keys::Int16(std::string_view key, long long low, long long high, std::optional<long long> fallback) {
    return static_cast<int16_t>(Whole(key, std::max(low, kInt16Min), std::min(high, kInt16Max), fallback));
}

std::optional<int> Keys::Slot(std::string_view key, int low, int high) {
    if (!Get(key)) return std::nullopt;
    return static_cast<int>(Whole(key, low, high, 0));
}

double Keys::Real(std::string_view key, std::optional<double> fallback, double low, double high) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    double value = 0;
    if (const auto* i = node->as_integer())
        value = static_cast<double>(i->get());
    else if (const auto* f = node->as_floating_point())
        value = f->get();
    else
        return WrongType(key, *node, "a number"), 0;
    if (const Float48Encoding e = EncodeFloat48(value); !e) return Error(key, e.error), 0;
    if (value < low || value > high) {
        Error(key, Plain(value) + (high == kInfinity ? " is below " + Plain(low)
                                                     : " is outside " + Plain(low) + ".." + Plain(high)));
        return 0;
    }
    return value;
}

uint8_t Keys::Flag(std::string_view key, std::optional<uint8_t> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    if (const auto* b = node->as_boolean()) return b->get() ? 1 : 0;
    if (node->is_integer()) return static_cast<uint8_t>(Whole(key, 0, 255, 0));
    return WrongType(key, *node, "true, false or a byte 0..255"), 0;
}

std::string Keys::Text(std::string_view key, std::size_t capacity, std::optional<std::string> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    return TextOf(key, *node, capacity);
}

std::string Keys::TextOf(std::string_view key, const toml::node& node, std::size_t capacity) {
    const auto* s = node.as_string();
    if (!s) return WrongType(key, node, "a string"), std::string();
    const auto cp = Utf8ToCp437(s->get());
    if (!cp) return Error(key, Quoted(s->get()) + " has a character outside code page 437"), std::string();
    if (cp->size() > capacity) {
        Error(key, Quoted(s->get()) + " is " + std::to_string(cp->size()) + " characters; the field holds " +
                       std::to_string(capacity));
        return {};
    }
    return *cp;
}

std::string Keys::String(std::string_view key, std::optional<std::string> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    const auto* s = node->as_string();
    if (!s) return WrongType(key, *node, "a string"), std::string();
    return s->get();
}

const toml::array* Keys::Array(std::string_view key, std::size_t capacity) {
    const toml::node* node = Get(key);
    if (!node) return nullptr;
    const auto* a = node->as_array();
    if (!a) return WrongType(key, *node, "an array"), nullptr;
    if (a->size() > capacity) {
        Error(key, std::to_string(a->size()) + " entries; the record holds " + std::to_string(capacity));
        return nullptr;
    }
    return a;
}

template <class T>
T Keys::Missing(std::string_view key, std::optional<T> fallback) {
    if (fallback) return *fallback;
    ctx_.Error(&table_, Path(key) + " is missing");
    failed_ = true;
    return T{};
}

void Keys::WrongType(std::string_view key, const toml::node& node, const char* wanted) {
    Error(key, std::string("must be ") + wanted + ", not " + TypeName(node));
}

// ---- record files ------------------------------------------------------------------

std::string SizeNotes(std::string_view bytes, std::size_t recordSize, std::size_t recordsRead) {
    std::string notes;
    const std::size_t whole = bytes.size() / recordSize, tail = bytes.size() % recordSize;
    if (tail) notes += "# " + std::to_string(tail) + " bytes after the last whole record are not dumped\n";
    if (whole > recordsRead)
        notes += "# records " + std::to_string(recordsRead) + ".." + std::to_string(whole - 1) +
                 " are not read by the tracker and not dumped\n";
    if (whole < recordsRead)
        notes += "# the file holds " + std::to_string(whole) + " of the " + std::to_string(recordsRead) +
                 " records the tracker reads\n";
    return notes;
}

void CheckSize(std::string_view bytes, const char* file, std::size_t recordSize, std::size_t recordsNeeded,
               std::vector<Problem>& problems) {
    const std::size_t whole = bytes.size() / recordSize, tail = bytes.size() % recordSize;
    if (tail)
        problems.push_back({file, static_cast<int>(whole), "",
                            "a partial record of " + std::to_string(tail) +
                                " bytes at the end (records are " + std::to_string(recordSize) + " bytes)"});
    if (whole < recordsNeeded)
        problems.push_back({file, -1, "",
                            "holds " + std::to_string(whole) + " whole records; the tracker reads " +
                                std::to_string(recordsNeeded)});
}

}  // namespace kiertola::data
