// kiertola-data: one record per kind of data file. A kind builds its file
// from its section of the station set-up (TOML, plus the TLE and land-runs
// texts it names), dumps a file back to that section, and checks a file's
// values; its record, defined beside those functions, is all the tool knows
// of it, and the functions take the record, so that its file and section
// names stand in one place. Record layouts are not defined here: each kind
// encodes and decodes through the layout of the tracker module that owns the
// file. Every fault, of a set-up or of a data file, is a SourceFault.
#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"

namespace kiertola::data {

using Faults = std::vector<SourceFault>;

// Files made by a build or a dump: name -> bytes.
using FileSet = std::map<std::string, std::string>;

// Where a built file's records (or text lines) come from: file -> record -> the
// set-up table that made it, so that a fault found in the built bytes can be
// reported at the set-up's line.
using Origins = std::map<std::string, std::map<int, const toml::node*>>;

struct BuildContext {
    const toml::table& setup;
    std::filesystem::path setupPath;  // the set-up file; relative source names are relative to its folder
    Faults& errors;                   // any error: nothing is written
    Faults& warnings;
    // The set-up is import-tle's command line: hints name its options, not the set-up's keys.
    bool commandLine = false;
    Origins origins = {};
    // The texts of the TLE sources that are http or https addresses, downloaded
    // before the build: address -> text.
    const FileSet* downloaded = nullptr;

    // Helpers for the kinds: the source line of a node, and a fault at it.
    int LineOf(const toml::node& node) const { return static_cast<int>(node.source().begin.line); }
    SourceFault At(const toml::node* node, std::string message) const {
        SourceFault f;
        f.file = setupPath.string();
        f.line = node ? LineOf(*node) : 0;
        f.message = std::move(message);
        return f;
    }
    void Error(const toml::node* node, std::string message) const {
        errors.push_back(At(node, std::move(message)));
    }
    void Warn(const toml::node* node, std::string message) const {
        warnings.push_back(At(node, std::move(message)));
    }
    std::filesystem::path SourcePath(std::string_view name) const {
        const std::filesystem::path p(name);
        return p.is_absolute() ? p : setupPath.parent_path() / p;
    }
};

struct DumpContext {
    // Kinds whose readable form is a text file of its own (TLE, land runs) put
    // it here under the name their TOML section refers to.
    FileSet& sideFiles;
    // The directory's files that another kind's dump takes in (RADAT.TLE,
    // dumped with RADAT.SAT), by name; absent when the directory lacks them.
    FileSet companions = {};
};

// The most a typed file is read by dump and check: far more records than the
// tracker reads, so that a long file is still reported by what it holds.
inline constexpr std::size_t kTypedFileLimit = std::size_t{64} << 10;
// The largest TLE file read: a catalogue of every object in orbit is some 10 MB.
inline constexpr std::size_t kTleFileLimit = std::size_t{64} << 20;

struct FileKind {
    const char* fileName;    // DOS name, upper case: "ZAD.DTA"
    std::size_t recordSize;  // 0 for text files
    std::size_t maxBytes;    // the largest file dump and check read
    bool required;           // the tracker ends at start-up without it
    const char* section;     // its table in the set-up file
    // Adds the kind's file to `out`; an absent section may mean "no file" or a
    // default file, as the kind decides. Errors go to ctx.errors.
    void (*build)(const FileKind& kind, BuildContext& ctx, FileSet& out);
    // The TOML text of the kind's section for these bytes.
    std::string (*dump)(const FileKind& kind, std::string_view bytes, DumpContext& ctx);
    // Faults of the values in these bytes, as "FILE record R field F: WHAT".
    void (*check)(const FileKind& kind, std::string_view bytes, Faults& problems);
    // What check warns of in these bytes, if anything: what the tracker
    // handles without a word but a station seldom means.
    void (*warn)(const FileKind& kind, std::string_view bytes, Faults& warnings) = nullptr;
    // A file that another kind builds and dumps with its own (RADAT.TLE with
    // RADAT.SAT): a directory's dump hands it to that kind's dump as a
    // companion instead of dumping it as a section of its own.
    const char* dumpedWith = nullptr;

