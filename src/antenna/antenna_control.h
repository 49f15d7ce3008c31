// Automatic antenna control: the start-up detection of the two axes.
#pragma once

#include "antenna/port_card.h"
#include "core/message_rows.h"
#include "platform/platform.h"

namespace kiertola {

struct AntennaControl {
    bool AntennaControlOn = false;
};

// Detects whether both axes answer. Until the axis steps are built, this
// behaves as the operator's F2 does: no antenna control.
void DetectAntennas(AntennaControl& control, PortCard& card, Platform& p, const MessageRows& rows);

}  // namespace kiertola
