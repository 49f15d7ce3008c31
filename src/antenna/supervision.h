// Rotator supervision: the start-up screen's supervision line.
#pragma once

#include "config/configuration.h"
#include "platform/screen.h"

namespace kiertola {

// Row 13 of the start-up screen, in light red; a negative supervision time writes nothing.
void ShowSupervisionLine(Screen& s, const Configuration& c);

}  // namespace kiertola
