// The satellite change: what belongs to the previous satellite is cleared
// before another becomes current (the map overlays, its text lines, its
// search), and the next-satellite file that names the satellite the program
// follows after each completed search.
#pragma once

#include <string>
#include <string_view>

#include "orbit/catalogue.h"
#include "orbit/element_set.h"
#include "platform/platform.h"
#include "program/program.h"

namespace kiertola {

// Run by the selection and by ChangeSatellite before the new elements are
// loaded: the overlays taken away and the map restored, the search
// requested (it starts at once, also when the new satellite is up), the
// status lines to be written again, the orbit to be oriented anew.
void SatelliteChangeReset(Program& program, Platform& p);

// Loads the elements of CurrentName: the one way a set becomes current, for
// the selection (at start-up and after F5, F6 and F7) and for every change
// of the pair. The day numbers of the run count from the current set's
// epoch year; when a set of another epoch year becomes current they are
// moved onto its scale: the time base (kept running by a change marked
// Switched), the pass results of both slots, the last search's start and the
// footprint refresh time. A set that is refused leaves them as they are.
ElementsLoad LoadCurrentElements(Program& program, Platform& p);

// "SAT-1/2" gives "SAT-1_2.NXT".
std::string NextSatelliteFileName(std::string_view name);

// Deletes every "*.NXT" file of the working directory and creates the
// empty file for the name; in test mode (testStep above 0) shows its name at
// column 1, row 24. A file that cannot be deleted is left and tried once; a
// name that cannot be made is skipped; nothing is reported and the program
// goes on. Directories are never touched, a symbolic link is removed as a
// link and never written through.
void WriteNextSatelliteFile(Platform& p, std::string_view name, int testStep);

}  // namespace kiertola
