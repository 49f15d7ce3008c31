// Vectors of three lengths (km) or directions, with the few operations the
// orbit models and the geometry take.
#pragma once

#include <cmath>

namespace kiertola {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double k, const Vec3& a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Length(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}

}  // namespace kiertola
