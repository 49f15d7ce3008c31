// RATAMALL.TXT: a station's own choice of orbit model, which kiertola-data
// writes from the set-up's [orbit] section: one line, "builtin" or "sgp4".
// The tracker takes it when --orbit is not given; without the file the
// built-in model follows the satellites.
#pragma once

#include <optional>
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

// The model that follows a station's satellites, as the tracker and the
// data tool take it: `option` (--orbit) when given, else the model that
// RATAMALL.TXT's lines name (nothing: there is no file), else the built-in
// model; a file that names none gives the built-in model and its fault.
struct OrbitModelChoice {
    OrbitModel model = OrbitModel::BuiltIn;
    std::optional<SourceFault> stationFileFault;
};
OrbitModelChoice ChooseOrbitModel(std::optional<OrbitModel> option,
                                  const std::optional<std::vector<std::string>>& stationFileLines);

}  // namespace kiertola
