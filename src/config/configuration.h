// The station-independent settings of ASETUS.DTA, loaded once at start-up.
#pragma once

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

}  // namespace kiertola
