// The lines of the station's Hamlib devices on the tracking screen: a rotator
// or radio whose link is lost, and its return, each told once on the device
// row (core/message_rows.h) as it happens.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace kiertola {

struct DeviceLinesState {
    // Each device's link as the last pass saw it; none before the first look.
    std::optional<LinkState> RotatorSeen, RadioSeen;
    // The line last written and its colour, written again over a map
    // restored after the tracking tables; empty while none stands.
    std::string LineText;
    int LineColour = 0;
};

// The line of one device's change, CP437; empty when nothing changed. A link
// down at the first look is told as lost; one up there is not told.
std::string DeviceLineText(bool rotator, const std::string& where, const std::optional<LinkState>& seen,
                           const LinkState& now);

// Once per tracking pass: each device's change since the last pass written
// on the device row, the rotator's first.
void DeviceLinesStep(DeviceLinesState& d, Platform& p);

// After the tracking tables: the line that stood there, again.
void RewriteDeviceLine(const DeviceLinesState& d, Screen& s);

}  // namespace kiertola
