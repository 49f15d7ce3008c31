// kiertola-data's operations on whole set-ups and directories; main() and the
// tests call these. Every fault is a SourceFault, printed by FormatFault.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/kinds.h"

namespace kiertola::data {

struct BuildResult {
    FileSet files;
    Faults errors;    // any error: no files
    Faults warnings;  // what the tracker handles, and the files a set-up leaves out
    bool ok() const { return errors.empty(); }
};

// Builds every file a set-up describes (TOML text in, files or faults out).
// Source files it names are relative to setupPath's folder. Nothing is
// written. Warns for each file the tracker needs that the set-up does not
// make, and for names of satellites that the built RADAT.SAT does not hold.
BuildResult BuildFromSetupText(std::string_view toml, const std::filesystem::path& setupPath);
BuildResult BuildFromSetupFile(const std::filesystem::path& setupPath);
// Only the kind of one section (the elements of a set-up, say).
BuildResult BuildSection(const toml::table& setup, const std::filesystem::path& setupPath,
                         std::string_view section);
// A selection of import-tle as its command line writes it: a name or a
// catalogue number, either followed by "=STORED NAME" ("25544=ISS" stores the
// set of 25544 as ISS); the fault of one that cannot be read (no name or
// number, a number too large, nothing after the =) is a wrong command line.
Result<Selection> ParseSelection(const std::string& text);
// How long import-tle and update wait for one download, unless told.
inline constexpr int kDownloadSeconds = 60;

// RADAT.SAT from import-tle's command line: TLE files and the sets selected
// (default: all). A source that is an http or https address is downloaded
// first, each within timeoutSeconds and the size of a TLE file; a download
// that fails is an error that names the address. Faults of the sets name
// "command line" or their file or address as their source.
BuildResult ImportTle(const std::vector<std::string>& tleFiles, const std::vector<Selection>& selections,
                      int timeoutSeconds = kDownloadSeconds);

// What import-tle's new RADAT.SAT would drop of the one in dir: nothing, or
// a fault that names the satellites dir's file holds and the new one does
// not, and the ways on (update, --replace). No file there, or one without
// satellites, drops nothing.
Result<void> KeepsEverySatellite(const std::filesystem::path& dir, std::string_view elements);

struct UpdateResult {
    FileSet files;                  // RADAT.SAT when a set was updated; nothing else is written
    Faults errors;                  // any: no files
    std::vector<SlotUpdate> slots;  // each used slot of dir's RADAT.SAT
};
// update: the element sets of dir's RADAT.SAT replaced by newer sets of the
// same satellites from the TLE sources (files or addresses, read as
// import-tle reads them), with the selections SAT=NAME naming the set of the
// satellite stored as NAME (UpdateElementSets). Nothing is written here.
UpdateResult Update(const std::filesystem::path& dir, const std::vector<std::string>& sources,
                    const std::vector<Selection>& selections, int timeoutSeconds = kDownloadSeconds);

// Renames a staged file over its target; ::rename's convention (0 = done).
using RenameFile = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Writes the files into dir: every target is checked first (a directory or
// other non-file of a target's name refuses the whole set), every file is
// written to a temporary name, then all are renamed into place. When a rename
// fails part-way, the files it replaced are put back, so that the directory
// is as it was.
Result<void> WriteFileSet(const std::filesystem::path& dir, const FileSet& files,
                          const RenameFile& rename = {});

struct DumpResult {
    std::string setup;                // the set-up file (TOML)
    FileSet sideFiles;                // texts it names (elements.tle, land-runs.txt)
    std::vector<std::string> dumped;  // data files dumped, in order
    Faults faults;                    // data files that could not be read
};
DumpResult DumpDirectory(const std::filesystem::path& dir);
// One data file, by its path; the kind comes from its name.
Result<DumpResult> DumpFile(const std::filesystem::path& file);

struct CheckResult {
    Faults problems;
    Faults warnings;                 // what the tracker handles without a word (FileWarnings)
    std::vector<std::string> notes;  // optional files not present
};
CheckResult CheckDirectory(const std::filesystem::path& dir);

const FileKind* KindByFileName(std::string_view name);  // case-insensitive

}  // namespace kiertola::data
