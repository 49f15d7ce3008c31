// RADAT.SAT, the elements file, from TLE files and back.
//
// The [elements] section of the set-up file:
//
//   [elements]
//   tle = ["amateur.txt"]       # three-line TLE files, relative to the set-up file
//   satellites = [              # the slots in order; absent: every set of the files, if 49 or fewer
//       "ISS (ZARYA)",          # by name: the whole name line, its first 13 characters,
//       "AO-10",                #   or the designation in its last parentheses: "PHASE 3B (AO-10)"
//       27607,                  # by catalogue number
//       { name = "ES'HAIL 2", slot = 10, as = "QO-100" },  # into slot 10, stored as "QO-100"
//   ]
//
//   [[elements.record]]         # a set given by the values a slot stores, chosen by its name
//   name = "GEO"
//   EpochYear = 94              # two digits
//   EpochDay = 64.5             # 1 January 00:00 UTC = 1.0
//   Inclination = 0.1           # degrees, as are Node, Perigee and MeanAnomalyAtEpoch
//   Node = 0.0
//   Eccentricity = 0.0
//   Perigee = 0.0
//   MeanAnomalyAtEpoch = 0.0
//   SemiMajorAxis = 42164.0     # km; optional, 0 = completed from MeanMotion
//   MeanMotion = 0.0            # rev/day; optional, 0 = completed from SemiMajorAxis
//   Decay = 0.0                 # optional, rev/day²
//   EpochOrbit = 0.0            # optional
//
// Slots are the record numbers 0..48. An entry without `slot` takes the slot
// after the previous entry's. Names match whatever their case, but a match in
// the exact spelling wins, and a whole name or its first 13 characters wins
// over a designation; a choice that matches nothing, or two different sets, is
// an error (the same lines in two files are one set). A TLE set is stored
// with Decay = line 1 columns 34-43 as written (half the derivative of mean
// motion) and EpochOrbit = its revolution number; SemiMajorAxis stays 0 for
// the tracker to complete.
//
// Names: the tracker lists 13 characters and loads a slot by its whole stored
// name, so a longer name is stored cut to 13, less any blanks the cut leaves
// at its end (with a warning); stored names must differ (`as` renames a set).
// Every chosen set must pass the same value rules as `check` (0 <= e < 1, a
// MeanMotion or SemiMajorAxis to complete the other from, and so on). The file
// always has 49 records; empty slots are zero.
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
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "data/kinds.h"
#include "data/setup_reader.h"
#include "orbit/elements_file.h"
#include "orbit/tle.h"
#include "platform/cp437.h"

namespace kiertola::data {

namespace {

constexpr const char* kFileName = "RADAT.SAT";
constexpr const char* kDumpTle = "elements.tle";
constexpr int kSlots = static_cast<int>(kElementsSlots);

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The rules a used slot must meet for the tracker to predict from it.
std::vector<FieldFault> ValueFaults(const ElementsRecord& r) {
    std::vector<FieldFault> faults;
    if (r.EpochYear < 0 || r.EpochYear > 99)
        faults.push_back(
            {"EpochYear", "EpochYear " + std::to_string(r.EpochYear) + " is not two digits (0..99)"});
    if (!(r.EpochDay >= 1 && r.EpochDay < 367))
        faults.push_back({"EpochDay", "EpochDay " + Plain(r.EpochDay) + " is outside 1 <= day < 367"});
    if (!(r.Inclination >= 0 && r.Inclination <= 180))
        faults.push_back(
            {"Inclination", "Inclination " + Plain(r.Inclination) + " is outside 0..180 degrees"});
    if (!(r.Eccentricity >= 0 && r.Eccentricity < 1))
        faults.push_back(
            {"Eccentricity", "Eccentricity " + Plain(r.Eccentricity) + " is outside 0 <= e < 1"});
    if (r.MeanMotion < 0.1 && r.SemiMajorAxis < 1000)
        faults.push_back({"MeanMotion", "MeanMotion " + Plain(r.MeanMotion) + " and SemiMajorAxis " +
                                            Plain(r.SemiMajorAxis) + ": cannot be completed"});
    return faults;
}

// ---- build ---------------------------------------------------------------------

// A set that can be chosen: from a TLE file or an [[elements.record]] table.
struct Source {
    std::string fullName;   // CP437, before the cut to 13
    ElementsRecord record;  // name cut to 13
    std::optional<int> catalogue;
    std::string file;
    int line = 0;
    std::string identity;  // equal for the same set given twice

