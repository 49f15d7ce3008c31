/*
 * Turns the land runs of the map file into runs for a map centred on the station. MapShift gives
 * the column offset, which the caller passes on to LongitudeZeroColumn and ShiftAndSplitRuns.
 * WorstCaseSplit repeats the split for every shift to find the largest store needed. Nothing is
 * kept between calls.
 */
#include "map/map_runs.h"

#include <algorithm>
#include <cmath>

namespace kiertola {

int MapShift(double longitudeDeg) {
    // The station file's check keeps the longitude within -180..180; a value
    // outside it is taken round the circle, and one that is no number as 0.
    if (!std::isfinite(longitudeDeg)) return 0;
    // For example, 190 becomes -170, which gives shift 272.
    if (std::fabs(longitudeDeg) > 180) longitudeDeg = std::remainder(longitudeDeg, 360.0);
    return -static_cast<int>(std::round(longitudeDeg * 576.0 / 360.0));
}

double LongitudeZeroColumn(int shift) {
    double x0 = kMapCentreColumn + shift;
    // One turn is enough for shifts of -288..288; a larger shift could stay outside the map.
    if (x0 < kMapFirstColumn)
        x0 += kMapColumnsPerTurn;
    else if (x0 > kMapLastColumn)
        x0 -= kMapColumnsPerTurn;
    return x0;
}

ShiftedRuns ShiftAndSplitRuns(std::span<const MapRun> runs, int shift, std::size_t storeSize) {
    ShiftedRuns out;
    out.runs.reserve(std::min(storeSize, runs.size() + runs.size() / 8));
    auto store = [&](int row, int first, int last) {
        // Counted before the size test, so that needed includes the runs dropped.
        ++out.needed;
        if (out.runs.size() < storeSize)
            out.runs.push_back(
                {static_cast<int16_t>(row), static_cast<int16_t>(first), static_cast<int16_t>(last)});
    };
    constexpr int kLeft = kMapFirstColumn, kRight = kMapLastColumn, kTurn = kMapColumnsPerTurn;
    for (const MapRun& run : runs) {
        const int a = run.first + shift;
        const int b = run.last + shift;
        if (b > kRight && a >= kRight) {
            store(run.row, a - kTurn, b - kTurn);
        } else if (b > kRight) {
            // Columns 608 and 32 are the same meridian, so both parts include the edge: 600..620
            // becomes 600..608 and 32..44.
            store(run.row, a, kRight);
            store(run.row, kLeft, b - kTurn);
        } else if (a < kLeft && b <= kLeft) {
            store(run.row, a + kTurn, b + kTurn);
        } else if (a < kLeft) {
            store(run.row, kLeft, b);
            store(run.row, a + kTurn, kRight);
        } else {
            store(run.row, a, b);
        }
    }
    out.overflow = out.needed > storeSize;
    return out;
}

WorstSplit WorstCaseSplit(std::span<const MapRun> runs) {
    WorstSplit worst;
    const int half = kMapColumnsPerTurn / 2;
    for (int shift = -half; shift <= half; ++shift) {
        // Counting alone: a store of size 0 keeps nothing.
        const std::size_t needed = ShiftAndSplitRuns(runs, shift, 0).needed;
        // The first shift is taken unconditionally, so an empty list gives 0 entries at -288; ties
        // keep the earliest shift.
        if (needed > worst.needed || shift == -half) worst = {needed, shift};
    }
    return worst;
}

}  // namespace kiertola
