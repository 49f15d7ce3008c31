// The tracking loop: the satellite selection, the set-up of each satellite
// that becomes current, and the passes that follow it in real time until F10.
#pragma once

#include "program/program.h"

namespace kiertola {

// Runs until the program ends (F10, or a failure of a called module).
[[noreturn]] void RunTracking(Program& program, Platform& p);

// The selection (at the start, and after F5, F6 or F7) and the set-up of the
// satellite chosen.
void StartTracking(Program& program, Platform& p);

// Prepares the satellite named by CurrentName, whose elements have just been loaded.
void SatelliteSetUp(Program& program, Platform& p);

// What the loop does after a pass.
enum class PassEnd {
    Paced,       // an ordinary pass: the platform paces it
    SearchStep,  // a pass search step: the next pass starts at once
    SetUp,       // another satellite became current: its set-up comes next
    Select,      // F5, F6 or F7: the selection comes next
};
PassEnd TrackingPass(Program& program, Platform& p);

// A change made by F5, F6 or the alternation's rules 3 and 6: the set-up
// that follows keeps the running time, and the pass after it draws the
// marker and the footprint at once.
void MarkSwitched(TrackingState& tracking);

// At the end of start-up: the working pulse interval from the configuration's PulseStep.
void StartPulseInterval(TrackingState& tracking, int pulseStep);

// The test-mode clock and the time difference of the clock readings.
ClockSettings ClockSettingsOf(const Program& program);

}  // namespace kiertola