    void Build(BuildContext& ctx, FileSet& out) const { build(*this, ctx, out); }
    std::string Dump(std::string_view bytes, DumpContext& ctx) const { return dump(*this, bytes, ctx); }
    void Check(std::string_view bytes, Faults& problems) const { check(*this, bytes, problems); }
    void Warn(std::string_view bytes, Faults& warnings) const {
        if (warn) warn(*this, bytes, warnings);
    }
};

// The kinds, each defined with its functions: configuration, stations,
// transponder modes, pairs and frequency list (kind_config.cpp); antenna
// calibration, RIT table, transmitter data, tracking-table index and map
// (kind_hardware.cpp); elements (kind_elements.cpp).
extern const FileKind kConfigurationKind, kStationKind, kTransponderKind, kPairKind, kFrequencyListKind;
extern const FileKind kAzimuthCalibrationKind, kElevationCalibrationKind, kRitTableKind, kTransmitterKind,
    kTableIndexKind, kMapKind;
extern const FileKind kElementsKind, kTleLinesKind;
// The orbit model a station keeps (kind_orbit.cpp).
extern const FileKind kOrbitModelKind;

// The kinds in the order of the set-up file and of a dump.
std::span<const FileKind* const> AllKinds();

// A satellite that import-tle stores: by its name or its catalogue number,
// under its own name or another.
struct Selection {
    std::string name;
    std::optional<int64_t> number;  // chosen by number, not name
    std::optional<std::string> as;  // the name to store
};
// The set-up that import-tle's command line stands for: the elements section
// of the TLE files and the selections.
toml::table ImportSetup(const std::vector<std::string>& tleFiles, const std::vector<Selection>& selections);

// The name import-tle stores for a TLE set's name: the whole name when it
// fits the 13 characters the tracker loads; else the amateur designation on
// either side of its last parentheses ("OSCAR 7 (AO-7)" -> "AO-7", "AO-91
// (FOX-1B)" -> "AO-91"), else the part before them ("RADFXSAT (FOX-1B)" ->
// "RADFXSAT"), else its first 13 characters. A set-up keeps the first 13
// (its other sections name the satellites as they are stored) and renames
// with `as`.
std::string ImportedName(std::string_view tleName);

// The names of the used slots of an elements file, in slot order.
std::vector<std::string> StoredNames(std::string_view elements);

// A TLE text that update reads: the file or address it came from, for
// messages, and its bytes.
struct TleText {
    std::string source;
    std::string text;
};

enum class UpdateOutcome { Updated, Current, Older, Refused, NotFound, Ambiguous };

// What update did with one used slot.
struct SlotUpdate {
    int slot = 0;
    std::string name;  // as stored, CP437
    UpdateOutcome outcome = UpdateOutcome::NotFound;
    std::string text;  // the report line: "updated: \"ISS\" (slot 0) from ..."
};

struct ElementsUpdate {
    std::string bytes;  // the elements file with the newer sets in place
    bool changed = false;
    std::string
        tleLines;  // RADAT.TLE in step with it: the new sets' lines, and those of current sets it lacked
    bool tleLinesChanged = false;
    std::vector<SlotUpdate> slots;  // every used slot, in slot order
    Faults errors;                  // any: nothing is to be written
};

// Replaces the element sets of the satellites an elements file holds by
// newer sets of the same satellites from the TLE texts. A slot's satellite is
// found by its stored name: a set whose whole name, or the name import-tle
// gives it, is the stored name; else one whose first 13 characters are (as a
// set-up stores it); else one whose designation in parentheses, or the part
// before them, is (as `as` often names it). `--select SAT=NAME` (a
// Selection with `as`) names the set for the slot stored as NAME instead.
// The slot keeps its place, its name and its bytes but for the element set;
// a set older than the stored one, or one whose values the tracker cannot
// use, is refused; of several sets of one satellite (one catalogue number)
// the newest is taken, and sets of different satellites that match alike are
// reported, not guessed between. A TLE text with a fault is an error.
// RADAT.TLE (tleLines, the directory's text if it has one) follows: an
// updated slot gets its new set's lines, and a current slot whose lines it
// lacks (or holds of another set) gets those of the set it matches exactly.
ElementsUpdate UpdateElementSets(std::string_view elements, const std::vector<TleText>& texts,
                                 const std::vector<Selection>& selections,
                                 std::optional<std::string_view> tleLines = std::nullopt);

// What RADAT.SAT and RADAT.TLE say of each other: each used slot whose
// lines are not its set's (another satellite, another epoch, other values)
// and each empty slot that has lines, as problems of RADAT.SAT's records,
// since SGP4 cannot follow such a slot. Nothing without both files.
Faults ElementLinesProblems(const FileSet& files);

// A station that keeps SGP4 (RATAMALL.TXT) with satellites that SGP4 cannot
// follow: no RADAT.TLE, or slots without lines in it. The tracker follows
// them by the built-in model and says so, so these are warnings.
Faults OrbitModelWarnings(const FileSet& files);

// Names of satellites in the other files that RADAT.SAT does not hold: pairs,
// frequency entries, transponder schedules, transmitter lines. The tracker
// handles them (they never match), so they are warnings.
Faults UnknownSatellites(const FileSet& files);

// What check warns of in a directory's files: the names above, and what each
// kind warns of.
Faults FileWarnings(const FileSet& files);

// Shared formatting for dumps: a double written so that it reads back as the
// same double (and so encodes to the same Float48 bytes).
std::string ExactNumber(double value);
// The shortest decimal that encodes to the same Float48 bytes as the value
// (0.6, not 0.6000000000003638), for dumps of Float48 fields.
std::string Float48Number(double value);
// A TOML basic string for a CP437 value (shown as UTF-8).
std::string TomlString(std::string_view cp437);

}  // namespace kiertola::data
