// Steps of the tracking loop whose modules are still to come. Each is called
// at its place in the loop and does what the program does without that
// module: no pass search, no alternation, no Doppler or transmitter control,
// no antenna steering, no mode schedule, no table browser.
#pragma once

#include "program/program.h"

namespace kiertola {

// The satellite selection: the start pair when it names a satellite,
// otherwise a satellite asked for by number; the map drawn the first time.
void PendingSelectSatellites(Program& program, Platform& p);

// The per-pass status lines and the trend arrow.
void PendingStatusDisplay(Program& program, Platform& p);

}  // namespace kiertola
