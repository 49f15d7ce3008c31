// The fixed-name data files of a station, which its support programs write
// (kiertola-data on Linux) and the tracker reads from its working directory;
// and the notice for a working directory that holds none of them.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace kiertola {

extern const std::array<std::string_view, 12> kStationFileNames;

// Whether the directory holds any of the station's files, in any case of its name.
bool HoldsStationFiles(const Files& files);

// One line for standard error when the tracker starts where no station is:
// the tracker still runs and shows the report of its first missing file.
std::string NoStationNotice(const std::filesystem::path& dir);

}  // namespace kiertola