    std::string Where() const { return file + ":" + std::to_string(line); }
    std::string Designation() const {
        if (!fullName.ends_with(')')) return {};
        const std::size_t open = fullName.rfind('(');
        return open == std::string::npos ? std::string()
                                         : fullName.substr(open + 1, fullName.size() - open - 2);
    }
};

struct Placed {
    int source = -1;
    const toml::node* choice = nullptr;  // its entry in `satellites`, if any
    std::string name;                    // as stored
};

class ElementsBuild {
public:
    ElementsBuild(BuildContext& ctx, const toml::table& section)
        : ctx_(ctx), section_(section), errorsBefore_(ctx.errors.size()) {}

    void Run(FileSet& out) {
        for (auto&& [key, node] : section_)
            if (key.str() != "tle" && key.str() != "satellites" && key.str() != "record")
                ctx_.Error(&node, "unknown key \"" + std::string(key.str()) + "\" in [elements]");
        ReadTleFiles();
        ReadRecords();
        if (Failed()) return;
        if (const toml::node* satellites = section_.get("satellites"))
            Choose(*satellites);
        else
            TakeAll();
        if (Failed()) return;
        std::string bytes(kElementsRecordSize * kElementsSlots, '\0');
        std::map<std::string, int> byName;
        for (int slot = 0; slot < kSlots; ++slot) {
            const Placed& p = slots_[static_cast<std::size_t>(slot)];
            if (p.source < 0) continue;
            const Source& s = sources_[static_cast<std::size_t>(p.source)];
            ElementsRecord r = s.record;
            r.name = p.name;
            const auto [it, fresh] = byName.emplace(r.name, slot);
            if (!fresh) {
                const Placed& other = slots_[static_cast<std::size_t>(it->second)];
                if (other.source == p.source)
                    ErrorAt(p, s, Shown(s.fullName) + " (" + s.Where() + ") is chosen twice");
                else
                    ErrorAt(p, s,
                            Shown(sources_[static_cast<std::size_t>(other.source)].fullName) + " (" +
                                sources_[static_cast<std::size_t>(other.source)].Where() + ") and " +
                                Shown(s.fullName) + " (" + s.Where() + ") would both be stored as " +
                                Shown(r.name) + "; stored names must differ (`as` renames one)");
            }
            for (const auto& f : ValueFaults(r)) Diagnose(s, Shown(s.fullName) + ": " + f.what);
            const EncodedRecord encoded = EncodeElementsRecord(r);
            if (!encoded) {
                Diagnose(s, Shown(s.fullName) + ": " + encoded.error);
                continue;
            }
            std::copy(encoded.bytes.begin(), encoded.bytes.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(kElementsRecordSize * slot));
        }
        if (!Failed()) out[kFileName] = std::move(bytes);
    }

private:
    // Other kinds share the list of errors: only this section's count here.
    bool Failed() const { return ctx_.errors.size() > errorsBefore_; }

    void Diagnose(const Source& s, std::string message) {
        ctx_.errors.push_back({s.file, s.line, std::move(message)});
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
        for (char c : *text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                ctx_.Error(&node, std::string(what) + " holds a control character");
                return std::nullopt;
            }
        }
        auto cp437 = Utf8ToCp437(*text);
        if (!cp437)
            ctx_.Error(&node,
                       std::string(what) + " \"" + *text + "\" holds a character outside code page 437");
        return cp437;
    }

    void ReadTleFiles() {
        const toml::node* tle = section_.get("tle");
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
            std::ifstream in(ctx_.SourcePath(*name), std::ios::binary);
            std::stringstream text;
            if (in.is_open()) text << in.rdbuf();
            if (!in.is_open() || in.bad()) {
                ctx_.Error(n, "cannot read the TLE file " + ctx_.SourcePath(*name).string());
                continue;
            }
            const TleParse parse = ParseTle(text.str(), *name);
            for (const TleFault& f : parse.faults) ctx_.errors.push_back({f.file, f.line, f.message});
            for (const TwoLineElements& set : parse.sets) {
                Source s;
                s.fullName = set.name;
                s.record = ToElementsRecord(set);
                s.catalogue = set.CatalogueNumber;
                s.file = *name;
                s.line = set.nameLine;
                s.identity = "tle\n" + set.name + "\n" + set.line1 + "\n" + set.line2;
                sources_.push_back(std::move(s));
            }
        }
    }

