// The spacecraft attitude of satellites in strongly elliptical orbits: the
// check of the common satellite set-up, which asks for Alon and Alat once per
// pair slot and satellite name, and the question itself on the message rows.
#pragma once

#include <string_view>

#include "core/message_rows.h"
#include "orbit/element_set.h"
#include "orbit/orbit_state.h"
#include "platform/platform.h"

namespace kiertola {

inline bool AttitudeModeFor(double eccentricity) {
    return eccentricity > 0.2;
}

// Sets AttitudeMode from the elements and, in attitude mode, the current
// attitude: for each pair slot whose satellite is the current one, the
// attitude entered for it, asking first when it was entered for another name.
void AttitudeCheck(AttitudeState& attitude, Platform& platform, const MessageRows& rows,
                   const ElementSet& elements, std::string_view currentName, std::string_view slot1Name,
                   std::string_view slot2Name);

// The attitude question for a satellite (name in CP437): "E" keeps the
// antennas aimed at the Earth's centre at apogee, "K" reads Alon and Alat in
// degrees, asking again for a value that is not a number.
Attitude AskAttitude(Platform& platform, const MessageRows& rows, std::string_view name);

}  // namespace kiertola
