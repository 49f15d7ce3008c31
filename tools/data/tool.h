// kiertola-data's operations on whole set-ups and directories; main() and the
// tests call these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/kinds.h"

namespace kiertola::data {

struct BuildResult {
    FileSet files;
    std::vector<Diagnostic> errors;
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
};

// Builds every file a set-up describes. Source files it names are relative to
// setupPath's folder. Nothing is written.
BuildResult BuildFromSetupText(std::string_view toml, const std::filesystem::path& setupPath);
BuildResult BuildFromSetupFile(const std::filesystem::path& setupPath);
// Only the kind of one section (import of TLEs into RADAT.SAT, say).
BuildResult BuildSection(const toml::table& setup, const std::filesystem::path& setupPath,
                         std::string_view section);

// Writes the files into dir: every file first to a temporary name, then all
// renamed into place, so a failure leaves the directory as it was.
bool WriteFileSet(const std::filesystem::path& dir, const FileSet& files, std::string& error);

struct DumpResult {
    std::string setup;                // the set-up file (TOML)
    FileSet sideFiles;                // texts it names (elements.tle, land-runs.txt)
    std::vector<std::string> dumped;  // data files dumped, in order
};
DumpResult DumpDirectory(const std::filesystem::path& dir);
// One data file, by its path; the kind comes from its name. False when the name is unknown.
bool DumpFile(const std::filesystem::path& file, DumpResult& out);

struct CheckResult {
    std::vector<Problem> problems;
    std::vector<std::string> notes;  // optional files not present
};
CheckResult CheckDirectory(const std::filesystem::path& dir);

const FileKind* KindByFileName(std::string_view name);  // case-insensitive
std::string FormatDiagnostic(const Diagnostic& d);      // "FILE:LINE: MESSAGE"
std::string FormatProblem(const Problem& p);            // "FILE record R field F: WHAT"

}  // namespace kiertola::data
