// The common report of a missing data file: names the support program that
// writes the file and ends the program with exit code 0.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace kiertola {

enum class ReportMode {
    TextScreen,     // the screen is in text mode already
    LeaveGraphics,  // switch to the 80 x 25 text mode first, leaving graphics mode if it is on
};

[[noreturn]] void ReportMissingFile(Platform& p, std::string_view fileName, std::string_view programName,
                                    ReportMode mode = ReportMode::TextScreen);

}  // namespace kiertola
