// Which parts of a pair's passes the two-satellite alternation follows, as
// its rules (program/alternation.h) make of them, for a list of coming
// passes, and the margin before slot 1's rise at which they take it.
#pragma once

#include <vector>

namespace kiertola {

inline constexpr double kRiseMarginDays = 0.0014;  // 2.016 minutes before a rise

// A stretch of time in days, on any one scale.
struct DaySpan {
    double from = 0, to = 0;
};

// The parts of a pair's passes that the alternation's rules follow once the loop runs
// on without the r option, for passes given from rise to set in time
// order. Rule 3 takes slot 1 kRiseMarginDays before its rise and no rule
// leaves it while it is up (rule 6 acts only below the horizon), so each
// pass of slot 1 is followed whole and holds the antennas from the margin
// before its rise to its set. Slot 2 is followed while it is up outside
// those stretches: it rises first, or rule 6 gives it back at slot 1's set,
// its rise having passed. For each pass of slot 2, the parts followed, in
// time order; none when slot 1 holds the whole pass.
std::vector<std::vector<DaySpan>> FollowedSlot2Parts(const std::vector<DaySpan>& slot1Passes,
                                                     const std::vector<DaySpan>& slot2Passes);

}  // namespace kiertola