    void ReadRecords() {
        const toml::node* records = section_.get("record");
        if (!records) return;
        const toml::array* list = records->as_array();
        if (!list) {
            ctx_.Error(records, "record must be an array of tables: [[elements.record]]");
            return;
        }
        for (const toml::node& n : *list) {
            const toml::table* t = n.as_table();
            if (!t) {
                ctx_.Error(&n, "each record must be a table");
                continue;
            }
            ReadRecord(*t);
        }
    }

    void ReadRecord(const toml::table& t) {
        Source s;
        s.file = ctx_.setupPath.string();
        s.line = ctx_.LineOf(t);
        s.identity = "record " + std::to_string(s.line) + ":" + std::to_string(t.source().begin.column);
        ElementsRecord& r = s.record;
        struct Field {
            const char* key;
            double* value;
            bool required;
        };
        const Field fields[] = {
            {"EpochDay", &r.EpochDay, true},
            {"Inclination", &r.Inclination, true},
            {"Node", &r.Node, true},
            {"Eccentricity", &r.Eccentricity, true},
            {"Perigee", &r.Perigee, true},
            {"MeanAnomalyAtEpoch", &r.MeanAnomalyAtEpoch, true},
            {"MeanMotion", &r.MeanMotion, false},
            {"Decay", &r.Decay, false},
            {"EpochOrbit", &r.EpochOrbit, false},
            {"SemiMajorAxis", &r.SemiMajorAxis, false},
        };
        bool ok = true;
        for (auto&& [key, node] : t) {
            const std::string_view k = key.str();
            const bool known =
                k == "name" || k == "EpochYear" ||
                std::any_of(std::begin(fields), std::end(fields), [&](const Field& f) { return k == f.key; });
            if (!known) {
                ctx_.Error(&node, "unknown key \"" + std::string(k) + "\" in [[elements.record]]");
                ok = false;
            }
        }
        const toml::node* name = t.get("name");
        if (!name) {
            ctx_.Error(&t, "[[elements.record]] needs a name");
            return;
        }
        const auto cp437 = NameValue(*name, "name");
        if (!cp437) return;
        s.fullName = *cp437;
        r.name = *cp437;
        if (r.name.size() > kCatalogueNameLength) {  // cut as a TLE set's name is
            r.name.resize(kCatalogueNameLength);
            while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
        }
        if (const toml::node* year = t.get("EpochYear"); !year || !year->is_integer()) {
            ctx_.Error(year ? year : &t, "EpochYear must be given as a whole number");
            ok = false;
        } else {
            const int64_t y = year->value<int64_t>().value_or(0);
            if (y < 0 || y > 99) {
                ctx_.Error(year, "EpochYear " + std::to_string(y) + " is not two digits (0..99)");
                ok = false;
            }
            r.EpochYear = static_cast<int16_t>(std::clamp<int64_t>(y, 0, 99));
        }
        for (const Field& f : fields) {
            const toml::node* v = t.get(f.key);
            if (!v) {
                if (f.required) {
                    ctx_.Error(&t,
                               std::string("[[elements.record]] ") + Shown(s.fullName) + " needs " + f.key);
                    ok = false;
                }
                continue;
            }
            if (!v->is_number()) {
                ctx_.Error(v, std::string(f.key) + " must be a number");
                ok = false;
                continue;
            }
            *f.value = v->value<double>().value_or(0);
        }
        if (ok) sources_.push_back(std::move(s));
    }

    // The sources a name choice means, after the rules of precedence.
    std::vector<int> MatchName(const std::string& wanted) const {
        const std::string upper = Upper(wanted);
        auto tier = [&](auto matches) {
            std::vector<int> found;
            for (int i = 0; i < static_cast<int>(sources_.size()); ++i)
                if (matches(sources_[static_cast<std::size_t>(i)])) found.push_back(i);
            return found;
        };
        const auto exact =
            tier([&](const Source& s) { return s.fullName == wanted || s.record.name == wanted; });
        if (!exact.empty()) return exact;
        const auto anyCase = tier(
            [&](const Source& s) { return Upper(s.fullName) == upper || Upper(s.record.name) == upper; });
        if (!anyCase.empty()) return anyCase;
        return tier([&](const Source& s) {
            const std::string d = s.Designation();
            return !d.empty() && Upper(d) == upper;
        });
    }

    std::vector<int> MatchNumber(int64_t number) const {
        std::vector<int> found;
        for (int i = 0; i < static_cast<int>(sources_.size()); ++i)
            if (sources_[static_cast<std::size_t>(i)].catalogue == number) found.push_back(i);
        return found;
    }

