// What the commands that compute from a working directory read of it: the
// configuration's time difference (ASETUS.DTA), one station of ZAD.DTA and
// the satellites of RADAT.SAT, all chosen or some by their stored names,
// each record read through the tracker's own layouts.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/station.h"
#include "data/kinds.h"
#include "orbit/elements_file.h"
#include "platform/files.h"

namespace kiertola::data {

// Record k of a typed file, decoded; nothing when the file or the record cannot be read.
template <class Record, std::size_t Size, class Decode>
std::optional<Record> ReadRecordAt(const Files& files, const char* name, std::size_t k, Decode decode) {
    TypedFile file = files.OpenTyped(name, Size);
    std::array<uint8_t, Size> bytes{};
    if (!file.IsOpen() || file.Read(k, bytes) != ReadStatus::Ok) return std::nullopt;
    return decode(bytes);
}

// A fault of a file of the directory.
SourceFault FileFault(const std::filesystem::path& file, std::string message);

// Names compared as the operator types them: in any case.
bool SameNoCase(const std::string& a, const std::string& b);

struct StationDirectory {
    int timeDifference = 0;  // hours by which the PC clock runs ahead of UTC
    Station station;
    std::vector<ElementsRecord> satellites;  // in the order of --select, else of RADAT.SAT
    std::vector<int> slots;                  // the RADAT.SAT slot of each of them
};

// Reads the directory for a command; what cannot be read is an error in
// `errors` (the configuration's with `whyConfiguration`, why the command
// needs it) and gives nothing. `select` names satellites by their stored
// names, any case (UTF-8 as typed); empty: every satellite of RADAT.SAT.
std::optional<StationDirectory> ReadStationDirectory(const std::filesystem::path& dir, int stationSlot,
                                                     const std::vector<std::string>& select,
                                                     const std::string& whyConfiguration, Faults& errors);

}  // namespace kiertola::data
