// The orbit model that follows the satellites: the built-in model, or SGP4
// on RADAT.TLE's lines of the satellite's slot when --orbit sgp4 or the
// station's RATAMALL.TXT asks for it. The model sits in the satellite's
// constants, behind the one position of every reader (SatelliteAt), so the
// look angles, the map, the pass search, the Doppler shift, the antennas
// and the mode schedule all follow it.
//
// A satellite that SGP4 cannot follow (RADAT.TLE missing, no lines for its
// slot, lines that are not its set's, a set the model cannot run) is
// followed by the built-in model, and message row 2 says so beside the
// epoch line at its set-up; an SGP4 error at an instant of the tracking or
// of a pass search hands the satellite to the built-in model there, with the
// line on message row 2 for 3 s, and the rest of the run keeps it there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orbit/catalogue.h"
#include "orbit/sgp4.h"
#include "orbit/tle_file.h"
#include "platform/orbit_model.h"
#include "platform/platform.h"

namespace kiertola {

struct OrbitModelState {
    OrbitModel asked = OrbitModel::BuiltIn;
    std::string stationFileFault;  // RATAMALL.TXT names no model: the line shown at each set-up (CP437)
    // Slots SGP4 failed during the run, with the set it failed on (a new set
    // of the slot is tried again) and the line that tells it.
    struct Failure {
        int slot = 0;
        ElementsRecord record;
        std::string text;
    };
    std::vector<Failure> failures;
};

// At start-up: --orbit when given, else RATAMALL.TXT's model, else the built-in one.
OrbitModelState ReadOrbitModelChoice(Platform& p);

// At a satellite's set-up, before its epoch line: SGP4's model for the
// slot just loaded when SGP4 is asked for and can follow it. Writes the
// line on message row 2 (column 3) that the epoch line's wait shows: the
// model, or why the built-in one follows the satellite.
std::optional<Sgp4Model> ChooseSatelliteModel(OrbitModelState& orbit, Platform& p, const MessageRows& rows,
                                              const ElementsState& elements);

// After a position: when SGP4 failed at its instant (state.Sgp4Fault), the
// satellite is the built-in model's from now on: constants.Sgp4 goes, the
// slot is remembered, and the line stands on message row 2 for 3 s. True
// when it happened.
bool FallBackOnSgp4Error(OrbitModelState& orbit, Platform& p, const MessageRows& rows,
                         const ElementsState& elements, std::optional<Sgp4Model>& model, Sgp4Error fault);

// The lines of the message row (CP437).
std::string Sgp4InUseText();
std::string Sgp4FallbackText(Sgp4Unavailable why, Sgp4Error error = Sgp4Error::None);

}  // namespace kiertola
