// RADAT.SAT, the elements file, from TLE files and back.
//
// [elements] names the three-line TLE files to read (`tle`, relative to the
// set-up file), the sets to store in slot order (`satellites`: names,
// catalogue numbers or { name or number, slot, as } tables; absent: every set
// of the files, if 49 or fewer) and sets given by the values a slot stores
// ([[elements.record]], whose keys are the field table below).
//
// Slots are the record numbers 0..48. An entry without `slot` takes the slot
// after the previous entry's. Names match whatever their case, but a match in
// the exact spelling wins, and a whole name or its first 13 characters wins
// over the designation in its last parentheses ("PHASE 3B (AO-10)"); a choice
// that matches nothing, or two different sets, is an error (the same lines in
// two files are one set). A TLE set is stored with Decay = line 1 columns
// 34-43 as written (half the derivative of mean motion) and EpochOrbit = its
// revolution number; SemiMajorAxis stays 0 for the tracker to complete.
//
// Names: the tracker lists 13 characters and loads a slot by its whole stored
// name, so a longer name is stored cut to 13, less any blanks the cut leaves
// at its end (with a warning); stored names must differ (`as` renames a set).
// import-tle, which has no other sections naming the satellites, stores a
// longer name as its amateur designation instead (ImportedName).
// Every chosen set must pass the same value rules as `check` (one field table
// for both, and a MeanMotion or SemiMajorAxis to complete the other from, an
// orbit above the Earth's surface). The file always has 49 records; empty
// slots are zero. A build that finds no element set, or chooses none, is an
// error: RADAT.SAT without satellites is no elements file.
//
// The dump writes each used slot that a TLE holds exactly (SemiMajorAxis 0,
// values within the columns' digits and signs, a name a name line can carry)
// to elements.tle, with the slot number as its catalogue number and neutral
// fields for what RADAT.SAT does not keep (classification U, no designator,
// B* and second derivative 0, element number 0). Every other used slot becomes
// an [[elements.record]] table of exact numbers. `satellites` names every used
// slot in order, with `slot = N` after a gap, so that build -> dump -> build
// gives the same bytes. What an empty slot holds, and the characters after a
// name's length, are not dumped.
//
// Update (UpdateElementSets) rewrites only the element set of a used slot,
// bytes 16..77: its name, its place and every other slot stay byte for byte.
// RADAT.SAT keeps no catalogue number, so a slot's satellite is found by its
// stored name.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "data/fields.h"
#include "data/kinds.h"
#include "data/setup_reader.h"
#include "orbit/element_set.h"
#include "orbit/elements_file.h"
#include "orbit/tle.h"
#include "orbit/tle_file.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace kiertola::data {

