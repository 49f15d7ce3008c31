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
#include "core/start_parameters.h"
#include "map/base_map.h"
#include "map/overlays.h"
#include "orbit/catalogue.h"
#include "platform/platform.h"
#include "radio/rit_table.h"

namespace kiertola {

struct PairSlots {
    std::string first;   // slot 1, which has priority
    std::string second;  // slot 2, empty with one satellite
};

// The run-long state of one run of the program: one instance of each kind.
struct Program {
    StartParameters start;
    RitTable rit;
    Configuration configuration;
    SatelliteCatalogue catalogue;
    PairSlots StartPair;
    PairSlots SavedStartPair;
    bool AutoStation = false;
    Station station;
    PortCard card;
    MessageRows rows;
    int TestStep = 0;
    bool frequencyListLoaded = false;
    AntennaState antenna;
    SupervisionState supervision;
    int PulseInterval = 0;  // the working pulse interval, from PulseStep; F3 and F2 change it
    MapState map;
    OverlayState overlay;
    std::string VersionText = "08.03.94";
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
