#include "antenna/antenna_control.h"

namespace kiertola {

void DetectAntennas(AntennaControl& control, PortCard& /*card*/, Platform& p, const MessageRows& /*rows*/) {
    control.AntennaControlOn = false;
    p.screen.TextColor(14);
}

}  // namespace kiertola
