// kiertola-data demo: the demo station's data files, built from the demo's
// sources (its set-up, element sets and land runs) where they lie beside the
// programs, so that an installed tracker can be tried without the source tree.
//
//   kiertola-data demo DIR [--overwrite]
//
// DIR gets every file of the set-up and a week of tracking tables from the
// demo's day, the same files as the build tree's demo directory. A DIR that
// already holds files of those names (in any case) is a station of someone's:
// nothing is written unless --overwrite is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/tool.h"

namespace kiertola::data {

// The demo's element sets are of 24-25 November 2026: the tracker's clock
// starts a few hours after them (as ./run.sh starts it), and the tables cover
// the week from that day, as the build tree's demo has them.
inline constexpr char kDemoClock[] = "2026-11-25 16:00:00";
inline constexpr char kDemoTablesFrom[] = "2026-11-25";
inline constexpr int kDemoTableDays = 7;
inline constexpr char kDemoSetup[] = "station.toml";

// Where a program in programDir looks for the demo's sources, in this order:
// the installed layout (../share/kiertola/demo from /usr/bin), then the build
// tree's copy beside the programs.
std::vector<std::filesystem::path> DemoSourceFolders(const std::filesystem::path& programDir);
// The first of them that holds the demo's set-up; nothing when none does.
std::optional<std::filesystem::path> FindDemoSources(const std::filesystem::path& programDir);

// Every file of the demo: the set-up's files and the week's tables, all or none.
BuildResult MakeDemo(const std::filesystem::path& sources);

// The names in dir of the files that writing `files` there would replace,
// compared without case, as the tracker finds its files.
std::vector<std::string> FilesReplaced(const std::filesystem::path& dir, const FileSet& files);

}  // namespace kiertola::data