namespace {

constexpr const char* kDumpTle = "elements.tle";
// The keys of [elements].
constexpr char kTle[] = "tle";
constexpr char kSatellites[] = "satellites";
constexpr char kRecord[] = "record";
// The keys of a satellite choice; `name` is also the key of a record's name.
constexpr char kName[] = "name";
constexpr char kNumber[] = "number";
constexpr char kSlot[] = "slot";
constexpr char kAs[] = "as";
constexpr int kSlots = static_cast<int>(kElementsSlots);
// The Earth's equatorial radius, km: an orbit must lie above it.
constexpr double kEarthRadiusKm = 6378.135;

using R = ElementsRecord;
const std::vector<Field<R>> kElementsFields = {
    Number("EpochYear", &R::EpochYear, {0, 99}, kRequired, "two digits"),
    Number("EpochDay", &R::EpochDay, {1, 367, false, true}, kRequired, "1 January 00:00 UTC = 1.0"),
    Number("Inclination", &R::Inclination, {0, 180}, kRequired, "degrees"),
    Number("Node", &R::Node, {0, 360}, kRequired, "degrees"),
    Number("Eccentricity", &R::Eccentricity, {0, 1, false, true}, kRequired, ""),
    Number("Perigee", &R::Perigee, {0, 360}, kRequired, "degrees"),
    Number("MeanAnomalyAtEpoch", &R::MeanAnomalyAtEpoch, {0, 360}, kRequired, "degrees"),
    Number("MeanMotion", &R::MeanMotion, {0, kMostRevolutionsPerDay}, 0.0,
           "rev/day; below 0.1: completed from SemiMajorAxis",
           "a satellite goes round at most some 17 times a day"),
    Number("Decay", &R::Decay, {-1, 1}, 0.0, "rev/day/day", "a TLE's columns hold -1..1"),
    Number("EpochOrbit", &R::EpochOrbit, {0, 999999}, 0.0, "the revolution number at the epoch",
           "the tracker shows it in 6 places"),
    Number("SemiMajorAxis", &R::SemiMajorAxis, {0, 500000}, 0.0, "km; below 1000: completed from MeanMotion",
           "an orbit round the Earth stays within 500000 km"),
};

// The rules a used slot must meet for the tracker to predict from it.
Faults ValueFaults(const ElementsRecord& r) {
    Faults faults = FieldFaultsOf(kElementsFields, r);
    if (r.MeanMotion < 0.1 && r.SemiMajorAxis < 1000)
        faults.push_back(KeyFault("MeanMotion", "MeanMotion " + Plain(r.MeanMotion) + " and SemiMajorAxis " +
                                                    Plain(r.SemiMajorAxis) + ": cannot be completed"));
    else if (r.SemiMajorAxis >= 1000 && r.SemiMajorAxis < kEarthRadiusKm)
        faults.push_back(KeyFault("SemiMajorAxis", Plain(r.SemiMajorAxis) + " km lies inside the Earth"));
    return faults;
}

// "KEY: WHAT", for a message about a set that names its field.
std::string KeyedText(const SourceFault& f) {
    return f.field.empty() || f.message.starts_with(f.field) ? f.message : f.field + ": " + f.message;
}

// ---- names -----------------------------------------------------------------------

// A name's first 13 characters, less the blanks the cut leaves at its end.
std::string FirstThirteen(std::string_view name) {
    std::string cut(name.substr(0, kCatalogueNameLength));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut;
}

// The two sides of a name's last parentheses at its end: "SAUDISAT 1C
// (SO-50)" is "SAUDISAT 1C" and "SO-50"; nothing for a name without them.
struct Parenthesised {
    std::string before, inside;
};
std::optional<Parenthesised> SplitParentheses(std::string_view name) {
    if (!name.ends_with(')')) return std::nullopt;
    const std::size_t open = name.rfind('(');
    if (open == std::string_view::npos) return std::nullopt;
    std::string before(name.substr(0, open));
    while (!before.empty() && before.back() == ' ') before.pop_back();
    return Parenthesised{before, std::string(name.substr(open + 1, name.size() - open - 2))};
}

// An amateur designation: an OSCAR number (two or three capitals ending in
// O: "AO-7", "SO-50", "QO-100") or a Radio Sputnik one ("RS-44", "RS30"),
// then a dash or none, one to three digits and at most one capital.
// "FOX-1B" and "JAS-2" are a satellite's own names, not designations.
bool IsAmateurDesignation(std::string_view s) {
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::size_t letters = 0;
    while (letters < s.size() && capital(s[letters])) ++letters;
    if (letters < 2 || letters > 3) return false;
    const std::string_view prefix = s.substr(0, letters);
    if (prefix.back() != 'O' && prefix != "RS") return false;
    std::string_view number = s.substr(letters);
    if (number.starts_with('-')) number.remove_prefix(1);
    if (!number.empty() && capital(number.back())) number.remove_suffix(1);
    return !number.empty() && number.size() <= 3 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- build ---------------------------------------------------------------------

// A set that can be chosen: from a TLE file or an [[elements.record]] table.
struct Source {
    std::string fullName;   // CP437, before the cut to 13
    ElementsRecord record;  // the name it is stored under unless chosen `as` another
    std::optional<int> catalogue;
    std::string file;
    int line = 0;
    std::string identity;      // equal for the same set given twice
    std::string line1, line2;  // a TLE set's own lines, for RADAT.TLE

    std::string Where() const { return file + ":" + std::to_string(line); }
    std::string Designation() const {
        const auto sides = SplitParentheses(fullName);
        return sides ? sides->inside : std::string();
    }
    // "\"ISS (ZARYA)\" (25544, amateur.txt:10)", for the report of update.
    std::string Described() const {
        return Shown(fullName) + " (" + (catalogue ? std::to_string(*catalogue) + ", " : std::string()) +
               Where() + ")";
    }
};

// A source of each set of the parse, named as its build stores it.
void AddTleSets(const TleParse& parse, const std::string& file, bool commandLine, std::vector<Source>& out) {
    for (const TwoLineElements& set : parse.sets) {
        Source s;
        s.fullName = set.Name;
        s.record = ToElementsRecord(set);
        if (commandLine) s.record.Name = ImportedName(set.Name);
        s.catalogue = set.CatalogueNumber;
        s.file = file;
        s.line = set.NameLine;
        s.identity = "tle\n" + set.Name + "\n" + set.Line1 + "\n" + set.Line2;
        s.line1 = set.Line1;
        s.line2 = set.Line2;
        out.push_back(std::move(s));
    }
}

// The indices of the sources a test holds for, from the first of the tests
// (tiers of precedence) that holds for any.
template <class... Tests>
std::vector<int> FirstTier(const std::vector<Source>& sources, Tests... tests) {
    std::vector<int> found;
    auto tier = [&](auto matches) {
        if (!found.empty()) return;
        for (int i = 0; i < static_cast<int>(sources.size()); ++i)
            if (matches(sources[static_cast<std::size_t>(i)])) found.push_back(i);
    };
    (tier(tests), ...);
    return found;
}

// The sources a name chosen by the user means: the whole name, the stored
// name or the first 13 characters in their exact spelling, then in any case,
// then the designation in parentheses in any case.
std::vector<int> MatchName(const std::vector<Source>& sources, const std::string& wanted) {
    const std::string upper = Upper(wanted);
    return FirstTier(
        sources,
        [&](const Source& s) {
            return s.fullName == wanted || s.record.Name == wanted || FirstThirteen(s.fullName) == wanted;
        },
        [&](const Source& s) {
            return Upper(s.fullName) == upper || Upper(s.record.Name) == upper ||
                   Upper(FirstThirteen(s.fullName)) == upper;
        },
        [&](const Source& s) {
            const std::string d = s.Designation();
            return !d.empty() && Upper(d) == upper;
        });
}

std::vector<int> MatchNumber(const std::vector<Source>& sources, int64_t number) {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(sources.size()); ++i)
        if (sources[static_cast<std::size_t>(i)].catalogue == number) found.push_back(i);
    return found;
}

struct Placed {
    int source = -1;
    const toml::node* choice = nullptr;  // its entry in `satellites`, if any
    std::string name;                    // as stored
};

class ElementsBuild {
public:
    ElementsBuild(const FileKind& kind, BuildContext& ctx, const toml::table& section)
        : kind_(kind), ctx_(ctx), section_(section), errorsBefore_(ctx.errors.size()) {}

    void Run(FileSet& out) {
        for (auto&& [key, node] : section_)
            if (key.str() != kTle && key.str() != kSatellites && key.str() != kRecord)
                ctx_.Error(&node, "unknown key " + Quoted(key.str()) + " in [" + kind_.section + "]");
        ReadTleFiles();
        ReadRecords();
        if (Failed()) return;
        if (sources_.empty())
            return ctx_.Error(
                &section_,
                std::string("no element set found in ") +
                    (ctx_.commandLine ? "the TLE files" : "the TLE files or [[elements.record]] tables") +
                    ": RADAT.SAT would hold no satellite, and nothing is written");
        if (const toml::node* satellites = section_.get(kSatellites))
            Choose(*satellites);
        else
            TakeAll();
        if (Failed()) return;
        if (std::none_of(slots_.begin(), slots_.end(), [](const Placed& p) { return p.source >= 0; }))
            return ctx_.Error(
                section_.get(kSatellites),
                "satellites = [] chooses no satellite: RADAT.SAT would hold none, and nothing is "
                "written");
        std::string bytes(kElementsRecordSize * kElementsSlots, '\0');
        std::vector<TleFileEntry> lines = EmptyTleEntries();
        std::map<std::string, int> byName;
        for (int slot = 0; slot < kSlots; ++slot) {
            const Placed& p = slots_[static_cast<std::size_t>(slot)];
            if (p.source < 0) continue;
            const Source& s = sources_[static_cast<std::size_t>(p.source)];
            ElementsRecord r = s.record;
            r.Name = p.name;
            const auto [it, fresh] = byName.emplace(r.Name, slot);
            if (!fresh) {
                const Placed& other = slots_[static_cast<std::size_t>(it->second)];
                if (other.source == p.source)
                    ErrorAt(p, s, Shown(s.fullName) + " (" + s.Where() + ") is chosen twice");
                else
                    ErrorAt(p, s,
                            Shown(sources_[static_cast<std::size_t>(other.source)].fullName) + " (" +
                                sources_[static_cast<std::size_t>(other.source)].Where() + ") and " +
                                Shown(s.fullName) + " (" + s.Where() + ") would both be stored as " +
                                Shown(r.Name) + "; stored names must differ (`as` renames one)");
            }
            for (const auto& f : ValueFaults(r)) Diagnose(s, Shown(s.fullName) + ": " + KeyedText(f));
            const EncodedRecord encoded = EncodeElementsRecord(r);
            if (!encoded) {
                Diagnose(s, Shown(s.fullName) + ": " + encoded.fault().message);
                continue;
            }
            std::copy(encoded->begin(), encoded->end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(kElementsRecordSize * slot));
            if (!s.line1.empty())
                lines[static_cast<std::size_t>(slot)] = TleEntryOf(r.Name, s.line1, s.line2);
        }
        if (Failed()) return;
        out[kind_.fileName] = std::move(bytes);
        out[kTleFile] = TleFileText(lines);
    }

private:
    // Other kinds share the list of errors: only this section's count here.
    bool Failed() const { return ctx_.errors.size() > errorsBefore_; }

