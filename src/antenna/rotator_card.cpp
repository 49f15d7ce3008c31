/*
 * Ties a Hamlib rotator to the converter scale the tracker works in: the calibration is read
 * first, turned into four conversion functions, and handed with the device to HamlibCard::Open.
 */
#include "antenna/rotator_card.h"

namespace kiertola {

RotatorScales CalibrationScales(const CalibrationTables& k) {
    RotatorScales scales;
    // Each lambda holds its own copy of the tables, so the scales stay usable after the caller's
    // calibration, a local in OpenRotatorCard, is gone.
    scales.azimuth.toDegrees = [k](double value) { return ConverterToAzimuth(k, value); };
    scales.azimuth.toConverter = [k](double degrees) { return AzimuthToPosition(k, degrees); };
    scales.elevation.toDegrees = [k](double value) { return ConverterToElevation(k, value); };
    scales.elevation.toConverter = [k](double degrees) { return ElevationToConverter(k, degrees); };
    return scales;
}

Result<std::unique_ptr<HamlibCard>> OpenRotatorCard(const HamlibDevice& device, const Files& files,
                                                    std::function<int64_t()> now,
                                                    const HamlibTiming& timing) {
    // Read before the device is touched, so a calibration fault returns with no rotator opened.
    const Result<CalibrationTables> calibration = ReadCalibration(files);
    if (!calibration) {
        SourceFault fault = calibration.fault();
        fault.message += " (the rotator is steered through the station's calibration)";
        return fault;
    }
    return HamlibCard::Open(device, CalibrationScales(*calibration), std::move(now), timing);
}

}  // namespace kiertola
