// The one number formatter of the program: "w wide with d decimals",
// right-aligned, widened when needed, rounded half away from zero; and the
// whole-degree rule Int(x + 0.5), truncated toward zero.
#pragma once

#include <string>

namespace kiertola {

std::string FormatFixed(double value, int width, int decimals);
// Whole numbers "w wide": FormatFixed with no decimals.
std::string FormatWhole(double value, int width);
int WholeDegrees(double degrees);  // Int(x + 0.5), truncated toward zero
// Rounding half away from zero, as the converter data and the shown whole numbers use it.
long long RoundHalfAway(double value);

}  // namespace kiertola