    void Diagnose(const Source& s, std::string message) {
        SourceFault f;
        f.file = s.file;
        f.line = s.line;
        f.message = std::move(message);
        ctx_.errors.push_back(std::move(f));
    }
    void ErrorAt(const Placed& p, const Source& s, std::string message) {
        if (p.choice)
            ctx_.Error(p.choice, std::move(message));
        else
            Diagnose(s, std::move(message));
    }

    // A CP437 name from a TOML string, or an error at its node.
    std::optional<std::string> NameValue(const toml::node& node, const char* what) {
        const auto text = node.value<std::string>();
        if (!text) {
            ctx_.Error(&node, std::string(what) + " must be a string");
            return std::nullopt;
        }
        auto cp437 = Utf8ToCp437(*text);
        if (!cp437) {
            ctx_.Error(&node,
                       std::string(what) + " " + Quoted(*text) + " holds a character outside code page 437");
            return std::nullopt;
        }
        if (const Result<void> shown = CheckText(*cp437); !shown) {
            ctx_.Error(&node, std::string(what) + " " + shown.fault().message);
            return std::nullopt;
        }
        return cp437;
    }

    void ReadTleFiles() {
        const toml::node* tle = section_.get(kTle);
        if (!tle) return;
        std::vector<const toml::node*> names;
        if (const toml::array* list = tle->as_array()) {
            for (const toml::node& n : *list) names.push_back(&n);
        } else {
            names.push_back(tle);
        }
        for (const toml::node* n : names) {
            const auto name = n->value<std::string>();
            if (!name) {
                ctx_.Error(n, "tle must list the TLE files by name");
                continue;
            }
            const auto downloaded =
                ctx_.downloaded ? ctx_.downloaded->find(*name) : FileSet::const_iterator();
            const auto text = ctx_.downloaded && downloaded != ctx_.downloaded->end()
                                  ? Result<std::string>(downloaded->second)
                                  : ReadSource(ctx_, n, *name, kTleFileLimit, "TLE file");
            if (!text) {
                ctx_.errors.push_back(text.fault());
                continue;
            }
            const TleParse parse = ParseTle(*text, *name);
            ctx_.errors.insert(ctx_.errors.end(), parse.faults.begin(), parse.faults.end());
            AddTleSets(parse, *name, ctx_.commandLine, sources_);
        }
    }

    void ReadRecords() {
        const toml::node* records = section_.get(kRecord);
        if (!records) return;
        const toml::array* list = records->as_array();
        if (!list) {
            ctx_.Error(records, "record must be an array of tables: [[elements.record]]");
            return;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::table* t = list->get(i)->as_table();
            if (!t) {
                ctx_.Error(list->get(i), "each record must be a table");
                continue;
            }
            ReadRecord(*t, std::string(kind_.section) + "." + kRecord + "[" + std::to_string(i + 1) + "]");
        }
    }

    void ReadRecord(const toml::table& t, const std::string& where) {
        Source s;
        s.file = ctx_.setupPath.string();
        s.line = ctx_.LineOf(t);
        s.identity = "record " + std::to_string(s.line) + ":" + std::to_string(t.source().begin.column);
        Keys k(ctx_, t, where, KeysOf(kElementsFields, {kName}));
        const toml::node* name = t.get(kName);
        if (!name) return k.Error(&t, "needs a name");
        const auto cp437 = NameValue(*name, kName);
        if (!cp437) return;
        s.fullName = *cp437;
        s.record.Name = *cp437;
        if (s.record.Name.size() > kCatalogueNameLength) {  // cut as a TLE set's name is
            s.record.Name.resize(kCatalogueNameLength);
            while (!s.record.Name.empty() && s.record.Name.back() == ' ') s.record.Name.pop_back();
        }
        ReadFields(k, kElementsFields, s.record);
        if (!k.Failed()) k.Report(ValueFaults(s.record), {});  // at the keys' lines
        if (!k.Failed()) sources_.push_back(std::move(s));
    }

    // For a name that matches nothing: the names that hold it, as "RS-44 & BREEZE-KM R/B" holds "RS-44".
    std::string Hint(const toml::node& choice) const {
        const toml::node* key = choice.is_table() ? choice.as_table()->get(kName) : &choice;
        const auto wanted = key ? key->value<std::string>() : std::nullopt;
        const auto cp437 = wanted ? Utf8ToCp437(*wanted) : std::nullopt;
        if (!cp437 || cp437->empty()) return {};
        std::string list;
        int count = 0;
        for (const Source& s : sources_) {
            if (Upper(s.fullName).find(Upper(*cp437)) == std::string::npos) continue;
            if (++count <= 3) list += (list.empty() ? "" : ", ") + Shown(s.fullName) + " (" + s.Where() + ")";
        }
        if (count == 0) return {};
        return "; names that hold it: " + list +
               (count > 3 ? " and " + std::to_string(count - 3) + " more" : "");
    }

