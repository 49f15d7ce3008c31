// The station-independent settings of ASETUS.DTA, loaded once at start-up.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kiertola {

struct Configuration {
    int MapColour = 0;
    int PortNumber = 0;
    int ControlPulseMs = 0;
    int PulseStep = 0;
    int TimeDifference = 0;       // hours the PC clock is ahead of UTC
    double AntennaThreshold = 0;  // degrees
    bool RitBeep = false;
    double AzSupervisionTime = 0;  // hours for a full turn (stored in seconds)
    double ElSupervisionTime = 0;  // hours for 90 degrees (stored in seconds)
    bool AzLock = false;
    bool ElLock = false;
};

// Loads record 0 of ASETUS.DTA. A missing file is reported and ends the
// program; a file shorter than one record is a run-time read error.
Configuration LoadConfiguration(Platform& p);

// The threshold, time difference, port, pulse and colour lines, and the RIT tone line.
void ShowConfigurationSummary(Screen& s, const Configuration& c);

// The start-up's line (CP437) when the machine's local time is not UTC plus
// the configured time difference now; empty when it is. With the system's
// UTC behind the PC clock the program's UTC stays right and the line says
// what the PC clock then is; with the system's local time (--local-clock)
// the program's UTC is off, and the line says by how much.
std::string TimeDifferenceLine(int timeDifference, const SystemClockNote& system);
// That line at column 1 of the row, when there is one (light cyan, light
// red when the UTC is off); the text colour is yellow after it.
void ShowTimeDifferenceLine(Screen& s, int row, int timeDifference, const SystemClockNote& system);

}  // namespace kiertola
