// Pass prediction: the search for the next rise, highest elevation and set
// of the current satellite, run step by step inside the tracking loop, and
// its results per pair slot.
//
// A search runs on its own instant: at its start it copies the time base
// and the orbit orientation, and every step computes the satellite at the
// copy's instant, so the tracked state and the real instant are never moved.
// The display clock of the copy follows the search instant, which gives the
// rise, peak and set texts their predicted clock and date.
//
// In a pass of the loop, after the position and the equal-name rule:
//   PassHousekeeping, then SearchStarts / StartSearch, then PassSearchStep;
// in the rest of a pass that is not a search step:
//   FirstPassAfterSearch (message row 2, the next-satellite file, MarkSearchIdle),
//   BeginPassLines at a rise, the pass lines, QsoRemainingText, the countdown lines;
// the pair selection calls ResetNextRises, the alternation's rise rule MarkInPass.
// The map work (the track) and the satellite change are the caller's: the
// step says what it needs.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/message_rows.h"
#include "orbit/element_set.h"
#include "orbit/orbit_state.h"
#include "orbit/time_base.h"
#include "platform/screen.h"

namespace kiertola {

inline constexpr double kAosThreshold = -0.3;  // degrees
inline constexpr double kLosThreshold = -0.1;
inline constexpr double kFineBelow = -3.0;       // fine steps from this elevation up
inline constexpr double kFineStep = 0.002;       // of the orbital period
inline constexpr double kCoarseStep = 0.01;      // of the orbital period
inline constexpr double kSearchLimitDays = 10;   // a search never looks further ahead
inline constexpr double kSameRiseDays = 0.0007;  // two rises this close switch the r option off

// Markers of AosDay and AosClock.
inline constexpr double kAosInPass = 0.0;       // the slot's satellite is in its pass now
inline constexpr double kAosNotYetKnown = 1.0;  // before the slot's first search
inline constexpr double kAosNoPair = 2.0;       // slot 2 while no pair is followed
inline constexpr double kClockCutShort = -1;    // the search was given up or reached its limit

inline constexpr double kNoAosMarker = -10;
inline constexpr double kNoSearchPeak = -100;

// The results of the last search for the satellite of one pair slot.
struct PassSlot {
    double AosDay = kAosNotYetKnown;  // CurrentDay of the rise; for a search cut short, where it stopped
    double AosClock = 0;              // ClockHHMM at the rise; -1 when the search was cut short
    double LosDay = 0;
    double PassPeak = 0;  // degrees
    std::string QsoMinutesText;
    bool LosBeyondLimit = false;  // no set within the search limit: LosDay is the limit
};

struct PassPrediction {
    std::array<PassSlot, 2> Slots;  // pair slot 1 and 2

    // The texts of the last search, each with the clock of its instant.
    std::string AosText, PeakText, LosText;

    bool SearchRequested = false;
    bool SearchIdle = true;
    bool AosFound = false;  // in the LOS phase
    bool LosFound = false;  // complete; stays set until the next search starts
    bool PassLinesShown = false;
    bool ForcedStart = false;
    double AosMarker = kNoAosMarker;  // elevation at the rise found by this search
    double SearchPeak = kNoSearchPeak;
    double SearchStart = 0;  // CurrentDay when the search started

