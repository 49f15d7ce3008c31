// A small station's data files, made with the tracker's own record layouts,
// for scenario tests that need a particular file content (or fault).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/configuration_record.h"
#include "config/station_file.h"
#include "core/pair_file.h"
#include "orbit/elements_file.h"
#include "orbit/transponder_file.h"

namespace kiertola::testing {

class Session;

struct StationFiles {
    std::optional<std::vector<std::pair<double, double>>> rit =
        std::vector<std::pair<double, double>>{{184.6, 10.25}, {183.1, 10.5}};
    std::optional<ConfigurationRecord> configuration = DefaultConfiguration();
    std::optional<std::vector<ElementsRecord>> elements = DefaultElements();
    std::optional<std::vector<StationRecord>> stations = DefaultStations();
    std::optional<uint8_t> startCommand = 0;       // nothing: no LIIKENNE.DTA
    std::optional<std::vector<PairRecord>> pairs;  // records 0.. of PARIVAL.DTA

    static ConfigurationRecord DefaultConfiguration();
    static std::vector<ElementsRecord> DefaultElements();  // 49 slots: ISS, AO-10, QO-100 in slots 1..3
    static std::vector<StationRecord> DefaultStations();   // six slots, the first two named
    static ElementsRecord Satellite(const std::string& name, double meanMotion, double eccentricity = 0.001);

    void WriteTo(Session& session) const;
};

// The bytes of whole typed files.
std::string ElementsFileBytes(const std::vector<ElementsRecord>& slots);
std::string StationFileBytes(const std::vector<StationRecord>& slots);

}  // namespace kiertola::testing
