/*
 * Tells a station's directory from any other by the fixed names of its data files, and words the
 * notice for a directory without them.
 */
#include "program/station_files.h"

#include <algorithm>

#include "antenna/calibration_file.h"
#include "config/configuration_record.h"
#include "config/station_file.h"
#include "core/pair_file.h"
#include "map/map_file.h"
#include "orbit/elements_file.h"
#include "orbit/transponder_file.h"
#include "platform/fault.h"
#include "radio/frequency_list.h"
#include "radio/rit_table_file.h"
#include "radio/transmitter_file.h"
#include "tables/table_index_file.h"

namespace kiertola {

// The only list that HoldsStationFiles searches: a new data file must be added here, and the array
// size raised here and in the header.
const std::array<std::string_view, 12> kStationFileNames{
    kRitTableFile,      kConfigurationFile,      kElementsFile,
    kStationFile,       kTransponderFile,        kPairFile,
    kFrequencyListFile, kAzimuthCalibrationFile, kElevationCalibrationFile,
    kTransmitterFile,   kTableIndexFile,         kMapFile};

// One file is enough, so an incomplete station still counts as one.
bool HoldsStationFiles(const Files& files) {
    return std::any_of(kStationFileNames.begin(), kStationFileNames.end(),
                       [&](std::string_view name) { return files.Exists(name); });
}

std::string NoStationNotice(const std::filesystem::path& dir) {
    // The path is escaped so that a control character in a directory name, such as a line break,
    // cannot split the notice.
    return "kiertola: " + EscapeControls(dir.string()) +
           " holds none of a station's data files: give the station's directory with --dir DIR, or make "
           "one with \"kiertola-data build SETUP.toml --out DIR\" (\"kiertola-data demo DIR\" makes the demo "
           "station)";
}

}  // namespace kiertola
