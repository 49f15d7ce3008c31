// The program's three command-line parameters.
#pragma once

#include <string>
#include <vector>

namespace kiertola {

struct StartParameters {
    std::string StartMode;         // "?", "k", "s", "e" or other text (emptied after the data files)
    std::string StartOption;       // "r", "x" or other text, which has no effect
    std::string SavedStartOption;  // copy taken after the conversion
    std::string PairParameter;     // the third parameter as typed (two characters)
    int PairNumber = 0;            // 1..24 selects a start pair
    int TestStep = 0;              // test mode: seconds per clock step, 0..59; 0 is real time
};

// Only the first two characters of each parameter count; "R" and "X" become "r" and "x".
StartParameters ReadStartParameters(const std::vector<std::string>& parameters);

// Two rises close together, or both searches cut short: the pass prediction
// no longer gives searches up ("r" emptied; any other option stays).
void SwitchROptionOff(StartParameters& start);
// F5, F6 and F7: the option as given at start, from its copy.
void RestoreStartOption(StartParameters& start);

inline bool IsDirectStartMode(const std::string& mode) {
    return mode == "k" || mode == "s" || mode == "e";
}

}  // namespace kiertola
