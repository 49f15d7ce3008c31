// Pass prediction: the search for the next rise, highest elevation and set
// of the current satellite, run step by step inside the tracking loop, and
// its results per pair slot.
#pragma once

#include <array>
#include <string>

namespace kiertola {

// The results of the last search for the satellite of one pair slot.
struct PassSlot {
    double AosDay = 1.0;  // 1.0: not yet known; slot 2 holds 2.0 while no pair is followed
    double AosClock = 0;  // ClockHHMM at the rise; -1 when the search was cut short
    double LosDay = 0;
    double PassPeak = 0;  // degrees
    std::string QsoMinutesText;
};

struct PassPrediction {
    std::array<PassSlot, 2> slots;  // pair slot 1 and 2
};

}  // namespace kiertola
