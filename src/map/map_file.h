// KARPISTE.DTA: the world map as horizontal runs of land, one 8-byte record
// per run, for the unshifted map (longitude 0 on column 320); and the
// land-runs text from which the data tool builds it ("row first last" per line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/record_layout.h"
#include "platform/fault.h"

namespace kiertola {

inline constexpr char kMapFile[] = "KARPISTE.DTA";
inline constexpr std::size_t kMapRecordSize = 8;

// The map's geometry: columns 32..608 are longitude -180..+180 (576 per 360
// degrees), rows 24..176 latitude +76..-76, drawn at screen y = row + 24.
inline constexpr int kMapFirstColumn = 32;
inline constexpr int kMapLastColumn = 608;
inline constexpr int kMapCentreColumn = 320;
inline constexpr int kMapColumnsPerTurn = 576;
inline constexpr int kMapFirstRow = 24;
inline constexpr int kMapLastRow = 176;

struct MapRun {
    int16_t unused = 0;  // read and ignored
    int16_t row = 0;     // 100 - latitude in degrees
    int16_t first = 0;   // 320 + 1.6 x east longitude
    int16_t last = 0;    // inclusive, not less than first
};

template <class Io, class Rec>
void MapRunFields(Io& io, Rec& r) {
    io.I16(r.unused);
    io.I16(r.row);
    io.I16(r.first);
    io.I16(r.last);
}

MapRun DecodeMapRun(std::span<const uint8_t> record);
EncodedRecord EncodeMapRun(const MapRun& run);

// Every whole record of a map file; trailing bytes of a partial record are not a run.
std::vector<MapRun> DecodeMapFile(std::span<const uint8_t> bytes);
// The runs as a file (an Int16 of each run that does not fit cannot happen: they are Int16).
std::string EncodeMapFile(std::span<const MapRun> runs);

// Whether a run suits the tracker's map; the fault names its field ("row",
// "first" or "last"): a row outside the visible rows, a column outside
// 32..608, or last < first.
Result<void> CheckMapRun(const MapRun& run);

// ---- the land-runs text ------------------------------------------------------
// One run per line, "row first last", whole numbers separated by blanks. Empty
// lines and lines starting with '#' are skipped; LF or CR LF ends a line.
struct LandRuns {
    std::vector<MapRun> runs;
    std::vector<int> lines;           // the source line of each run
    std::vector<SourceFault> errors;  // by line; the file is the caller's to name
};
LandRuns ParseLandRuns(std::string_view text);
// "row first last" and LF per run, in the order given.
std::string FormatLandRuns(std::span<const MapRun> runs);

}  // namespace kiertola
