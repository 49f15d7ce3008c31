/*
 * Turns a parsed TOML set-up into checked values and supplies the text, fault and record helpers
 * that go with them. A section's table comes from SectionTable and is wrapped in Keys, whose
 * constructor reports unknown keys before a value is asked for. The typed readers then look a key
 * up, check it, and on a fault report through the shared BuildContext, set failed_ and return a
 * zero, empty or null value, so reading goes on and one run can show several faults. Record files
 * are handled apart from that: WholeRecords cuts them up, while SizeNotes and CheckSize tell what
 * does not fit.
 */
#include "data/setup_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/encodings.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace kiertola::data {

// The span only views the characters of s, so it must not outlive them; AsText, the other way
// round, makes a copy.
std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// For text already in UTF-8, such as keys and strings of the set-up. Text from the record files is
// CP437 and goes through Shown, which converts it first.
std::string Quoted(std::string_view utf8) {
    return ShownText(utf8);
}

std::string Shown(std::string_view cp437) {
    return ShownText(Cp437ToUtf8(cp437, true));
}

// The names carry their article because they are put straight after "must be ..., not" in the
// messages of SectionTable and WrongType.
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
    // Whole values take this path to print without a fraction, 3.0 as "3". The 1e15 limit keeps
    // llround well inside the range of long long, and infinities fail it too.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(std::llround(value));
    std::string s = Float48Number(value);
    // Drops a bare ".0" from the number's text; the size test leaves at least one character
    // standing.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// Keeps a flag byte other than 0 and 1 visible: 2 gives "2", which Keys::Flag reads back as the
// byte 2.
std::string FlagText(uint8_t value) {
    return value == 0 ? "false" : value == 1 ? "true" : std::to_string(value);
}

// Folds a to z only and ignores the locale. Other bytes, accented letters among them, stay as they
// are, and the length does not change, which lets SameNoCase compare sizes first.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Upper(a) == Upper(b);
}

std::string DumpLine(const std::string& assignment, std::string_view comment) {
    std::string line = assignment;
    if (!comment.empty()) {
        // Lines up the comments of a dump: "a = 1" has 5 characters and gets 25 spaces, so its #
        // stands after 32 characters. A longer assignment is not cut, its comment just starts
        // further right.
        if (line.size() < 30) line.append(30 - line.size(), ' ');
        line += "  # ";
        line += comment;
    }
    return line + "\n";
}

Result<void> CheckText(std::string_view cp437) {
    for (char c : cp437) {
        // Where char is signed, the CP437 bytes from 0x80 up are negative and would all pass for
        // control characters without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            return Fault(Shown(cp437) +
                         " holds a control character: the screen would act on it instead of showing a name");
    }
    return {};
}

// ---- ranges ----------------------------------------------------------------------

std::string Range::Text() const {
    // An open top is told in words, "above 0" or "0 or more". Otherwise two included ends give
    // "0..90", and an excluded end gives the inequality, such as "0 < x <= 1" for a low end left
    // out.
    if (high == kInfinity) return lowExcluded ? "above " + Plain(low) : Plain(low) + " or more";
    if (!lowExcluded && !highExcluded) return Plain(low) + ".." + Plain(high);
    return Plain(low) + (lowExcluded ? " < x " : " <= x ") + (highExcluded ? "< " : "<= ") + Plain(high);
}

std::string OutsideText(double value, const Range& range, std::string_view why) {
    std::string s = Plain(value) + " is outside " + range.Text();
    if (!why.empty()) {
        s += ": ";
        s += why;
    }
    return s;
}

// Sets only the field and the message. AddProblems supplies file and record for such a fault, and
// Keys::Report finds its place in the set-up from the field.
SourceFault KeyFault(std::string key, std::string what) {
    SourceFault f;
    f.field = std::move(key);
    f.message = std::move(what);
    return f;
}

// Takes over the field and message of each fault and stamps the given file and record on it; a
// file or record already in the fault is not carried along.
void AddProblems(const char* file, int record, const Faults& faults, Faults& problems) {
    for (const auto& f : faults) problems.push_back(Problem(file, record, f.field, f.message));
}

SourceFault Problem(const char* file, int record, std::string field, std::string what) {
    SourceFault p;
    p.file = file;
    p.record = record;
    p.field = std::move(field);
    p.message = std::move(what);
    return p;
}

// ---- reading the set-up ------------------------------------------------------------

const toml::table* SectionTable(BuildContext& ctx, const char* section) {
    const toml::node* node = ctx.setup.get(section);
    // A null result has two meanings: an absent section is passed over without a message, while a
    // section of the wrong type has been reported by the time null is returned.
    if (!node) return nullptr;
    if (!node->is_table()) {
        ctx.Error(node, std::string(section) + " must be a table, not " + TypeName(*node) + ": write [" +
                            section + "]");
        return nullptr;
    }
    return node->as_table();
}

