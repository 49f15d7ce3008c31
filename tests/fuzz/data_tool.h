// The data tool's whole-directory entry points as the harnesses drive them:
// a set-up (TOML text and the source files it names) built in a folder, and
// data files dumped from one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/tool.h"

namespace kiertola::fuzz {

// Writes the files into dir (made if missing) under their own names.
void WriteFiles(const std::filesystem::path& dir, const data::FileSet& files);

// Builds the set-up text as dir/station.toml, with the source files it names in dir.
data::BuildResult BuildIn(const std::filesystem::path& dir, std::string_view setup,
                          const data::FileSet& sources);

// The set-up text and source files dumped from data files put in dir.
data::DumpResult DumpIn(const std::filesystem::path& dir, const data::FileSet& files);

// Splits a harness input into a set-up and its source files: the text up to
// the first line "#--- NAME" is the set-up, each such line starts a source
// file NAME (letters, digits, '.', '_' and '-').
struct SetupInput {
    std::string setup;
    data::FileSet sources;
};
SetupInput SplitSetupInput(std::string_view input);

// What a problem list says, for a broken property's message.
std::string Describe(const data::BuildResult& result);

}  // namespace kiertola::fuzz
