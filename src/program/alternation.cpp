#include "program/alternation.h"

#include <limits>

#include "program/satellite_change.h"
#include "program/selection.h"
#include "program/tracking.h"

namespace kiertola {

namespace {

bool ROption(const Program& program) {
    return program.start.StartOption == "r";
}

// The day on which a slot counts as rising, for the comparisons of the
// rules. A search cut short stopped at its AosDay without a rise, so the
// satellite rises no earlier. While the r option may give a new search up
// again, such a slot counts only once that instant has come (before, it
// comes after any other): searched at once, it would be given up over the
// same hours and the two satellites would take turns every few seconds.
// Without the r option its search runs to the rise, and the instant counts
// as it is.
double RiseDayForRules(const PassSlot& slot, double currentDay, bool rOption) {
    if (rOption && slot.AosClock == kClockCutShort && currentDay < slot.AosDay)
        return std::numeric_limits<double>::infinity();
    return slot.AosDay;
}

}  // namespace

SatelliteChange ChangeSatellite(Program& program, Platform& p, int slot) {
    MakeSlotCurrent(program.selection, slot);
    SatelliteChangeReset(program, p);
    LoadCurrentElements(program, p);
    return SatelliteChange::Changed;
}

void EqualPairNames(Program& program) {
    PrefixEqualSlotNames(program.selection);
    program.alternation.RiseGuard = true;
}

void ArmRiseSwitch(AlternationState& alternation) {
    alternation.RiseSwitchArmed = true;
}

SatelliteChange AlternationAfterSearch(Program& program, Platform& p) {
    const auto& [first, second] = program.passes.Slots;
    const double now = program.satellite.time.CurrentDay;
    const bool rPair = ROption(program) && program.selection.TwoSatelliteMode;
    const double day1 = RiseDayForRules(first, now, rPair), day2 = RiseDayForRules(second, now, rPair);
    if (rPair && day1 < day2 && first.AosClock == kClockCutShort) return ChangeSatellite(program, p, 0);
    if ((rPair && day2 < day1 && second.AosClock == kClockCutShort) || second.AosDay == kAosNotYetKnown)
        return ChangeSatellite(program, p, 1);
    return SatelliteChange::None;
}

SatelliteChange AlternationDuringTracking(Program& program, Platform& p) {
    const SelectionState& sel = program.selection;
    AlternationState& alt = program.alternation;
    const auto& slots = program.passes.Slots;
    const double now = program.satellite.time.CurrentDay;
    const bool below = program.satellite.state.ElevationWhole < 0;
    const bool slot1Soon = slots[0].AosDay - kRiseMarginDays < now;

    if (sel.CurrentName == sel.Slots.second && RiseFound(slots[0]) && slot1Soon) {
        MarkSwitched(program.tracking);
        return ChangeSatellite(program, p, 0);
    }
    if (!below && !alt.RiseSwitchArmed) {
        if (sel.CurrentName == sel.Slots.first)
            MarkInPass(program.passes, 0);
        else if (sel.CurrentName == sel.Slots.second)
            MarkInPass(program.passes, 1);
        alt.RiseSwitchArmed = true;
    }
    // The search that follows rule 3's change finds slot 1's rise again on
    // its own grid of steps, up to one fine step later than the rise rule 3
    // went by: the guard allows for that step, or rule 6 would hand the
    // satellite straight back to slot 2 and rule 3 take it again, back and
    // forth until the margin is passed.
    const double meanMotion = program.satellite.elements.set.MeanMotion;
    const double riseStep = meanMotion > 0 ? kFineStep / meanMotion : 0;
    if (slots[0].AosDay - kRiseMarginDays - riseStep < now && sel.CurrentName == sel.Slots.first && below)
        alt.RiseGuard = false;
    if (below && sel.TwoSatelliteMode && alt.RiseSwitchArmed && alt.RiseGuard) {
        MarkSwitched(program.tracking);
        const bool r = ROption(program);
        const int slot = RiseDayForRules(slots[0], now, r) < RiseDayForRules(slots[1], now, r) ? 0 : 1;
        // A slot cut short beside a rise found is taken for its search, not
        // for a rise: the switch stays armed, so that once the search is over
        // the earlier riser of the two is followed. Two slots cut short have
        // no rise to wait for, and the switch is disarmed as for two rises.
        const auto cutShort = [&](int k) {
            return slots[static_cast<std::size_t>(k)].AosClock == kClockCutShort;
        };
        const bool forItsSearch = cutShort(slot) && !cutShort(1 - slot);
        if (slots[0].AosDay > 0 && slots[1].AosDay > 0 && !forItsSearch) alt.RiseSwitchArmed = false;
        return ChangeSatellite(program, p, slot);
    }
    return SatelliteChange::None;
}

}  // namespace kiertola