    // One source of several that are the same set, or an error naming them.
    std::optional<int> One(const toml::node& choice, const std::string& shown, std::vector<int> found) {
        std::vector<int> distinct;
        std::unordered_set<std::string_view> seen;
        for (int i : found)
            if (seen.insert(sources_[static_cast<std::size_t>(i)].identity).second) distinct.push_back(i);
        if (distinct.empty()) {
            ctx_.Error(&choice, shown + " matches no element set of the TLE files" +
                                    (ctx_.commandLine ? "" : " or [[elements.record]] tables") +
                                    Hint(choice));
            return std::nullopt;
        }
        if (distinct.size() > 1) {
            std::string list;
            for (int i : distinct) {
                const Source& s = sources_[static_cast<std::size_t>(i)];
                list += (list.empty() ? "" : ", ") + Shown(s.fullName) + " (" + s.Where() + ")";
            }
            ctx_.Error(&choice, shown + " matches " + std::to_string(distinct.size()) +
                                    " different element sets: " + list);
            return std::nullopt;
        }
        return distinct.front();
    }

    void Choose(const toml::node& satellites) {
        const toml::array* list = satellites.as_array();
        if (!list) {
            ctx_.Error(&satellites, "satellites must be a list of names, catalogue numbers or tables");
            return;
        }
        if (list->size() > kElementsSlots) {
            ctx_.Error(&satellites, std::to_string(list->size()) + " satellites chosen; RADAT.SAT holds " +
                                        std::to_string(kElementsSlots));
            return;
        }
        int next = 0;
        for (const toml::node& entry : *list) {
            const toml::node* key = &entry;
            const toml::node* slotNode = nullptr;
            const toml::node* asNode = nullptr;
            if (const toml::table* t = entry.as_table()) {
                for (auto&& [k, v] : *t)
                    if (k.str() != kName && k.str() != kNumber && k.str() != kSlot && k.str() != kAs)
                        ctx_.Error(&v, "unknown key \"" + std::string(k.str()) + "\" in a satellite choice");
                const toml::node* byName = t->get(kName);
                const toml::node* byNumber = t->get(kNumber);
                if ((byName != nullptr) == (byNumber != nullptr)) {
                    ctx_.Error(&entry, "a satellite choice gives either a name or a number");
                    continue;
                }
                key = byName ? byName : byNumber;
                slotNode = t->get(kSlot);
                asNode = t->get(kAs);
            }
            std::optional<int> source;
            if (key->is_string()) {
                const auto wanted = NameValue(*key, "a satellite name");
                if (!wanted) continue;
                source = One(entry, Shown(*wanted), MatchName(sources_, *wanted));
            } else if (key->is_integer()) {
                const int64_t number = key->value<int64_t>().value_or(0);
                source =
                    One(entry, "catalogue number " + std::to_string(number), MatchNumber(sources_, number));
            } else {
                ctx_.Error(key, "a satellite is chosen by its name (a string) or catalogue number");
                continue;
            }
            int slot = next;
            if (slotNode) {
                const auto n = slotNode->value<int64_t>();
                if (!slotNode->is_integer() || !n || *n < 0 || *n >= kSlots) {
                    ctx_.Error(slotNode, "slot must be a record number 0.." + std::to_string(kSlots - 1));
                    continue;
                }
                slot = static_cast<int>(*n);
            }
            if (slot >= kSlots) {
                ctx_.Error(&entry, "no slot is left after slot " + std::to_string(kSlots - 1));
                continue;
            }
            next = slot + 1;
            if (!source) continue;
            Placed& p = slots_[static_cast<std::size_t>(slot)];
            if (p.source >= 0) {
                ctx_.Error(&entry, "slot " + std::to_string(slot) + " is already given to " +
                                       Shown(sources_[static_cast<std::size_t>(p.source)].fullName) +
                                       " (line " + std::to_string(p.choice ? ctx_.LineOf(*p.choice) : 0) +
                                       ")");
                continue;
            }
            const Source& s = sources_[static_cast<std::size_t>(*source)];
            std::string name = s.record.Name;
            if (asNode) {
                const auto renamed = NameValue(*asNode, kAs);
                if (!renamed) continue;
                if (renamed->size() < 2 || renamed->size() > kCatalogueNameLength) {
                    ctx_.Error(asNode, "as " + Shown(*renamed) + " has " + std::to_string(renamed->size()) +
                                           " characters; a stored name has 2 to 13");
                    continue;
                }
                name = *renamed;
            } else {
                NameChecks(s, &entry);
            }
            p = {*source, &entry, name};
        }
    }

    void TakeAll() {
        // The same set in two files is one set: a hash of the identities keeps
        // this linear for a catalogue of tens of thousands of sets.
        std::vector<int> chosen;
        std::unordered_set<std::string_view> seen;
        seen.reserve(sources_.size());
        for (int i = 0; i < static_cast<int>(sources_.size()); ++i)
            if (seen.insert(sources_[static_cast<std::size_t>(i)].identity).second) chosen.push_back(i);
        if (chosen.size() > kElementsSlots) {
            ctx_.Error(&section_, "the TLE files hold " + std::to_string(chosen.size()) +
                                      " element sets; RADAT.SAT holds " + std::to_string(kElementsSlots) +
                                      (ctx_.commandLine ? ": choose up to 49 with --select"
                                                        : ": choose up to 49 in satellites = [...]"));
            return;
        }
        for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
            const Source& s = sources_[static_cast<std::size_t>(chosen[slot])];
            NameChecks(s, nullptr);
            slots_[slot] = {chosen[slot], nullptr, s.record.Name};
        }
    }

    // The cut to 13 characters (a warning) and names too short to fill a slot.
    void NameChecks(const Source& s, const toml::node* choice) {
        if (s.record.Name.size() < 2) {
            ErrorAt({-1, choice, {}}, s,
                    "the name " + Shown(s.fullName) +
                        " is shorter than 2 characters: the slot would count as empty");
        } else if (s.fullName.size() > kCatalogueNameLength) {
            SourceFault w;
            w.file = s.file;
            w.line = s.line;
            w.message =
                Shown(s.fullName) + " is stored as " + Shown(s.record.Name) +
                ": the tracker loads names of up to 13 characters; to store another name, " +
                (ctx_.commandLine ? "select it as --select " + Quoted(Cp437ToUtf8(s.fullName) + "=NAME")
                                  : "choose it as { name = " + TomlString(s.fullName) + ", as = \"NAME\" }");
            ctx_.warnings.push_back(std::move(w));
        }
    }

