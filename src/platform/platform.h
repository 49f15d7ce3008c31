// The platform bundle the program sees, and the two ways a run ends early.
#pragma once

#include <string>

#include "platform/element_age.h"
#include "platform/files.h"
#include "platform/frontend.h"
#include "platform/orbit_model.h"
#include "platform/port_io.h"
#include "platform/screen.h"
#include "platform/station_links.h"

namespace kiertola {

struct Platform {
    Screen& screen;
    FrontEnd& front;
    Files& files;
    PortIo& port;
    // The display adapter the graphics layer detects; the program accepts only "VGA".
    std::string adapter = "VGA";
    // An element set older than this many whole days is told at its satellite's start.
    int maxElementAgeDays = kDefaultMaxElementAgeDays;
    // --orbit: the model that follows the satellites; none: the station's
    // RATAMALL.TXT chooses, and without it the built-in model.
    std::optional<OrbitModel> orbitModel = std::nullopt;
    // The station's Hamlib devices (--rotator, --rig); none without them.
    const DeviceLink* rotator = nullptr;
    RadioLink* radio = nullptr;

    Keyboard& keyboard() { return front; }
    Sound& sound() { return front; }
    Clock& clock() { return front; }
    void EndOfPass() { front.EndOfPass(); }
    void Wait(int milliseconds) { front.Wait(milliseconds); }
};

// Ends the program with an exit code (0 after a missing-file report).
struct ProgramExit {
    int code = 0;
    std::string reason;  // for the front end's notice (headless bounds), not shown by the program
};

// An input or output failure the program does not handle where it happens:
// "Runtime error N at WHERE", exit code N.
struct RuntimeError {
    int number = 0;
    std::string where;
};
inline constexpr int kRuntimeReadPastEnd = 100;

// Exit codes of the platform itself.
inline constexpr int kExitUsage = 2;         // bad options, key script or --clock
inline constexpr int kExitScriptUsedUp = 3;  // headless: the program waited for a key after the script ended
inline constexpr int kExitBoundReached = 4;  // headless: --max-passes or --run-for reached
inline constexpr int kExitOutputFailed = 5;  // an output file (dump, screenshot, logs) could not be written

}  // namespace kiertola
