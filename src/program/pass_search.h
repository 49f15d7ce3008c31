// The pass search as the tracking loop runs it: the search control of every
// pass with its track on the map and the r option's give-up, the end of a
// completed search, and the countdown lines of the pair with the map strips
// under them.
#pragma once

#include "platform/platform.h"
#include "program/program.h"

namespace kiertola {

enum class PassControl {
    RestOfPass,        // go on with the pass
    SearchStep,        // a search step was taken: end the pass now (unpaced) and start the next
    SatelliteChanged,  // the search was given up for the other slot: run the satellite set-up
};

// After the position and the equal-name rule, on every pass: the
// housekeeping (which may take the satellite as below the horizon for the
// rest of the pass and switch the r option off), the start of a search and
// one search step.
PassControl PassSearchControl(Program& program, Platform& p);

// On the first pass after a completed search: the next-satellite file for
// the current satellite; the search is idle from then on.
void FinishSearch(Program& program, Platform& p);

// The countdown lines at column 5 of rows 9 (slot 1) and 10 (slot 2). The
// current satellite's line is shown while it is below the horizon; while it
// is up its place gets back the map under it.
void WriteCountdownLines(Program& program, Platform& p);

}  // namespace kiertola
