// The card of --rotator: the card model with a Hamlib rotator behind its
// axes, its converter values and the rotator's degrees tied together by the
// station's calibration (SUUNTINA.DTA and SUUNTINE.DTA).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "antenna/calibration.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/hamlib_card.h"

namespace kiertola {

// The calibration's conversions as the card's scales: a converter value is
// sent as the degrees it stands for, and a reported position is read where
// the rotator stands on the converter's scale (an azimuth without the pull
// from the ends of the range that commands get).
RotatorScales CalibrationScales(const CalibrationTables& k);

// Reads the calibration of the working directory and opens the rotator
// behind the card; the fault names the file or the device that kept it.
Result<std::unique_ptr<HamlibCard>> OpenRotatorCard(const HamlibDevice& device, const Files& files,
                                                    std::function<int64_t()> now,
                                                    const HamlibTiming& timing = {});

}  // namespace kiertola
