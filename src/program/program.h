// The program proper: what runs between the command line and the end, on a
// Platform. main() and the scenario tests both run it through RunKiertola.
#pragma once

#include <string>
#include <vector>

#include "antenna/antenna_control.h"
#include "antenna/port_card.h"
#include "config/configuration.h"
#include "config/station.h"
#include "core/message_rows.h"
#include "map/base_map.h"
#include "map/overlays.h"
#include "orbit/catalogue.h"
#include "orbit/orbit_state.h"
#include "orbit/pass_prediction.h"
#include "orbit/time_base.h"
#include "platform/platform.h"
#include "program/start_parameters.h"
#include "radio/frequency_list.h"
#include "radio/rit_table.h"

namespace kiertola {

inline constexpr char kVersionText[] = "08.03.94";

struct PairSlots {
    std::string first;   // slot 1, which has priority
    std::string second;  // slot 2, empty with one satellite
};

// The satellite selection: the tracked satellite, the pair slots, the start
// pair and its copy for F7.
struct SelectionState {
    std::string CurrentName;
    PairSlots slots;
    bool TwoSatelliteMode = false;
    int choice = 1;  // the keyboard selection's choice counter
    PairSlots StartPair;
    PairSlots SavedStartPair;
};

enum class SwitchState { Normal, Switched, Redraw };

// The tracking loop's own values.
struct TrackingState {
    SwitchState switchState = SwitchState::Normal;
    bool RedrawStatus = false;
    int PulseInterval = 0;  // the working pulse interval, from PulseStep; F3 and F2 change it
};

// --- the current satellite's orbit and the alternation of a pair ----------------

// The current satellite as the tracking loop computes it: its elements, the
// time base, the per-satellite constants, the orientation of the current
// revolution, and the position and look angles of this pass.
struct OrbitTracking {
    ElementsState elements;
    TimeBase time;
    SatelliteConstants constants;
    OrbitOrientation orientation;
    SatelliteState satellite;
};

// The two-satellite alternation's own values.
struct AlternationState {
    bool RiseSwitchArmed = false;  // set by a satellite set-up not marked Switched, and at a rise
    bool RiseGuard = true;         // open; closed within a pass while slot 1 is about to rise
};

// ---------------------------------------------------------------------------------

// The run-long state of one run of the program: one section per module,
// written by that module only.
struct Program {
    StartParameters start;
    RitTable rit;
    Configuration configuration;
    SatelliteCatalogue catalogue;
    SelectionState selection;
    PassPrediction passes;
    Station station;
    PortCard card;
    MessageRows rows;
    FrequencyList frequencies;
    AntennaControl antenna;
    TrackingState tracking;
    MapState map;
    OverlayState overlay;
    OrbitTracking orbit;
    AlternationState alternation;
};

struct RunOutcome {
    int exitCode = 0;
    std::string runtimeErrorReport;  // "Runtime error N at WHERE" when the run ended so
    std::string endReason;           // why a bounded or scripted run ended, for the front end's notice
};

// demoScreens: show the display check of --demo-screens instead of the program.
RunOutcome RunKiertola(Platform& platform, const std::vector<std::string>& parameters,
                       bool demoScreens = false);

// "Runtime error N at WHERE"
std::string RuntimeErrorText(const RuntimeError& e);

}  // namespace kiertola
