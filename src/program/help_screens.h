// The three help screens of the "?" parameter.
#pragma once

#include "platform/platform.h"

namespace kiertola {

// Shows the three screens until the operator answers E to "Toisto k/e ? ".
void ShowHelpScreens(Platform& p);

}  // namespace kiertola
