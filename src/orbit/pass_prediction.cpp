#include "orbit/pass_prediction.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/text_out.h"
#include "orbit/propagation.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

// The widths of the usual rise, peak and set texts, which the texts of a
// limited search keep.
constexpr std::size_t kAosTextWidth = 20, kPeakTextWidth = 24, kLosTextWidth = 20;

std::string ClockTexts(const TimeBase& t) {
    return cp437(" UTC ").str() + t.ClockHHMMText + " " + t.ClockDateText;
}

// "AOS: yli 10 vrk": the event lies beyond the search limit.
std::string BeyondLimitText(std::string_view label, std::size_t width) {
    std::string text =
        std::string(label) + cp437(" yli ").str() + FormatWhole(kSearchLimitDays, 0) + cp437(" vrk").str();
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

bool IsAosMarker(double day) {
    return day == kAosInPass || day == kAosNotYetKnown || day == kAosNoPair;
}

bool AosRecorded(const PassPrediction& pp) {
    return pp.AosMarker >= kNoAosMarker + 1;
}

// The search is over: back to the present moment, with the set's texts made.
SearchStep EndSearch(PassPrediction& pp, Screen& s, const MessageRows& rows) {
    ClearMessageRow(s, rows.row1);
    pp.LosFound = true;
    pp.PassLinesShown = false;
    return {StepOutcome::Step, false, true};
}

// Nothing rose, or nothing set, within the limit: what was not found is
// shown as lying beyond it, and the slot counts as cut short when it has no
// rise, so that the countdown line reads " El < 0 " and the rules take the
// other satellite of a pair.
SearchStep EndLimitedSearch(PassPrediction& pp, PassSlot& slot, Screen& s, const MessageRows& rows) {
    const double limit = pp.SearchStart + kSearchLimitDays;
    if (!AosRecorded(pp)) {
        slot.AosDay = limit;
        slot.AosClock = kClockCutShort;
        pp.AosText = BeyondLimitText(cp437("AOS:").str(), kAosTextWidth);
    } else {
        slot.QsoMinutesText = cp437("----").str();
    }
    if (!pp.AosFound) pp.PeakText = BeyondLimitText(cp437("El-->").str(), kPeakTextWidth);
    pp.LosText = BeyondLimitText(cp437("LOS:").str(), kLosTextWidth);
    slot.LosDay = limit;
    slot.LosBeyondLimit = true;
    return EndSearch(pp, s, rows);
}

}  // namespace

SearchPhase PhaseOf(const PassPrediction& pp) {
    if (pp.SearchIdle) return SearchPhase::Idle;
    if (pp.LosFound) return SearchPhase::Complete;
    return pp.AosFound ? SearchPhase::LosPhase : SearchPhase::AosPhase;
}

int CurrentSlot(std::string_view currentName, std::string_view slot1Name) {
    return currentName == slot1Name ? 0 : 1;
}

bool RiseFound(const PassSlot& slot) {
    return slot.AosDay != kAosNotYetKnown && slot.AosDay != kAosNoPair && slot.AosClock != kClockCutShort;
}

Housekeeping PassHousekeeping(PassPrediction& pp, bool pairMode, double elevationWhole) {
    PassSlot& first = pp.Slots[0];
    PassSlot& second = pp.Slots[1];
    Housekeeping h;
    h.rOptionOff = (second.AosDay > 1 && std::fabs(first.AosDay - second.AosDay) < kSameRiseDays) ||
                   (first.AosClock == kClockCutShort && second.AosClock == kClockCutShort);
    if (!pairMode) second.AosDay = kAosNoPair;
    h.elevationWhole = elevationWhole;
    if ((pp.ForcedStart && elevationWhole > 0) || second.AosDay == kAosNotYetKnown) {
        h.elevationWhole = -0.1;
        pp.ForcedStart = false;
    }
    return h;
}

bool SearchStarts(const PassPrediction& pp, double elevationWhole) {
    return elevationWhole < 0 && pp.SearchRequested;
}

