// The program's numerical constants, in one place. π is 3.14159265359; 2π,
// π/2 and 3π/2 are the eight-digit truncations the orbit and map computations
// have always used, and they are kept so that positions and map pixels stay
// exactly as they were; nothing depends on the last digits.
#pragma once

#include <cmath>

namespace kiertola {

inline constexpr double kPi = 3.14159265359;
inline constexpr double kTwoPi = 6.2831853;
inline constexpr double kHalfPi = 1.5707963;
inline constexpr double kThreeHalfPi = 4.7123889;

// Angles are radians inside the computations and degrees in files and on the screen.
inline constexpr double kDegreesPerRadian = 57.295779;

inline constexpr double kEarthRadiusKm = 6378.16;

// The angle of the vector (x, y) in 0..2π, by quadrant: the azimuth from the
// north and east components, and the longitude from Earth-fixed x and y.
inline double FullCircleAngle(double x, double y) {
    if (x == 0) return y >= 0 ? kHalfPi : kThreeHalfPi;
    const double a = std::atan(y / x);
    if (x < 0) return a + kPi;
    if (y < 0) return a + kTwoPi;
    return a;
}

}  // namespace kiertola
