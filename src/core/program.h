// The program proper: what runs between the command line and the end, on a
// Platform. main() and the scenario tests both run it through RunKiertola.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiertola {

// The run-long state of one run of the program.
struct Program {
    std::vector<std::string> parameters;  // the first three command-line parameters
};

struct RunOutcome {
    int exitCode = 0;
    std::string runtimeErrorReport;  // "Runtime error N at WHERE" when the run ended so
    std::string endReason;           // why a bounded or scripted run ended, for the front end's notice
};

RunOutcome RunKiertola(Platform& platform, const std::vector<std::string>& parameters);

// "Runtime error N at WHERE"
std::string RuntimeErrorText(const RuntimeError& e);

}  // namespace kiertola