void ShowSearchRunning(Screen& s) {
    WriteAt(s, 38, 1, cp437("QRX !"));
}

void StartSearch(PassPrediction& pp, const TimeBase& time, const OrbitOrientation& orientation, Screen& s,
                 const MessageRows& rows) {
    ClearMessageRow(s, rows.row1);
    // A search started below the horizon also answers a forced start: kept,
    // the flag would start the same pass's search again at its rise, wiping
    // the footprint and the track of the pass being followed.
    pp.SearchIdle = pp.AosFound = pp.LosFound = pp.SearchRequested = pp.ForcedStart = false;
    pp.AosMarker = kNoAosMarker;
    pp.SearchStart = time.CurrentDay;
    pp.SearchTime = time;
    pp.SearchOrientation = orientation;
    pp.Steps = 0;
    ShowSearchRunning(s);
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
}

SearchStep PassSearchStep(PassPrediction& pp, const SearchContext& c, Screen& s, const MessageRows& rows) {
    const SearchPhase phase = PhaseOf(pp);
    if (phase == SearchPhase::Idle || phase == SearchPhase::Complete) return {};

    TimeBase& t = pp.SearchTime;
    ComputeSatellite(t, c.elements, c.constants, pp.SearchOrientation, pp.SearchSatellite, c.station);
    ++pp.Steps;
    const double elevation = pp.SearchSatellite.Elevation;
    const double period = 1 / c.elements.MeanMotion;
    PassSlot& slot = pp.Slots[static_cast<std::size_t>(c.slot)];

    // A satellite that never rises, or never sets, for the station.
    if (t.CurrentDay > pp.SearchStart + kSearchLimitDays) return EndLimitedSearch(pp, slot, s, rows);

    if (phase == SearchPhase::AosPhase) {
        // The r option gives a search up after a period without a rise; once
        // the rise is recorded the search goes on to its peak and set.
        if (c.giveUpAllowed && !AosRecorded(pp) && t.CurrentDay > pp.SearchStart + period) {
            slot.AosDay = pp.SearchStart + period;
            slot.AosClock = kClockCutShort;
            pp.SearchRequested = pp.PassLinesShown = false;
            pp.SearchIdle = pp.AosFound = pp.LosFound = true;
            return {StepOutcome::GaveUp, false, true};
        }
        if (elevation > kAosThreshold && !AosRecorded(pp)) {
            pp.AosMarker = elevation;
            slot.AosDay = t.CurrentDay;
            slot.AosClock = t.ClockHHMM;
            pp.AosText = cp437("AOS:").str() + ClockTexts(t);
        } else if (elevation < kAosThreshold && AosRecorded(pp)) {
            // Back below the rise threshold without reaching the horizon: a
            // grazing pass, whose rise belongs to no peak and set.
            pp.AosMarker = kNoAosMarker;
        }
        if (elevation >= pp.SearchPeak || elevation < 0) {
            pp.SearchPeak = elevation;
            t.CurrentDay += (elevation > kFineBelow ? kFineStep : kCoarseStep) * period;
            return {StepOutcome::Step, true, false};
        }
        // The elevation has begun to fall while at or above the horizon.
        pp.PeakText = cp437("El--> ").str() + FormatWhole(pp.SearchPeak, 2) + ClockTexts(t);
        for (std::size_t k = 0; k < 2; ++k)
            if (c.sameName[k]) pp.Slots[k].PassPeak = pp.SearchPeak;
        pp.AosFound = true;
        return {StepOutcome::Step, true, false};
    }

    if (elevation > kLosThreshold) {
        t.CurrentDay += kFineStep * period;
        return {StepOutcome::Step, true, false};
    }
    pp.LosText = cp437("LOS:").str() + ClockTexts(t);
    slot.QsoMinutesText = FormatWhole((t.CurrentDay - slot.AosDay) * 1440, 3);
    slot.LosDay = t.CurrentDay;
    slot.LosBeyondLimit = false;
    SearchStep step = EndSearch(pp, s, rows);
    step.trackPoint = true;
    return step;
}

