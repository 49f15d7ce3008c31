// The base map's runs of land turned to the station's meridian: the map shift
// from the station longitude, and the shifted runs with those that cross the
// map edge split in two, held in a store of 1600 runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "map/map_file.h"

namespace kiertola {

inline constexpr std::size_t kMapRunStoreSize = 1600;

// shift = -round(longitude x 576 / 360), rounded half away from zero; east
// positive. A station within 0.3125 degrees of Greenwich has shift 0. For the
// longitudes of a station (-180..180) it lies in -288..288.
int MapShift(double longitudeDeg);

// x0, the column of longitude 0 on the shifted map: 320 + shift, brought once
// into 32..608 by adding or subtracting 576.
double LongitudeZeroColumn(int shift);

struct StoredRun {
    int16_t row = 0;
    int16_t first = 0;
    int16_t last = 0;
    bool operator==(const StoredRun&) const = default;
};

struct ShiftedRuns {
    std::vector<StoredRun> runs;  // at most the store's size
    std::size_t needed = 0;       // the entries all runs take after splitting
    bool overflow = false;        // needed > the store's size: the runs beyond were not stored
};

// Adds shift to both columns of every run, in file order. A run that then
// reaches past column 608 or before column 32 is moved by 576 columns, or
// split in two at the edge when it straddles it:
//   b > 608, a >= 608: (a - 576, b - 576)
//   b > 608, a <  608: (a, 608) and (32, b - 576)
//   a < 32,  b <= 32:  (a + 576, b + 576)
//   a < 32,  b >  32:  (32, b) and (a + 576, 608)
// Runs are stored until the store is full; the rest are counted, not stored.
ShiftedRuns ShiftAndSplitRuns(std::span<const MapRun> runs, int shift,
                              std::size_t storeSize = kMapRunStoreSize);

// The largest number of entries the runs take over every shift -288..288, and a shift that needs it.
struct WorstSplit {
    std::size_t needed = 0;
    int shift = 0;
};
WorstSplit WorstCaseSplit(std::span<const MapRun> runs);

}  // namespace kiertola
