/*
 * Cuts the command-line parameters to two characters and keeps a second copy of the option, so
 * that an option switched off during the run can be put back from it.
 */
#include "program/start_parameters.h"

#include "platform/keyboard.h"

namespace kiertola {

StartParameters ReadStartParameters(const std::vector<std::string>& parameters) {
    auto parameter = [&](std::size_t k) {
        return k < parameters.size() ? parameters[k].substr(0, 2) : std::string();
    };
    StartParameters p;
    p.StartMode = parameter(0);
    p.StartOption = parameter(1);
    if (p.StartOption == "R") p.StartOption = "r";
    if (p.StartOption == "X") p.StartOption = "x";
    p.SavedStartOption = p.StartOption;
    p.PairParameter = parameter(2);
    const NumberRead n = ParseWhole(p.PairParameter);
    // Text that is not a number gives 0, which StartUp takes as no start pair.
    p.PairNumber = n.isNumber ? static_cast<int>(n.value) : 0;
    return p;
}

void SwitchROptionOff(StartParameters& start) {
    if (start.StartOption == "r") start.StartOption.clear();
}

void RestoreStartOption(StartParameters& start) {
    start.StartOption = start.SavedStartOption;
}

}  // namespace kiertola