    // The search's own instant and satellite.
    TimeBase SearchTime;
    OrbitOrientation SearchOrientation;
    SatelliteState SearchSatellite;
    int Steps = 0;  // steps taken by this search
};

enum class SearchPhase { Idle, AosPhase, LosPhase, Complete };
SearchPhase PhaseOf(const PassPrediction& pp);

// Slot index (0 or 1) of the current satellite: slot 1 when its name is slot 1's, else slot 2.
int CurrentSlot(std::string_view currentName, std::string_view slot1Name);

// A rise is known for the slot: a day that is no marker of "not yet known" or
// "no pair", and a search that was not cut short. A rise at 00:00 UTC has the
// clock value 0 and counts.
bool RiseFound(const PassSlot& slot);

// The housekeeping of every pass, before the start test: slot 2 held at 2.0
// without a pair, and the forced start, which makes the rest of the pass
// take the satellite as below the horizon (the returned ElevationWhole).
struct Housekeeping {
    bool rOptionOff = false;  // two rises within 0.0007 day, or both searches cut short
    double elevationWhole = 0;
};
Housekeeping PassHousekeeping(PassPrediction& pp, bool pairMode, double elevationWhole);

bool SearchStarts(const PassPrediction& pp, double elevationWhole);
// "QRX !" at column 38 of row 1, which stands there while a search runs.
void ShowSearchRunning(Screen& s);
// Message row 1 cleared, the search's instant and orientation copied from the
// real ones, "QRX !" at column 38 of row 1, message rows 2 and 3 cleared.
void StartSearch(PassPrediction& pp, const TimeBase& time, const OrbitOrientation& orientation, Screen& s,
                 const MessageRows& rows);

struct SearchContext {
    const ElementSet& elements;
    const SatelliteConstants& constants;
    const StationGeometry& station;
    int slot = 0;                    // of the current satellite
    std::array<bool, 2> sameName{};  // slots whose name is the current satellite's
    bool giveUpAllowed = false;      // pair mode with the r option
};

enum class StepOutcome {
    RestOfPass,  // no search is running
    Step,        // a step was taken: the pass ends here and the next starts at once
    GaveUp,      // the r option gave the search up: change to the other slot
};
struct SearchStep {
    StepOutcome outcome = StepOutcome::RestOfPass;
    bool trackPoint = false;  // add SearchSatellite's sub-satellite point to the track
    bool endTrack = false;    // the search is over: back to the present moment
};
// One step of a running search at its instant.
SearchStep PassSearchStep(PassPrediction& pp, const SearchContext& c, Screen& s, const MessageRows& rows);

// The first pass after a search completed; the caller clears message row 2,
// writes the next-satellite file and then marks the search idle.
bool FirstPassAfterSearch(const PassPrediction& pp);
void MarkSearchIdle(PassPrediction& pp);

// At a rise (ElevationWhole >= 0) while the pass lines have not been shown:
// message row 1 cleared, the pass lines marked shown and the next search
// requested. True when the caller is to show the mode schedule's lines now.
bool BeginPassLines(PassPrediction& pp, Screen& s, const MessageRows& rows, double elevationWhole);

// The rise, peak and set texts at columns 1, 27 and 59 of row 1, while the
// satellite is below the horizon.
void WritePassLines(Screen& s, const PassPrediction& pp, double elevationWhole);

// Hours and minutes to t as "h.mm" 5 wide and " hh.mm ", or " -- --" and
// blanks when t has passed.
std::string CountdownText(double t, double currentDay);
// " 1. " or " 2. ", the countdown to the slot's rise and, while it lies
// ahead, the pass length or " El < 0 " for a search cut short.
std::string CountdownLine(const PassPrediction& pp, int slot, double currentDay);
inline constexpr int kCountdownColumn = 5;
inline constexpr int kCountdownRow = 9;  // slot 1; slot 2 one row lower

// "QSO " and the minutes left to the slot's set during the pass the last
// search predicted (in days beyond 9999 minutes, "QSO  >10 vrk" for a set
// beyond the search limit), else 12 spaces.
std::string QsoRemainingText(const PassPrediction& pp, int slot, double elevationWhole, double currentDay);

// The satellite change: a search is requested and starts at once, also
// when the new satellite is up.
void ResetSearchForSatelliteChange(PassPrediction& pp);

// The pair selection: the next-rise days of both slots back to "not yet
// known", and with riseClocksToo their rise clock values to 0.
void ResetNextRises(PassPrediction& pp, bool riseClocksToo);

// The slot's satellite has risen: its next-rise day becomes the in-pass marker.
void MarkInPass(PassPrediction& pp, int slot);

// Day numbers of the results moved by `days` when the day scale changes
// (another epoch year); the markers 0, 1.0 and 2.0 stay.
void ShiftPassDays(PassPrediction& pp, double days);

}  // namespace kiertola