    const FileKind& kind_;
    BuildContext& ctx_;
    const toml::table& section_;
    std::vector<Source> sources_;
    std::array<Placed, kElementsSlots> slots_{};
    std::size_t errorsBefore_;
};

// ---- dump ------------------------------------------------------------------------

// The three lines of a slot's set, when a TLE carries it exactly: the lines
// are parsed back and must give the same record bytes.
std::optional<std::string> TleFor(const ElementsRecord& r, int slot) {
    if (r.EpochOrbit < 0 || r.EpochOrbit > 99999 || r.EpochOrbit != std::floor(r.EpochOrbit))
        return std::nullopt;
    TwoLineElements s;
    s.Name = r.Name;
    s.CatalogueNumber = slot;
    s.EpochYear = r.EpochYear;
    s.EpochDay = r.EpochDay;
    s.FirstDerivative = r.Decay;
    s.Inclination = r.Inclination;
    s.Node = r.Node;
    s.Eccentricity = r.Eccentricity;
    s.Perigee = r.Perigee;
    s.MeanAnomaly = r.MeanAnomalyAtEpoch;
    s.MeanMotion = r.MeanMotion;
    s.RevolutionNumber = static_cast<int>(r.EpochOrbit);
    const auto lines = FormatTleLines(s);
    if (!lines) return std::nullopt;
    const std::string text = Cp437ToUtf8(r.Name) + "\n" + lines->line1 + "\n" + lines->line2 + "\n";
    const TleParse back = ParseTle(text, kDumpTle);
    if (back.sets.size() != 1 || !back.faults.empty() || back.sets[0].Name != r.Name) return std::nullopt;
    const EncodedRecord again = EncodeElementsRecord(ToElementsRecord(back.sets[0]));
    const EncodedRecord original = EncodeElementsRecord(r);
    if (!again || !original || *again != *original) return std::nullopt;
    return text;
}

// A slot as its stored values: "[[elements.record]]" and the field table.
std::string RecordTable(const FileKind& kind, const ElementsRecord& r) {
    return "\n[[" + std::string(kind.section) + "." + kRecord + "]]\n" + kName + " = " + TomlString(r.Name) +
           "\n" + DumpFields(kElementsFields, r);
}

void BuildElements(const FileKind& kind, BuildContext& ctx, FileSet& out) {
    const toml::table* section = SectionTable(ctx, kind.section);
    if (!section) return;  // absent: no RADAT.SAT, and check reports it missing
    ElementsBuild(kind, ctx, *section).Run(out);
}

// A slot's own lines from RADAT.TLE, as a dump writes them to elements.tle:
// under its stored name when a name line carries that name back, else under
// a name of its own (`as` then stores the set under the slot's name).
struct OwnLines {
    std::string chosenBy;  // the name line, CP437
    std::string text;      // the three lines
};
std::optional<OwnLines> OwnLinesFor(const ElementsRecord& r, const TleFileEntry& entry, int slot,
                                    std::set<std::string>& takenNames) {
    if (CompareSlotLines(r, entry, slot).agreement != TleAgreement::Same) return std::nullopt;
    auto textFor = [&](const std::string& name) {
        return Cp437ToUtf8(name) + "\n" + entry.Line1 + "\n" + entry.Line2 + "\n";
    };
    const std::string own = textFor(r.Name);
    const TleParse back = ParseTle(own, kDumpTle);
    if (back.faults.empty() && back.sets.size() == 1 && back.sets[0].Name == r.Name)
        return OwnLines{r.Name, own};
    if (r.Name.size() > kCatalogueNameLength) return std::nullopt;  // `as` cannot store it
    for (int k = 1;; ++k) {
        const std::string name = "SLOT " + std::to_string(slot) + (k > 1 ? "-" + std::to_string(k) : "");
        if (takenNames.insert(Upper(name)).second) return OwnLines{name, textFor(name)};
    }
}

std::string DumpElements(const FileKind& kind, std::string_view bytes, DumpContext& ctx) {
    const std::size_t records = bytes.size() / kElementsRecordSize;
    std::string notes, tle, tables, satellites;
    bool neutral = false, own = false;
    if (bytes.size() % kElementsRecordSize != 0)
        notes += "# the last " + std::to_string(bytes.size() % kElementsRecordSize) +
                 " bytes are a partial record and are not dumped\n";
    if (records > kElementsSlots)
        notes += "# " + std::to_string(records) +
                 " records: the tracker reads the first 49, the rest is not dumped\n";
    std::optional<std::vector<TleFileEntry>> entries;
    if (const auto lines = ctx.companions.find(kTleFile); lines != ctx.companions.end())
        entries = TleFileEntries(SplitTextLines(lines->second));
    // The names the build chooses the sets by, which a name of a dump's own must not meet.
    std::set<std::string> takenNames;
    for (const auto& record : WholeRecords(bytes, kElementsRecordSize, kElementsSlots))
        takenNames.insert(Upper(DecodeElementsRecord(record).Name));
    int previous = -1;
    for (int slot = 0; slot < kSlots && static_cast<std::size_t>(slot) < records; ++slot) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + kElementsRecordSize * slot;
        const ElementsRecord r = DecodeElementsRecord(std::span(data, kElementsRecordSize));
        const TleFileEntry* entry = entries ? &(*entries)[static_cast<std::size_t>(slot)] : nullptr;
        if (IsEmptySlot(r)) {
            if (r.Name.size() == 1)
                notes += "# slot " + std::to_string(slot) + ": the name " + TomlString(r.Name) +
                         " of one character makes it an empty slot; not dumped\n";
            if (entry && !entry->Empty())
                notes +=
                    "# slot " + std::to_string(slot) + " is empty; its lines in RADAT.TLE are not dumped\n";
            continue;
        }
        const std::optional<OwnLines> lines = entry ? OwnLinesFor(r, *entry, slot, takenNames) : std::nullopt;
        if (entry && !entry->Empty() && !lines)
            notes += "# slot " + std::to_string(slot) + ": RADAT.TLE's lines are not the set of " +
                     TomlString(r.Name) + " that RADAT.SAT holds (check tells how); not dumped\n";
        satellites += "    ";
        if (lines && lines->chosenBy != r.Name)
            satellites += std::string("{ ") + kName + " = " + TomlString(lines->chosenBy) + ", " + kAs +
                          " = " + TomlString(r.Name) +
                          (slot == previous + 1 ? std::string()
                                                : ", " + std::string(kSlot) + " = " + std::to_string(slot)) +
                          " }";
        else if (slot == previous + 1)
            satellites += TomlString(r.Name);
        else
            satellites += std::string("{ ") + kName + " = " + TomlString(r.Name) + ", " + kSlot + " = " +
                          std::to_string(slot) + " }";
        satellites += ",\n";
        previous = slot;
        if (lines) {
            tle += lines->text;
            own = true;
        } else if (entry && entry->Empty()) {
            tables += RecordTable(kind, r);  // a set given by its values stays so, without lines
        } else if (const auto text = TleFor(r, slot)) {
            tle += *text;
            neutral = true;
        } else {
            tables += RecordTable(kind, r);
        }
    }
    std::string out = "[" + std::string(kind.section) + "]\n";
    out += notes;
    if (!tle.empty()) {
        if (!own)
            out += "# in " + std::string(kDumpTle) +
                   " each set's catalogue number is its slot; fields RADAT.SAT does not keep are neutral\n";
        else if (neutral)
            out +=
                "# in " + std::string(kDumpTle) +
                " the sets RADAT.TLE holds are its own lines; of the others each set's catalogue number is "
                "its slot, and fields RADAT.SAT does not keep are neutral\n";
        else
            out += "# " + std::string(kDumpTle) + " holds the sets' own lines, as RADAT.TLE keeps them\n";
        out += std::string(kTle) + " = [\"" + kDumpTle + "\"]\n";
        ctx.sideFiles[kDumpTle] = tle;
    }
    if (satellites.empty()) out += "# no slot holds a satellite: a build needs at least one\n";
    out += std::string(kSatellites) + (satellites.empty() ? " = []\n" : " = [\n" + satellites + "]\n");
    return out + tables;
}