    // For a name that matches nothing: the names that hold it, as "RS-44 & BREEZE-KM R/B" holds "RS-44".
    std::string Hint(const toml::node& choice) const {
        const toml::node* key = choice.is_table() ? choice.as_table()->get("name") : &choice;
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
        for (int i : found) {
            const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](int j) {
                return sources_[static_cast<std::size_t>(i)].identity ==
                       sources_[static_cast<std::size_t>(j)].identity;
            });
            if (!seen) distinct.push_back(i);
        }
        if (distinct.empty()) {
            ctx_.Error(&choice, shown +
                                    " matches no element set of the TLE files or [[elements.record]] tables" +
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
                    if (k.str() != "name" && k.str() != "number" && k.str() != "slot" && k.str() != "as")
                        ctx_.Error(&v, "unknown key \"" + std::string(k.str()) + "\" in a satellite choice");
                const toml::node* byName = t->get("name");
                const toml::node* byNumber = t->get("number");
                if ((byName != nullptr) == (byNumber != nullptr)) {
                    ctx_.Error(&entry, "a satellite choice gives either a name or a number");
                    continue;
                }
                key = byName ? byName : byNumber;
                slotNode = t->get("slot");
                asNode = t->get("as");
            }
            std::optional<int> source;
            if (key->is_string()) {
                const auto wanted = NameValue(*key, "a satellite name");
                if (!wanted) continue;
                source = One(entry, Shown(*wanted), MatchName(*wanted));
            } else if (key->is_integer()) {
                const int64_t number = key->value<int64_t>().value_or(0);
                source = One(entry, "catalogue number " + std::to_string(number), MatchNumber(number));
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
            std::string name = s.record.name;
            if (asNode) {
                const auto renamed = NameValue(*asNode, "as");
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
        std::vector<int> chosen;
        for (int i = 0; i < static_cast<int>(sources_.size()); ++i) {
            const bool repeat = std::any_of(chosen.begin(), chosen.end(), [&](int j) {
                return sources_[static_cast<std::size_t>(i)].identity ==
                       sources_[static_cast<std::size_t>(j)].identity;
            });
            if (!repeat) chosen.push_back(i);
        }
        if (chosen.size() > kElementsSlots) {
            ctx_.Error(&section_, "the TLE files hold " + std::to_string(chosen.size()) +
                                      " element sets; RADAT.SAT holds " + std::to_string(kElementsSlots) +
                                      ": choose up to 49 in satellites = [...]");
            return;
        }
        for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
            const Source& s = sources_[static_cast<std::size_t>(chosen[slot])];
            NameChecks(s, nullptr);
            slots_[slot] = {chosen[slot], nullptr, s.record.name};
        }
    }

    // The cut to 13 characters (a warning) and names too short to fill a slot.
    void NameChecks(const Source& s, const toml::node* choice) {
        if (s.record.name.size() < 2) {
            ErrorAt({-1, choice, {}}, s,
                    "the name " + Shown(s.fullName) +
                        " is shorter than 2 characters: the slot would count as empty");
        } else if (s.fullName.size() > kCatalogueNameLength) {
            ctx_.warnings.push_back(s.Where() + ": " + Shown(s.fullName) + " is stored as " +
                                    Shown(s.record.name) +
                                    ": the tracker loads names of up to 13 characters");
        }
    }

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
    s.name = r.name;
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
    const std::string text = Cp437ToUtf8(r.name) + "\n" + lines->line1 + "\n" + lines->line2 + "\n";
    const TleParse back = ParseTle(text, kDumpTle);
    if (back.sets.size() != 1 || !back.faults.empty() || back.sets[0].name != r.name) return std::nullopt;
    const EncodedRecord again = EncodeElementsRecord(ToElementsRecord(back.sets[0]));
    const EncodedRecord original = EncodeElementsRecord(r);
    if (!again || !original || again.bytes != original.bytes) return std::nullopt;
    return text;
}

std::string RecordTable(const ElementsRecord& r) {
    std::string t = "\n[[elements.record]]\nname = " + TomlString(r.name) + "\n";
    t += "EpochYear = " + std::to_string(r.EpochYear) + "\n";
    const std::pair<const char*, double> values[] = {
        {"EpochDay", r.EpochDay},
        {"Inclination", r.Inclination},
        {"Node", r.Node},
        {"Eccentricity", r.Eccentricity},
        {"Perigee", r.Perigee},
        {"MeanAnomalyAtEpoch", r.MeanAnomalyAtEpoch},
        {"MeanMotion", r.MeanMotion},
        {"Decay", r.Decay},
        {"EpochOrbit", r.EpochOrbit},
        {"SemiMajorAxis", r.SemiMajorAxis},
    };
    for (const auto& [key, value] : values) t += std::string(key) + " = " + Float48Number(value) + "\n";
    return t;
}

}  // namespace

