// The program proper: what runs between the command line and the end, on a
// Platform. main() and the scenario tests both run it through RunKiertola.
#pragma once

#include <array>
#include <optional>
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
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "orbit/transponder_schedule.h"
#include "platform/platform.h"
#include "program/device_lines.h"
#include "program/orbit_choice.h"
#include "program/start_parameters.h"
#include "radio/doppler.h"
#include "radio/frequency_list.h"
#include "radio/rit_table.h"
#include "radio/transmitter.h"

namespace kiertola {

inline constexpr char kVersionText[] = "08.03.94";

struct ListRange {
    int first = 1;
    int last = 0;
};

struct PairSlots {
    std::string first;   // slot 1, which has priority
    std::string second;  // slot 2, empty with one satellite
};

// The satellite selection: the tracked satellite, the pair slots, the start
// pair and its copy for F7.
struct SelectionState {
    std::string CurrentName;
    PairSlots Slots;
    bool TwoSatelliteMode = false;
    int Choice = 1;  // the keyboard selection's choice counter
    PairSlots StartPair;
    PairSlots SavedStartPair;
    // The list page the map screen shows next; the catalogue's first page until the list has moved.
    std::optional<ListRange> ListWindow;
    std::array<double, 2> SlotStartFrequency{};  // MHz, the slots' initial tuning frequencies
};

// The status display's texts of the pair's other satellite, held between
// passes, and whether its fixed lines are to be written on the next pass.
struct StatusState {
    std::string OtherNameText;  // its slot number and name
    std::string OtherAosText;   // its next rise and highest elevation
    bool RedrawStatus = false;
};

enum class Switching { Normal, Switched, Redraw };

// The tracking loop's own values.
struct TrackingState {
    Switching SwitchState = Switching::Normal;
    int PulseInterval = 0;      // the working pulse interval, from PulseStep; F3 and F2 change it
    double TrendElevation = 0;  // where the trend arrow's reference last moved
    bool TrendDown = false;     // the way the arrow points while the elevation stands at the reference
    // An extended key that the first poll of a pass read but does not handle,
    // kept for the later polls of the same pass (0: none). A search step ends
    // the pass before them, so such a key is lost during a search.
    uint8_t HeldScan = 0;
};

// The current satellite: its elements, the orbit model's constants and
// orientation, the time base and the per-pass position and look angles.
struct SatelliteSection {
    ElementsState elements;
    SatelliteConstants constants;
    OrbitOrientation orientation;
    AttitudeState attitude;
    TimeBase time;
    SatelliteState state;
};

// The two-satellite alternation's own values.
struct AlternationState {
    bool RiseSwitchArmed = false;  // set by a satellite set-up not marked Switched, and at a rise
    bool RiseGuard = true;         // open; closed within a pass while slot 1 is about to rise
};

// ---------------------------------------------------------------------------------

// The run-long state of one run of the program: one section per module,
// written by that module only. Other modules call its operations, or store
// a whole value that its functions return (a file loaded, the satellite's
// constants, the mode schedule or its empty value). Two writes stand outside
// the rule by design: the message rows, which the phase that holds the screen
// places for its prompts (the start-up, then the selection), and the pass
// search control, which on a forced start takes ElevationWhole as below the
// horizon for the rest of the pass (PassHousekeeping).
struct Program {
    StartParameters start;
    RitTable rit;
    Configuration configuration;
    SatelliteCatalogue catalogue;
    SelectionState selection;
    StatusState status;
    PassPrediction passes;
    Station station;
    PortCard card;
    MessageRows rows;
    FrequencyList frequencies;
    ModeSchedule schedule;
    ReceiverControl receiver;
    TransmitterControl transmitter;
    AntennaState antenna;
    SupervisionState supervision;
    TrackingState tracking;
    SatelliteSection satellite;
    OrbitModelState orbit;
    MapState map;
    OverlayState overlay;
    AlternationState alternation;
    DeviceLinesState devices;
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
