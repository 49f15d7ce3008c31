// The orbit model that follows the satellites: the built-in model, or SGP4
// on RADAT.TLE's lines of the satellite's slot when --orbit sgp4 or the
// station's RATAMALL.TXT asks for it. The model sits in the satellite's
// constants, behind the one position of every reader (SatelliteAt), so the
// look angles, the map, the pass search, the Doppler shift, the antennas
// and the mode schedule all follow it.
//
// A satellite that SGP4 cannot follow (RADAT.TLE missing, no lines for its
// slot, lines that are not its set's, a set the model cannot run) is
// followed by the built-in model, and a line on message row 1 says so for
// 3 s after its epoch line, which itself ends in "SGP4" for a satellite SGP4
// follows; an SGP4 error at an instant of the tracking or of a pass search
// hands the satellite to the built-in model there, with the line on message
// row 2 for 3 s, and the rest of the run keeps that set there.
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

// At a satellite's set-up, once its elements are loaded: SGP4's model for
// the slot when SGP4 is asked for and can follow it; else, when there is
// something to tell, the line that says why the built-in model follows it.
struct SatelliteModel {
    std::optional<Sgp4Model> sgp4;
    std::string line;  // CP437; empty: nothing to tell
};
SatelliteModel ChooseSatelliteModel(OrbitModelState& orbit, Platform& p, const ElementsState& elements);

// What the epoch line adds for a satellite SGP4 follows ("  SGP4"), or nothing.
std::string EpochLineModelNote(const SatelliteModel& model);
// The line of a satellite the built-in model follows though SGP4 was asked
// for: after the epoch line, at column 3 of message row 1 in light red for
// 3 s, then cleared. Nothing without a line.
void ShowModelLine(Platform& p, const MessageRows& rows, const SatelliteModel& model);

// After a position: when SGP4 failed at its instant (state.Sgp4Fault), the
// satellite is the built-in model's from now on: constants.Sgp4 goes, the
// slot is remembered, and the line stands on message row 2 for 3 s. True
// when it happened.
bool FallBackOnSgp4Error(OrbitModelState& orbit, Platform& p, const MessageRows& rows,
                         const ElementsState& elements, std::optional<Sgp4Model>& model, Sgp4Error fault);

// The lines of the message row (CP437).
std::string Sgp4FallbackText(Sgp4Unavailable why, Sgp4Error error = Sgp4Error::None);

}  // namespace kiertola