void BuildElements(BuildContext& ctx, FileSet& out) {
    const toml::table* section = SectionTable(ctx, "elements");
    if (!section) return;  // absent: no RADAT.SAT, and check reports it missing
    ElementsBuild(ctx, *section).Run(out);
}

std::string DumpElements(std::string_view bytes, DumpContext& ctx) {
    const std::size_t records = bytes.size() / kElementsRecordSize;
    std::string notes, tle, tables, satellites;
    if (bytes.size() % kElementsRecordSize != 0)
        notes += "# the last " + std::to_string(bytes.size() % kElementsRecordSize) +
                 " bytes are a partial record and are not dumped\n";
    if (records > kElementsSlots)
        notes += "# " + std::to_string(records) +
                 " records: the tracker reads the first 49, the rest is not dumped\n";
    int previous = -1;
    for (int slot = 0; slot < kSlots && static_cast<std::size_t>(slot) < records; ++slot) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + kElementsRecordSize * slot;
        const ElementsRecord r = DecodeElementsRecord(std::span(data, kElementsRecordSize));
        if (IsEmptySlot(r)) {
            if (r.name.size() == 1)
                notes += "# slot " + std::to_string(slot) + ": the name " + TomlString(r.name) +
                         " of one character makes it an empty slot; not dumped\n";
            continue;
        }
        satellites += "    ";
        if (slot == previous + 1)
            satellites += TomlString(r.name);
        else
            satellites += "{ name = " + TomlString(r.name) + ", slot = " + std::to_string(slot) + " }";
        satellites += ",\n";
        previous = slot;
        if (const auto text = TleFor(r, slot))
            tle += *text;
        else
            tables += RecordTable(r);
    }
    std::string out = "[elements]\n";
    out += notes;
    if (!tle.empty()) {
        out += "# in " + std::string(kDumpTle) +
               " each set's catalogue number is its slot; fields RADAT.SAT does not keep are neutral\n";
        out += "tle = [\"" + std::string(kDumpTle) + "\"]\n";
        ctx.sideFiles[kDumpTle] = tle;
    }
    out += satellites.empty() ? "satellites = []\n" : "satellites = [\n" + satellites + "]\n";
    return out + tables;
}

void CheckElements(std::string_view bytes, std::vector<Problem>& problems) {
    auto problem = [&](int record, std::string field, std::string what) {
        problems.push_back({kFileName, record, std::move(field), std::move(what)});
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

    std::map<std::string, int> byName;  // first 13 characters -> record
    for (int k = 0; k < kSlots && static_cast<std::size_t>(k) < records; ++k) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + kElementsRecordSize * k;
        if (data[0] > kElementsNameCapacity)
            problem(k, "name", "length byte " + std::to_string(data[0]) + " is above 15");
        const ElementsRecord r = DecodeElementsRecord(std::span(data, kElementsRecordSize));
        if (r.name.size() == 1) problem(k, "name", "name of one character: the slot counts as empty");
        if (IsEmptySlot(r)) continue;
        if (r.name.size() > kCatalogueNameLength)
            problem(k, "name",
                    Shown(r.name) + " has " + std::to_string(r.name.size()) +
                        " characters: the catalogue lists 13 and the tracker cannot load it");
        for (const auto& f : ValueFaults(r)) problem(k, f.key, f.what);
        const std::string listed = r.name.substr(0, kCatalogueNameLength);
        const auto [it, fresh] = byName.emplace(listed, k);
        if (!fresh) {
            const ElementsRecord first = DecodeElementsRecord(
                std::span(reinterpret_cast<const uint8_t*>(bytes.data()) + kElementsRecordSize * it->second,
                          kElementsRecordSize));
            if (first.name == r.name)
                problem(k, "name",
                        Shown(r.name) + " is also the name of record " + std::to_string(it->second) +
                            ": the tracker always loads the later one");
            else
                problem(k, "name",
                        Shown(r.name) + " and record " + std::to_string(it->second) + "'s " +
                            Shown(first.name) + " are listed alike as " + Shown(listed));
        }
    }
}

}  // namespace kiertola::data