// A failed read is placed at the set-up node that named the file, so the message leads to the
// entry to correct. The limit goes to ReadRegularFile as the largest size wanted.
Result<std::string> ReadSource(const BuildContext& ctx, const toml::node* node, const std::string& name,
                               std::size_t limit, const char* what) {
    const std::filesystem::path path = ctx.SourcePath(name);
    auto bytes = ReadRegularFile(path, limit);
    if (!bytes)
        return ctx.At(node, std::string("cannot read the ") + what + " " + path.string() + ": it " +
                                bytes.fault().message);
    return bytes;
}

Keys::Keys(BuildContext& ctx, const toml::table& table, std::string where,
           std::vector<std::string_view> known)
    : ctx_(ctx), table_(table), where_(std::move(where)) {
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    // Looks at the keys of this table alone, not at those of tables nested in it, and reports each
    // unknown one instead of stopping at the first.
    for (const auto& [key, node] : table_) {
        const bool ok = std::find(known.begin(), known.end(), key.str()) != known.end();
        if (!ok) Error(&node, "unknown key " + Quoted(key.str()) + " (known: " + list + ")");
    }
}

// Walks a path such as "sat[2].name": the table's "sat", the array's element at index 1, then
// "name". When a step fails, the result is the last table reached, so a missing "name" is reported
// at sat[2], and sat[5] of three entries at the table that holds the array. The result is
// therefore a place for a message, not proof that the key exists.
const toml::node* Keys::At(std::string_view path) const {
    const toml::node* node = &table_;
    const toml::node* nearest = &table_;
    std::size_t i = 0;
    while (node && i < path.size()) {
        if (path[i] == '.') ++i;
        if (path[i] == '[') {  // [n], counted from 1
            const std::size_t close = path.find(']', i);
            const auto* array = node->as_array();
            const std::string_view digits = path.substr(i + 1, close - i - 1);
            // Stays 0 when the digits do not parse, and the n >= 1 test below then treats the
            // index as not found.
            std::size_t n = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), n);
            node = array && n >= 1 && n <= array->size() ? array->get(n - 1) : nullptr;
            i = close == std::string_view::npos ? path.size() : close + 1;
        } else {
            const std::size_t end = path.find_first_of(".[", i);
            const auto* table = node->as_table();
            node = table ? table->get(path.substr(i, end - i)) : nullptr;
            i = end == std::string_view::npos ? path.size() : end;
        }
        // Arrays and plain values are not remembered, so the fallback place is always a table.
        if (node && node->is_table()) nearest = node;
    }
    return node ? node : nearest;
}

void Keys::Error(std::string_view key, const std::string& message) {
    ctx_.Error(At(key), Path(key) + ": " + message);
    failed_ = true;
}

void Keys::Error(const toml::node* node, const std::string& message) {
    ctx_.Error(node, where_ + ": " + message);
    failed_ = true;
}

// Unlike Error, leaves failed_ alone: a warning does not spoil the reading.
void Keys::Warn(std::string_view key, const std::string& message) {
    ctx_.Warn(At(key), Path(key) + ": " + message);
}

// Brings the faults of a separate check back to the set-up. A fault without a field concerns the
// whole table and is placed there; one with a field is looked up by its path. Only the hard ones
// set failed_.
void Keys::Report(const Faults& hard, const Faults& soft) {
    for (const auto& f : hard) f.field.empty() ? Error(&table_, f.message) : Error(f.field, f.message);
    for (const auto& f : soft)
        f.field.empty() ? ctx_.Warn(&table_, where_ + ": " + f.message) : Warn(f.field, f.message);
}

// Both limits are allowed values. The 0 returned after a fault may itself lie outside them, so it
// must not be taken for a checked value. A fallback is returned without the range test.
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

int16_t Keys::Int16(std::string_view key, std::optional<long long> fallback) {
    // The range test in Whole makes the narrowing lossless for a value that was read: 40000 is
    // reported and comes back as 0, not wrapped to a negative number. A fallback has to fit by
    // itself.
    return static_cast<int16_t>(Whole(key, kInt16Min, kInt16Max, fallback));
}

// Nothing means the key is absent. A key with a bad value gives 0 together with an error, and the
// fallback of 0 passed on is never reached because the key was found above.
std::optional<int> Keys::Slot(std::string_view key, int low, int high) {
    if (!Get(key)) return std::nullopt;
    return static_cast<int>(Whole(key, low, high, 0));
}