void CheckElements(const FileKind& kind, std::string_view bytes, Faults& problems) {
    auto problem = [&](int record, std::string field, std::string what) {
        problems.push_back(Problem(kind.fileName, record, std::move(field), std::move(what)));
    };
    const std::size_t records = bytes.size() / kElementsRecordSize;
    if (const std::size_t rest = bytes.size() % kElementsRecordSize)
        problem(-1, "",
                std::to_string(bytes.size()) + " bytes: the last " + std::to_string(rest) +
                    " are a partial record, which the tracker cannot read");
    if (records < kElementsSlots)
        problem(-1, "",
                std::to_string(records) + " records: the tracker reads 49, and records " +
                    std::to_string(records) + "..48 are missing (they count as empty)");
    if (records > kElementsSlots)
        problem(-1, "", std::to_string(records) + " records: the tracker reads only the first 49");

    const auto slots = WholeRecords(bytes, kElementsRecordSize, kElementsSlots);
    std::map<std::string, int> byName;  // first 13 characters -> record
    int used = 0;
    for (int k = 0; k < static_cast<int>(slots.size()); ++k) {
        const auto record = slots[static_cast<std::size_t>(k)];
        for (SourceFault f :
             OverlongStrings<ElementsRecord>(record, [](auto&io, auto&r) { ElementsFields(io, r); })) {
            f.field = kName;
            AddProblems(kind.fileName, k, {f}, problems);
        }
        const ElementsRecord r = DecodeElementsRecord(record);
        if (r.Name.size() == 1) problem(k, kName, "name of one character: the slot counts as empty");
        if (IsEmptySlot(r)) continue;
        ++used;
        if (const Result<void> shown = CheckText(r.Name); !shown) problem(k, kName, shown.fault().message);
        if (r.Name.size() > kCatalogueNameLength)
            problem(k, kName,
                    Shown(r.Name) + " has " + std::to_string(r.Name.size()) +
                        " characters: the catalogue lists 13 and the tracker cannot load it");
        AddProblems(kind.fileName, k, ValueFaults(r), problems);
        const std::string listed = r.Name.substr(0, kCatalogueNameLength);
        const auto [it, fresh] = byName.emplace(listed, k);
        if (!fresh) {
            const ElementsRecord first = DecodeElementsRecord(slots[static_cast<std::size_t>(it->second)]);
            if (first.Name == r.Name)
                problem(k, kName,
                        Shown(r.Name) + " is also the name of record " + std::to_string(it->second) +
                            ": the tracker always loads the later one");
            else
                problem(k, kName,
                        Shown(r.Name) + " and record " + std::to_string(it->second) + "'s " +
                            Shown(first.Name) + " are listed alike as " + Shown(listed));
        }
    }
    if (used == 0) problem(-1, "", "no slot holds a satellite: the tracker's catalogue would be empty");
}

// ---- update ----------------------------------------------------------------------

// The four-digit year of a two-digit epoch year, as TLEs count them: 57..99 are 1957..1999.
int FullYear(int twoDigits) {
    return twoDigits < 57 ? 2000 + twoDigits : 1900 + twoDigits;
}

std::pair<int, double> EpochOf(const ElementsRecord& r) {
    return {FullYear(r.EpochYear), r.EpochDay};
}

// "2026-11-25 06:12:08 UTC"; a day outside the year as the record stores it.
std::string EpochText(const ElementsRecord& r) {
    if (!std::isfinite(r.EpochDay) || r.EpochDay < 1 || r.EpochDay >= 368)
        return "day " + Plain(r.EpochDay) + " of " + std::to_string(FullYear(r.EpochYear));
    LocalDateTime start;
    start.year = FullYear(r.EpochYear);
    const auto micros = ToMicros(start) + std::llround((r.EpochDay - 1) * 86400e6);
    return FormatDateTime(FromMicros(micros)) + " UTC";
}

// The sources of the satellite stored under a name: the whole name or the
// name import-tle gives it, then its first 13 characters, then either side
// of its parentheses.
std::vector<int> ByStoredName(const std::vector<Source>& sources, const std::string& stored) {
    return FirstTier(
        sources, [&](const Source& s) { return s.fullName == stored || s.record.Name == stored; },
        [&](const Source& s) { return FirstThirteen(s.fullName) == stored; },
        [&](const Source& s) {
            const auto sides = SplitParentheses(s.fullName);
            return sides && (sides->inside == stored || sides->before == stored);
        });
}

std::string SelectionText(const Selection& selection) {
    return (selection.number ? std::to_string(*selection.number) : selection.name) +
           (selection.as ? "=" + *selection.as : std::string());
}

