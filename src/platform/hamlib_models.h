// The models Hamlib drives, listed as Hamlib's rotctl -l and rigctl -l list
// them: number, maker, model, version, status and macro name, one a line,
// in the order of their numbers.
#pragma once

#include <string>

namespace kiertola {

std::string HamlibRotatorModels();
std::string HamlibRadioModels();

}  // namespace kiertola
