// SUUNTINA.DTA and SUUNTINE.DTA: the calibration records that tie azimuth and
// elevation in degrees to the 8-bit units of the antenna converters. The
// tracker reads record 0 of each; the fields it does not read are kept as
// members, so a record decoded and encoded again keeps them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kAzimuthCalibrationFile[] = "SUUNTINA.DTA";
inline constexpr std::size_t kAzimuthCalibrationRecordSize = 38;
inline constexpr char kElevationCalibrationFile[] = "SUUNTINE.DTA";
inline constexpr std::size_t kElevationCalibrationRecordSize = 26;

struct AzimuthCalibration {
    int16_t Unused0 = 0;     // offset 0, written by the calibration program, not read
    double AzLow = 0;        // converter value at the starting end of the rotator's range
    double AzHigh = 0;       // converter value at the far end of the range
    double AzPerDegree = 0;  // converter units per degree of azimuth
    double AzAtLow = 0;      // azimuth in degrees at which the rotator stands at AzLow
    double Unused26 = 0;     // offset 26, not read
    double AzMargin = 0;     // safety margin in converter units at both ends of the range
};

struct ElevationCalibration {
    int16_t Unused0 = 0;       // offset 0, not read
    double ElControlFrom = 0;  // elevation in degrees above which the antennas are steered
    double ElMax = 0;          // highest elevation in degrees ever commanded
    double ElZero = 0;         // converter value at 0 degrees elevation
    double ElPerDegree = 0;    // converter units per degree of elevation
};

template <class Io, class Rec>
void AzimuthCalibrationFields(Io& io, Rec& r) {
    io.I16(r.Unused0);
    io.F48(r.AzLow);
    io.F48(r.AzHigh);
    io.F48(r.AzPerDegree);
    io.F48(r.AzAtLow);
    io.F48(r.Unused26);
    io.F48(r.AzMargin);
}

template <class Io, class Rec>
void ElevationCalibrationFields(Io& io, Rec& r) {
    io.I16(r.Unused0);
    io.F48(r.ElControlFrom);
    io.F48(r.ElMax);
    io.F48(r.ElZero);
    io.F48(r.ElPerDegree);
}

AzimuthCalibration DecodeAzimuthCalibration(std::span<const uint8_t> record);
EncodedRecord EncodeAzimuthCalibration(const AzimuthCalibration& calibration);
ElevationCalibration DecodeElevationCalibration(std::span<const uint8_t> record);
EncodedRecord EncodeElevationCalibration(const ElevationCalibration& calibration);

}  // namespace kiertola
