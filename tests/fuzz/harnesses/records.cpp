// The record layouts of every typed data file. The first byte picks the
// layout, the rest is a record (short, whole or longer). Whatever the bytes,
// the decoded record must encode again (every value the decoder gives fits
// its field), and decoding that record gives the same bytes once more. The
// tracker's pure readings of a record (element set, epoch line, station
// geometry, map runs) must not fault on any of them.
#include <cmath>
#include <functional>
#include <vector>

#include "antenna/calibration_file.h"
#include "config/configuration_record.h"
#include "config/station.h"
#include "config/station_file.h"
#include "core/pair_file.h"
#include "fuzz.h"
#include "map/map_file.h"
#include "map/map_runs.h"
#include "orbit/element_set.h"
#include "orbit/elements_file.h"
#include "orbit/transponder_file.h"
#include "radio/frequency_list.h"
#include "tables/table_index_file.h"

namespace {

using namespace kiertola;

template <class Decode, class Encode>
auto RoundTrip(const char* layout, std::span<const uint8_t> bytes, Decode decode, Encode encode) {
    const auto record = decode(bytes);
    const EncodedRecord once = encode(record);
    FUZZ_EXPECT(once.ok(),
                std::string(layout) + ": a decoded record does not encode: " + once.fault().message);
    const EncodedRecord twice = encode(decode(std::span<const uint8_t>(*once)));
    FUZZ_EXPECT(twice.ok() && *twice == *once,
                std::string(layout) + ": decode -> encode does not give the same bytes twice");
    return record;
}

void Elements(std::span<const uint8_t> bytes) {
    const ElementsRecord r = RoundTrip("RADAT.SAT", bytes, DecodeElementsRecord, EncodeElementsRecord);
    if (IsEmptySlot(r)) return;
    const ElementSet set = ElementSetFromRecord(r);
    if (OrbitUsable(set)) FUZZ_EXPECT(std::isfinite(set.SemiMajorAxis), "a usable orbit without a size");
    (void)EpochLineText(r.Name.substr(0, kCatalogueNameLength), set);
}

void Station(std::span<const uint8_t> bytes) {
    const StationRecord r = RoundTrip("ZAD.DTA", bytes, DecodeStationRecord, EncodeStationRecord);
    (void)StationFromRecord(r);
    // The map turns to any longitude the file holds, round the circle.
    const int shift = MapShift(r.Longitude);
    FUZZ_EXPECT(shift >= -288 && shift <= 288, "a map shift beyond half a turn");
    const double x0 = LongitudeZeroColumn(shift);
    FUZZ_EXPECT(x0 >= kMapFirstColumn && x0 <= kMapLastColumn, "longitude 0 off the map");
}

void Map(std::span<const uint8_t> bytes) {
    RoundTrip("KARPISTE.DTA", bytes, DecodeMapRun, EncodeMapRun);
    // A whole file: its runs written again are its whole records, byte for byte.
    const std::vector<MapRun> runs = DecodeMapFile(bytes);
    const std::string written = EncodeMapFile(runs);
    const auto again = fuzz::Bytes(written);
    const std::size_t whole = bytes.size() / kMapRecordSize * kMapRecordSize;
    FUZZ_EXPECT(again.size() == whole && std::equal(again.begin(), again.end(), bytes.begin()),
                "KARPISTE.DTA: runs written again differ from the file");
    for (const MapRun& run : runs) (void)CheckMapRun(run);
    // Any shift of a station's longitude: the store never takes more than it holds.
    const int shift = bytes.empty() ? 0 : static_cast<int>(bytes[0]) * 577 / 256 - 288;
    const ShiftedRuns shifted = ShiftAndSplitRuns(runs, shift, 64);
    FUZZ_EXPECT(shifted.runs.size() <= 64 && shifted.overflow == (shifted.needed > 64),
                "the run store holds more than its size");
}

struct Layout {
    const char* name;
    std::function<void(std::span<const uint8_t>)> run;
};

const Layout kLayouts[] = {
    {"RADAT.SAT", Elements},
    {"ZAD.DTA", Station},
    {"KARPISTE.DTA", Map},
    {"ASETUS.DTA",
     [](auto b) { RoundTrip("ASETUS.DTA", b, DecodeConfigurationRecord, EncodeConfigurationRecord); }},
    {"LIIKENNE.DTA",
     [](auto b) { RoundTrip("LIIKENNE.DTA", b, DecodeScheduleRecord, EncodeScheduleRecord); }},
    {"PARIVAL.DTA", [](auto b) { RoundTrip("PARIVAL.DTA", b, DecodePairRecord, EncodePairRecord); }},
    {"AALTOLUE.DTA",
     [](auto b) { RoundTrip("AALTOLUE.DTA", b, DecodeFrequencyRecord, EncodeFrequencyRecord); }},
    {"SUUNTINA.DTA",
     [](auto b) { RoundTrip("SUUNTINA.DTA", b, DecodeAzimuthCalibration, EncodeAzimuthCalibration); }},
    {"SUUNTINE.DTA",
     [](auto b) { RoundTrip("SUUNTINE.DTA", b, DecodeElevationCalibration, EncodeElevationCalibration); }},
    {"LOCSATS.DTA",
     [](auto b) {
         (void)PageHeightOf(RoundTrip("LOCSATS.DTA", b, DecodeTableIndexRecord, EncodeTableIndexRecord));
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = kiertola::fuzz::Select(data, size, std::size(kLayouts));
    kLayouts[input.which].run(input.rest);
    return 0;
}
