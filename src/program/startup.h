// The start-up sequence: parameters, help, data files, the start-up screen,
// the adapter check, test mode, the up/down notice and the antenna detection.
#pragma once

#include "program/program.h"

namespace kiertola {

inline constexpr double kUpDownReference = 435.15;  // MHz, shown in the up/down notice

void StartUp(Program& program, Platform& p, const std::vector<std::string>& parameters);

// The test-mode step typed by the operator: its absolute value rounded, and
// whether it had to be limited to 59.
struct TestStepValue {
    int step = 0;
    bool limited = false;
};
TestStepValue TestStepFromTyped(double typed);

}  // namespace kiertola
