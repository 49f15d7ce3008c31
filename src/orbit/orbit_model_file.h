// RATAMALL.TXT: a station's own choice of orbit model, which kiertola-data
// writes from the set-up's [orbit] section: one line, "builtin" or "sgp4".
// The tracker takes it when --orbit is not given; without the file the
// built-in model follows the satellites.
#pragma once

#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/orbit_model.h"

namespace kiertola {

inline constexpr char kOrbitModelFile[] = "RATAMALL.TXT";

std::vector<std::string> OrbitModelFileLines(OrbitModel model);

// The model the file's lines name: one line, in any case, with blanks around
// it and empty lines after it left aside; anything else is a fault that
// says what the file holds ("RATAMALL.TXT:1: ...").
Result<OrbitModel> OrbitModelOfFile(const std::vector<std::string>& lines);

}  // namespace kiertola
