/*
 * Loads the records a command computes from, in the order configuration, station, satellites,
 * through ReadRecordAt. A configuration or station that fails ends the reading at once. The
 * satellites are gathered with their slot numbers first and then picked by name, so that one run
 * reports each unknown name. The result is given only when the fault list is empty at the end.
 */
#include "data/station_directory.h"

#include <algorithm>

#include "config/configuration_record.h"
#include "config/station_file.h"
#include "platform/cp437.h"

namespace kiertola::data {

SourceFault FileFault(const std::filesystem::path& file, std::string message) {
    SourceFault f;
    f.file = file.string();
    f.message = std::move(message);
    return f;
}

// The size test comes first because std::equal would read past the end of a shorter b. The casts
// matter for letters above 127: where char is signed they are negative, and std::toupper is
// undefined for such values.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::optional<StationDirectory> ReadStationDirectory(const std::filesystem::path& dir, int stationSlot,
                                                     const std::vector<std::string>& select,
                                                     const std::string& whyConfiguration, Faults& errors) {
    const Files files(dir);
    StationDirectory d;
    const auto configuration = ReadRecordAt<ConfigurationRecord, kConfigurationRecordSize>(
        files, kConfigurationFile, 0, DecodeConfigurationRecord);
    if (!configuration) {
        errors.push_back(FileFault(dir / kConfigurationFile, "cannot be read; " + whyConfiguration));
        return std::nullopt;
    }
    d.timeDifference = configuration->TimeDifference;

    // Slots count from 1 and records from 0, so slot 1 reads record 0. The caller must keep
    // stationSlot at 1 or above: 0 would become a huge index.
    const auto stationRecord = ReadRecordAt<StationRecord, kStationRecordSize>(
        files, kStationFile, static_cast<std::size_t>(stationSlot - 1), DecodeStationRecord);
    if (!stationRecord || IsEmptySlot(*stationRecord)) {
        errors.push_back(FileFault(dir / kStationFile, "no station in slot " + std::to_string(stationSlot)));
        return std::nullopt;
    }
    if (const Result<void> usable = CheckStation(*stationRecord); !usable) {
        errors.push_back(Fault((dir / kStationFile).string() + " slot " + std::to_string(stationSlot) + ": " +
                               usable.fault().message));
        return std::nullopt;
    }
    d.station = StationFromRecord(*stationRecord);

    std::vector<ElementsRecord> satellites;
    std::vector<int> slots;
    // The first record that cannot be read ends the list. That is a fault only for record 0; a
    // shorter file just gives fewer satellites.
    for (std::size_t k = 0; k < kElementsSlots; ++k) {
        const auto record =
            ReadRecordAt<ElementsRecord, kElementsRecordSize>(files, kElementsFile, k, DecodeElementsRecord);
        if (!record) {
            if (k == 0) errors.push_back(FileFault(dir / kElementsFile, "cannot be read"));
            break;
        }
        if (IsEmptySlot(*record)) continue;
        satellites.push_back(*record);
        // Empty slots are in neither list, so a position is not a slot: with records 0 and 2 in
        // use, position 1 stands for slot 2.
        slots.push_back(static_cast<int>(k));
    }
    for (const std::string& typed : select) {
        const std::string wanted = Utf8ToCp437(typed).value_or(typed);
        const auto exact = std::find_if(satellites.begin(), satellites.end(),
                                        [&](const ElementsRecord& r) { return r.Name == wanted; });
        // A name in the exact case wins, so two satellites that differ only in case can both be
        // chosen.
        const auto any =
            exact != satellites.end()
                ? exact
                : std::find_if(satellites.begin(), satellites.end(),
                               [&](const ElementsRecord& r) { return SameNoCase(r.Name, wanted); });
        if (any == satellites.end())
            errors.push_back(Fault("--select " + typed + ": no such satellite in RADAT.SAT"));
        else if (std::find(d.satellites.begin(), d.satellites.end(), *any) == d.satellites.end()) {
            // A satellite named twice is taken once, at its first place.
            d.satellites.push_back(*any);
            d.slots.push_back(slots[static_cast<std::size_t>(any - satellites.begin())]);
        }
    }
    if (select.empty()) {
        d.satellites = satellites;
        d.slots = slots;
    }
    if (!errors.empty()) return std::nullopt;
    return d;
}

}  // namespace kiertola::data