SourceFault CommandLineFault(std::string message) {
    SourceFault f;
    f.file = "command line";
    f.message = std::move(message);
    return f;
}

// What becomes of one used slot, given the sources that may be its satellite's.
SlotUpdate UpdateSlot(int slot, const ElementsRecord& stored, const std::vector<Source>& sources,
                      const std::vector<int>& found, std::string& bytes, TleFileEntry& lines) {
    SlotUpdate u;
    u.slot = slot;
    u.name = stored.Name;
    const std::string who = Shown(stored.Name) + " (slot " + std::to_string(slot) + ")";
    auto report = [&](UpdateOutcome outcome, const char* word, const std::string& what) {
        u.outcome = outcome;
        u.text = std::string(word) + ": " + who + what;
        return u;
    };
    if (found.empty())
        return report(UpdateOutcome::NotFound, "not found",
                      ": no set of that name in the TLE files; --select " +
                          Quoted("NUMBER=" + Cp437ToUtf8(stored.Name)) +
                          " names its set by catalogue number");
    std::vector<int> satellites;  // one source of each catalogue number
    for (int i : found)
        if (std::none_of(satellites.begin(), satellites.end(), [&](int j) {
                return sources[static_cast<std::size_t>(j)].catalogue ==
                       sources[static_cast<std::size_t>(i)].catalogue;
            }))
            satellites.push_back(i);
    if (satellites.size() > 1) {
        std::string list;
        for (std::size_t k = 0; k < satellites.size() && k < 3; ++k)
            list += (k ? ", " : "") + sources[static_cast<std::size_t>(satellites[k])].Described();
        if (satellites.size() > 3) list += " and " + std::to_string(satellites.size() - 3) + " more";
        const auto& first = sources[static_cast<std::size_t>(satellites.front())];
        return report(
            UpdateOutcome::Ambiguous, "not updated",
            ": " + std::to_string(satellites.size()) + " satellites match it: " + list + "; --select " +
                Quoted(std::to_string(first.catalogue.value_or(0)) + "=" + Cp437ToUtf8(stored.Name)) +
                " names one");
    }
    int newest = found.front();
    for (int i : found)
        if (EpochOf(sources[static_cast<std::size_t>(i)].record) >
            EpochOf(sources[static_cast<std::size_t>(newest)].record))
            newest = i;
    const Source& source = sources[static_cast<std::size_t>(newest)];
    ElementsRecord fresh = source.record;
    fresh.Name = stored.Name;
    const Faults faults = ValueFaults(fresh);
    if (!faults.empty())
        return report(UpdateOutcome::Refused, "refused",
                      ": the set " + source.Described() + ": " + KeyedText(faults.front()));
    const EncodedRecord encoded = EncodeElementsRecord(fresh);
    if (!encoded)
        return report(UpdateOutcome::Refused, "refused",
                      ": the set " + source.Described() + ": " + encoded.fault().message);
    // Compared as stored: the file keeps 48-bit reals.
    const ElementsRecord kept = DecodeElementsRecord(*encoded);
    if (EpochOf(kept) < EpochOf(stored))
        return report(UpdateOutcome::Older, "refused",
                      ": the newest set, " + source.Described() + ", has the epoch " + EpochText(kept) +
                          ", older than the stored one, " + EpochText(stored));
    if (!(EpochOf(stored) < EpochOf(kept))) {
        // The newest set may be the stored one itself: then its lines are the slot's.
        const TleFileEntry own = TleEntryOf(stored.Name, source.line1, source.line2);
        if (CompareSlotLines(stored, lines, slot).agreement != TleAgreement::Same &&
            CompareSlotLines(stored, own, slot).agreement == TleAgreement::Same)
            lines = own;
        return report(
            UpdateOutcome::Current, "current",
            ": the stored epoch " + EpochText(stored) + " is that of the newest set, " + source.Described());
    }
    // The name's bytes stay as they are; the set follows them.
    const std::size_t nameBytes = kElementsNameCapacity + 1;
    std::copy(encoded->begin() + static_cast<std::ptrdiff_t>(nameBytes), encoded->end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(
                                  kElementsRecordSize * static_cast<std::size_t>(slot) + nameBytes));
    lines = TleEntryOf(stored.Name, source.line1, source.line2);
    return report(UpdateOutcome::Updated, "updated",
                  " from " + source.Described() + ": epoch " + EpochText(stored) + " -> " + EpochText(kept));
}

}  // namespace

toml::table ImportSetup(const std::vector<std::string>& tleFiles, const std::vector<Selection>& selections) {
    toml::array files, chosen;
    for (const auto& t : tleFiles) files.push_back(t);
    for (const Selection& selection : selections) {
        toml::table choice;
        if (selection.number)
            choice.insert(kNumber, *selection.number);
        else
            choice.insert(kName, selection.name);
        if (selection.as) choice.insert(kAs, *selection.as);
        chosen.push_back(std::move(choice));
    }
    toml::table elements;
    elements.insert(kTle, files);
    if (!selections.empty()) elements.insert(kSatellites, chosen);
    toml::table setup;
    setup.insert(kElementsKind.section, elements);
    return setup;
}

std::string ImportedName(std::string_view tleName) {
    if (tleName.size() <= kCatalogueNameLength) return std::string(tleName);
    if (const auto sides = SplitParentheses(tleName)) {
        if (IsAmateurDesignation(sides->before)) return sides->before;
        if (IsAmateurDesignation(sides->inside)) return sides->inside;
        if (sides->before.size() >= 2 && sides->before.size() <= kCatalogueNameLength) return sides->before;
    }
    return FirstThirteen(tleName);
}

std::vector<std::string> StoredNames(std::string_view elements) {
    std::vector<std::string> names;
    for (const auto& record : WholeRecords(elements, kElementsRecordSize, kElementsSlots)) {
        const ElementsRecord r = DecodeElementsRecord(record);
        if (!IsEmptySlot(r)) names.push_back(r.Name);
    }
    return names;
}

