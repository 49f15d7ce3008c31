// The orbit models that can follow the satellites: the built-in model of the
// elements file, the default and the reference of every screen, and SGP4 on
// the TLE lines that kiertola-data keeps beside the elements file. kiertola
// --orbit chooses for a run; without it a station's own choice stands, and
// without that the built-in model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiertola {

enum class OrbitModel { BuiltIn, Sgp4 };

// "builtin" and "sgp4", as the options and the station's file write them.
std::string_view OrbitModelName(OrbitModel model);
// The model of a name in any case, or nothing.
std::optional<OrbitModel> OrbitModelNamed(std::string_view name);
// For an option's check: empty for a model's name, else what is expected.
std::string OrbitModelValueFault(const std::string& value);

}  // namespace kiertola
