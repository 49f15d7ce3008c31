#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kiertola {

long long RoundHalfAway(double value) {
    return std::llround(value);
}

std::string FormatFixed(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value))
        return std::string(static_cast<std::size_t>(width > 3 ? width - 3 : 0), ' ') + "NaN";
    // Round half away from zero at the decimal digit, on the shortest decimal
    // text that reads back as the value: 0.125 with 2 decimals gives 0.13, which
    // printf's binary rounding may not, and 2.4996 with none gives 2.
    char exact[512];
    const auto [end, ec] =
        std::to_chars(exact, exact + sizeof exact, std::fabs(value), std::chars_format::fixed);
    std::string digits(exact, ec == std::errc{} ? end : exact);
    if (digits.empty()) digits = "0";
    const std::size_t point = digits.find('.');
    std::string intPart = digits.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : digits.substr(point + 1);
    if (frac.size() < static_cast<std::size_t>(decimals))
        frac.append(static_cast<std::size_t>(decimals) - frac.size(), '0');
    const bool up =
        frac.size() > static_cast<std::size_t>(decimals) && frac[static_cast<std::size_t>(decimals)] >= '5';
    std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
            } else {
                ++kept[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    const std::size_t intDigits = kept.size() - static_cast<std::size_t>(decimals);
    std::string text = kept.substr(0, intDigits);
    if (decimals > 0) {
        text += '.';
        text += kept.substr(intDigits);
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (std::signbit(value) && !zero) text.insert(text.begin(), '-');
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string FormatWhole(double value, int width) {
    return FormatFixed(value, width, 0);
}

int WholeDegrees(double degrees) {
    // Angles are within a turn or two; anything else is held to what an int holds.
    if (!(std::fabs(degrees) < 2e9)) return std::isnan(degrees) ? 0 : degrees > 0 ? 2000000000 : -2000000000;
    return static_cast<int>(std::trunc(degrees + 0.5));
}

}  // namespace kiertola