bool FirstPassAfterSearch(const PassPrediction& pp) {
    return PhaseOf(pp) == SearchPhase::Complete;
}

void MarkSearchIdle(PassPrediction& pp) {
    pp.SearchIdle = true;
}

bool BeginPassLines(PassPrediction& pp, Screen& s, const MessageRows& rows, double elevationWhole) {
    if (elevationWhole < 0 || pp.PassLinesShown) return false;
    ClearMessageRow(s, rows.row1);
    pp.PassLinesShown = true;
    pp.SearchRequested = true;
    return true;
}

void WritePassLines(Screen& s, const PassPrediction& pp, double elevationWhole) {
    if (elevationWhole >= 0) return;
    WriteAt(s, 1, 1, pp.AosText);
    WriteAt(s, 27, 1, pp.PeakText);
    WriteAt(s, 59, 1, pp.LosText);
}

std::string CountdownText(double t, double currentDay) {
    if (t < currentDay) return cp437(" -- --              ").str();
    const double h = (t - currentDay) * 24 + 0.0083;
    const double whole = std::trunc(h);
    const double value = whole + std::trunc((h - whole) * 60) / 100;
    return FormatFixed(value, 5, 2) + cp437(" hh.mm ").str();
}

std::string CountdownLine(const PassPrediction& pp, int slot, double currentDay) {
    const PassSlot& p = pp.Slots[static_cast<std::size_t>(slot)];
    std::string line =
        (slot == 0 ? cp437(" 1. ").str() : cp437(" 2. ").str()) + CountdownText(p.AosDay, currentDay);
    if (p.AosDay >= currentDay)
        line +=
            p.AosClock == kClockCutShort ? cp437(" El < 0 ").str() : p.QsoMinutesText + cp437(" min ").str();
    return line;
}

std::string QsoRemainingText(const PassPrediction& pp, int slot, double elevationWhole, double currentDay) {
    if (elevationWhole < 0 || !pp.LosFound) return std::string(12, ' ');
    const PassSlot& p = pp.Slots[static_cast<std::size_t>(slot)];
    // The field holds 12 characters: a set that no search has found stands
    // beyond the limit however long the satellite stays up, and more than
    // 9999 minutes are written in days.
    if (p.LosBeyondLimit) {
        std::string beyond = ">" + FormatWhole(kSearchLimitDays, 0);
        if (beyond.size() < 4) beyond.insert(0, 4 - beyond.size(), ' ');
        return cp437("QSO ").str() + beyond + cp437(" vrk").str();
    }
    const double left = std::max(0.0, p.LosDay - currentDay);
    if (left * 1440 < 9999.5) return cp437("QSO ").str() + FormatWhole(left * 1440, 4) + cp437(" min").str();
    return cp437("QSO ").str() + FormatFixed(left, 4, 1) + cp437(" vrk").str();
}

void ResetSearchForSatelliteChange(PassPrediction& pp) {
    pp.SearchPeak = kNoSearchPeak;
    pp.ForcedStart = pp.SearchRequested = pp.SearchIdle = true;
    pp.PassLinesShown = false;
}

void ResetNextRises(PassPrediction& pp, bool riseClocksToo) {
    for (PassSlot& slot : pp.Slots) {
        slot.AosDay = kAosNotYetKnown;
        if (riseClocksToo) slot.AosClock = 0;
    }
}

void MarkInPass(PassPrediction& pp, int slot) {
    pp.Slots[static_cast<std::size_t>(slot)].AosDay = kAosInPass;
}

void ShiftPassDays(PassPrediction& pp, double days) {
    for (PassSlot& slot : pp.Slots) {
        if (!IsAosMarker(slot.AosDay)) slot.AosDay += days;
        if (slot.LosDay != 0) slot.LosDay += days;
    }
    pp.SearchStart += days;
}

}  // namespace kiertola
