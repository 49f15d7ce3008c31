// The display check of --demo-screens: a text screen with every colour and
// some CP437 characters, then the graphics screen with text over it.
#pragma once

#include "platform/platform.h"

namespace kiertola {

void DemonstrationScreens(Platform& p);

}  // namespace kiertola