ElementsUpdate UpdateElementSets(std::string_view elements, const std::vector<TleText>& texts,
                                 const std::vector<Selection>& selections,
                                 std::optional<std::string_view> tleLines) {
    ElementsUpdate out;
    out.bytes = std::string(elements);
    std::vector<TleFileEntry> lines =
        tleLines ? TleFileEntries(SplitTextLines(*tleLines)) : EmptyTleEntries();
    const std::vector<TleFileEntry> linesBefore = lines;
    std::vector<Source> sources;
    for (const TleText& t : texts) {
        const TleParse parse = ParseTle(t.text, t.source);
        out.errors.insert(out.errors.end(), parse.faults.begin(), parse.faults.end());
        AddTleSets(parse, t.source, true, sources);
    }
    if (!out.errors.empty()) return out;
    if (sources.empty()) {
        out.errors.push_back(
            CommandLineFault("no element set found in the TLE files: nothing to update from"));
        return out;
    }
    const auto records = WholeRecords(elements, kElementsRecordSize, kElementsSlots);
    const std::vector<std::string> stored = StoredNames(elements);
    std::map<std::string, std::vector<int>> chosen;  // stored name -> the sources of its --select
    for (const Selection& selection : selections) {
        const std::string shown = "--select " + Quoted(SelectionText(selection));
        if (!selection.as) {
            out.errors.push_back(
                CommandLineFault(shown + ": name the stored satellite it is for, as SAT=NAME (25544=ISS)"));
            continue;
        }
        const auto name = Utf8ToCp437(*selection.as);
        if (!name || std::find(stored.begin(), stored.end(), *name) == stored.end()) {
            out.errors.push_back(CommandLineFault(shown + ": RADAT.SAT holds no satellite stored as " +
                                                  Quoted(*selection.as)));
            continue;
        }
        if (selection.number) {
            chosen[*name] = MatchNumber(sources, *selection.number);
        } else {
            const auto wanted = Utf8ToCp437(selection.name);
            chosen[*name] = wanted ? MatchName(sources, *wanted) : std::vector<int>();
        }
    }
    if (!out.errors.empty()) return out;
    for (int slot = 0; slot < static_cast<int>(records.size()); ++slot) {
        const ElementsRecord r = DecodeElementsRecord(records[static_cast<std::size_t>(slot)]);
        if (IsEmptySlot(r)) continue;
        const auto selected = chosen.find(r.Name);
        const std::vector<int> found =
            selected != chosen.end() ? selected->second : ByStoredName(sources, r.Name);
        out.slots.push_back(
            UpdateSlot(slot, r, sources, found, out.bytes, lines[static_cast<std::size_t>(slot)]));
        out.changed = out.changed || out.slots.back().outcome == UpdateOutcome::Updated;
    }
    out.tleLinesChanged = lines != linesBefore;
    if (out.tleLinesChanged) out.tleLines = TleFileText(lines);
    return out;
}

// ---- RADAT.TLE --------------------------------------------------------------------

namespace {

void BuildTleLines(const FileKind&, BuildContext&, FileSet&) {
    // Written by the elements kind with RADAT.SAT, from the same choice of sets.
}

std::string DumpTleLines(const FileKind& kind, std::string_view, DumpContext&) {
    return std::string("# ") + kind.fileName + " holds the lines of " + kElementsFile +
           "'s sets: a dump of the directory (or of " + kElementsFile + " beside it) writes them to " +
           kDumpTle + "\n";
}

void CheckTleLines(const FileKind& kind, std::string_view bytes, Faults& problems) {
    const std::vector<std::string> lines = SplitTextLines(bytes);
    std::size_t used = lines.size();
    while (used > 0 && lines[used - 1].empty()) --used;
    if (used > kTleFileLines)
        problems.push_back(Problem(kind.fileName, -1, "",
                                   std::to_string(used) + " lines: the tracker reads the first " +
                                       std::to_string(kTleFileLines) + ", three for each of the 49 slots"));
    const std::vector<TleFileEntry> entries = TleFileEntries(lines);
    for (int slot = 0; slot < kSlots; ++slot) {
        const SlotLines read = CompareSlotLines({}, entries[static_cast<std::size_t>(slot)], slot);
        if (read.agreement == TleAgreement::Faulty)
            problems.insert(problems.end(), read.faults.begin(), read.faults.end());
    }
}

}  // namespace

Faults ElementLinesProblems(const FileSet& files) {
    Faults out;
    const auto elements = files.find(kElementsFile);
    const auto lines = files.find(kTleFile);
    if (elements == files.end() || lines == files.end()) return out;
    const std::vector<TleFileEntry> entries = TleFileEntries(SplitTextLines(lines->second));
    const auto records = WholeRecords(elements->second, kElementsRecordSize, kElementsSlots);
    const std::string consequence =
        ": SGP4 does not follow the slot while the two files disagree (build, import-tle and update write "
        "them "
        "together)";
    for (int slot = 0; slot < kSlots; ++slot) {
        const TleFileEntry& entry = entries[static_cast<std::size_t>(slot)];
        if (entry.Empty()) continue;
        const ElementsRecord r = static_cast<std::size_t>(slot) < records.size()
                                     ? DecodeElementsRecord(records[static_cast<std::size_t>(slot)])
                                     : ElementsRecord{};
        const SlotLines read = CompareSlotLines(r, entry, slot);
        const std::string at = "RADAT.TLE's lines for the slot (line " + std::to_string(slot * 3 + 1) + ")";
        std::string what;
        if (read.agreement == TleAgreement::Same || read.agreement == TleAgreement::Faulty) continue;
        if (IsEmptySlot(r))
            what = "an empty slot, but " + at + " hold " + Shown(read.set->Name) + "'s set";
        else if (read.agreement == TleAgreement::OtherSatellite)
            what = at + " are those of another satellite, " + Shown(read.set->Name);
        else if (read.agreement == TleAgreement::OtherEpoch)
            what = at + " are of another epoch, " + EpochText(ToElementsRecord(*read.set)) +
                   ", not the slot's " + EpochText(r);
        else
            what = at + " have the slot's epoch but other values";
        out.push_back(Problem(kElementsFile, slot, "", what + consequence));
    }
    return out;
}

// RADAT.TLE belongs to the elements section: the elements kind builds it and
// dumps it with RADAT.SAT.
constinit const FileKind kTleLinesKind = {
    kTleFile,      0,       kTextFileLimit, false, "elements", BuildTleLines, DumpTleLines,
    CheckTleLines, nullptr, kElementsFile};

constinit const FileKind kElementsKind = {kElementsFile, kElementsRecordSize, kTypedFileLimit, true,
                                          "elements",    BuildElements,       DumpElements,    CheckElements};

}  // namespace kiertola::data
