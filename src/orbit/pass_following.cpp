/*
 * Sweeps slot 1's passes across each pass of slot 2 and keeps the stretches they leave free.
 */
#include "orbit/pass_following.h"

#include <algorithm>

namespace kiertola {

std::vector<std::vector<DaySpan>> FollowedSlot2Parts(const std::vector<DaySpan>& slot1Passes,
                                                     const std::vector<DaySpan>& slot2Passes) {
    std::vector<std::vector<DaySpan>> parts;
    parts.reserve(slot2Passes.size());
    for (const DaySpan& pass : slot2Passes) {
        // Added even if it stays empty, so parts[k] belongs to slot2Passes[k].
        std::vector<DaySpan>& followed = parts.emplace_back();
        double from = pass.from;
        for (const DaySpan& first : slot1Passes) {
            const double held = first.from - kRiseMarginDays;
            if (first.to <= from || held >= pass.to) continue;
            // Slot 2 up 5.00 to 5.02, slot 1 up 5.01 to 5.03: 5.00 to 5.0086 is kept, then from
            // becomes 5.03 and no tail follows.
            if (held > from) followed.push_back({from, held});
            from = std::max(from, first.to);
        }
        if (from < pass.to) followed.push_back({from, pass.to});
    }
    return parts;
}

}  // namespace kiertola
