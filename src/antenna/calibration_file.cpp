/*
 * Turns calibration records into structs and back; each pair of functions passes the same field
 * list to DecodeRecord and EncodeRecord, so reading and writing cannot differ in field order.
 */
#include "antenna/calibration_file.h"

namespace kiertola {

AzimuthCalibration DecodeAzimuthCalibration(std::span<const uint8_t> record) {
    return DecodeRecord<AzimuthCalibration>(record,
                                            [](auto& io, auto& r) { AzimuthCalibrationFields(io, r); });
}

// The size must match the field list: a 2-byte integer and six 6-byte reals make 38.
EncodedRecord EncodeAzimuthCalibration(const AzimuthCalibration& calibration) {
    return EncodeRecord(calibration, kAzimuthCalibrationRecordSize,
                        [](auto& io, auto& r) { AzimuthCalibrationFields(io, r); });
}

ElevationCalibration DecodeElevationCalibration(std::span<const uint8_t> record) {
    return DecodeRecord<ElevationCalibration>(record,
                                              [](auto& io, auto& r) { ElevationCalibrationFields(io, r); });
}

EncodedRecord EncodeElevationCalibration(const ElevationCalibration& calibration) {
    // Here four reals follow the integer: 2 + 4 * 6 = 26.
    return EncodeRecord(calibration, kElevationCalibrationRecordSize,
                        [](auto& io, auto& r) { ElevationCalibrationFields(io, r); });
}

}  // namespace kiertola
