// The degrees-per-radian constant used throughout the program: angles are
// radians inside the computations and degrees in files and on the screen.
#pragma once

namespace kiertola {

inline constexpr double kDegreesPerRadian = 57.295779;

}  // namespace kiertola