double Keys::Real(std::string_view key, std::optional<double> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    double value = 0;
    // A whole number is accepted too, so 10 need not be written 10.0.
    if (const auto* i = node->as_integer())
        value = static_cast<double>(i->get());
    else if (const auto* f = node->as_floating_point())
        value = f->get();
    else
        return WrongType(key, *node, "a number"), 0;
    // The encoding serves only as a test that the value can be stored as a Float48; the caller
    // gets the double unrounded.
    if (const Float48Encoding e = EncodeFloat48(value); !e) return Error(key, e.fault().message), 0;
    return value;
}

uint8_t Keys::Flag(std::string_view key, std::optional<uint8_t> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    if (const auto* b = node->as_boolean()) return b->get() ? 1 : 0;
    // A whole number lets a set-up keep a byte that is neither 0 nor 1. Whole has checked 0..255,
    // so the cast loses nothing.
    if (node->is_integer()) return static_cast<uint8_t>(Whole(key, 0, 255, 0));
    return WrongType(key, *node, "true, false or a byte 0..255"), 0;
}

std::string Keys::Text(std::string_view key, std::size_t capacity, std::optional<std::string> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    return TextOf(key, *node, capacity);
}

// Takes the node itself, so it also serves text that was not fetched by Get; key is then only for
// the messages. The result is CP437, not UTF-8.
std::string Keys::TextOf(std::string_view key, const toml::node& node, std::size_t capacity) {
    const auto* s = node.as_string();
    if (!s) return WrongType(key, node, "a string"), std::string();
    const auto cp = Utf8ToCp437(s->get());
    if (!cp) return Error(key, Quoted(s->get()) + " has a character outside code page 437"), std::string();
    // Measured after the conversion because the capacity counts CP437 bytes, one for each
    // character: "ä" is two bytes in UTF-8 but takes one here.
    if (cp->size() > capacity) {
        Error(key, Quoted(s->get()) + " is " + std::to_string(cp->size()) + " characters; the field holds " +
                       std::to_string(capacity));
        return {};
    }
    if (const Result<void> shown = CheckText(*cp); !shown)
        return Error(key, shown.fault().message), std::string();
    return *cp;
}

// Returns the UTF-8 as written, without the conversion, length and control character checks that
// Text makes.
std::string Keys::String(std::string_view key, std::optional<std::string> fallback) {
    const toml::node* node = Get(key);
    if (!node) return Missing(key, fallback);
    const auto* s = node->as_string();
    if (!s) return WrongType(key, *node, "a string"), std::string();
    return s->get();
}

// Null stands for an absent key as well as for a refused one; only the second has set failed_. The
// capacity is an upper limit, so a shorter or empty array is returned.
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
    // An absent key has no node of its own, so the error is placed at the table. A fallback makes
    // the key optional and is returned unchecked.
    ctx_.Error(&table_, Path(key) + " is missing");
    failed_ = true;
    return T{};
}

void Keys::WrongType(std::string_view key, const toml::node& node, const char* wanted) {
    Error(key, std::string("must be ") + wanted + ", not " + TypeName(node));
}

// ---- record files ------------------------------------------------------------------

std::vector<std::span<const uint8_t>> WholeRecords(std::string_view bytes, std::size_t size,
                                                   std::size_t limit) {
    // The spans point into the caller's bytes, which must stay alive and unchanged while the
    // records are used. A partial record at the end is left out: 250 bytes in records of 100 give
    // two.
    std::vector<std::span<const uint8_t>> records;
    const auto all = AsBytes(bytes);
    for (std::size_t k = 0; k < limit && (k + 1) * size <= all.size(); ++k)
        records.push_back(all.subspan(k * size, size));
    return records;
}

std::string SizeNotes(std::string_view bytes, std::size_t recordSize, std::size_t recordsRead) {
    std::string notes;
    // recordSize must not be 0. With 1050 bytes, records of 100 and 12 read, whole is 10 and tail
    // 50, which gives the first and the last note. Twelve whole records with 10 read give "records
    // 10..11", counted from 0.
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

// Stricter than SizeNotes on what it finds, as these are problems and not remarks, yet silent
// about surplus whole records. Both problems can arise at once: 250 bytes in records of 100 with 3
// needed give a partial record at index 2 and a count of 2 whole records. The count concerns the
// file, so it carries record -1.
void CheckSize(std::string_view bytes, const char* file, std::size_t recordSize, std::size_t recordsNeeded,
               Faults& problems) {
    const std::size_t whole = bytes.size() / recordSize, tail = bytes.size() % recordSize;
    if (tail)
        problems.push_back(Problem(file, static_cast<int>(whole), "",
                                   "a partial record of " + std::to_string(tail) +
                                       " bytes at the end (records are " + std::to_string(recordSize) +
                                       " bytes)"));
    if (whole < recordsNeeded)
        problems.push_back(Problem(file, -1, "",
                                   "holds " + std::to_string(whole) + " whole records; the tracker reads " +
                                       std::to_string(recordsNeeded)));
}

}  // namespace kiertola::data
