// The antenna calibration: record 0 of SUUNTINA.DTA and SUUNTINE.DTA, read
// once at start-up when antenna control is in use, and the four conversions
// between degrees and the 8-bit units of the axis converters.
#pragma once

#include <cmath>

#include "antenna/calibration_file.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace kiertola {

struct CalibrationTables {
    AzimuthCalibration Azimuth;
    ElevationCalibration Elevation;
    double AzSpan = 0;  // AzHigh - AzLow
};

// Clears the text screen and reads both records. A file that is missing, or
// whose record cannot be used for the conversions (AzPerDegree or
// ElPerDegree 0, AzHigh not above AzLow), is reported as missing or faulty
// and ends the program; a file shorter than one record is a run-time read error.
CalibrationTables LoadCalibration(Platform& p);

// Whether a record can be used for the conversions: units per degree not 0
// and, for the azimuth, a range that rises (AzHigh above AzLow).
bool UsableAzimuthCalibration(const AzimuthCalibration& a);
bool UsableElevationCalibration(const ElevationCalibration& e);

// Both records from the working directory, for a program that needs them
// before it runs (a rotator behind the card): the same checks as
// LoadCalibration, but a file that is missing, short or unusable is a fault
// that names it.
Result<CalibrationTables> ReadCalibration(const Files& files);

// Degrees brought into 0..360 (any finite number of them, in one step).
double NormalDegrees(double degrees);

// The converter value for an azimuth (any finite number of degrees), pulled
// inward to twice the margin from each end of the range; the caller rounds it.
double AzimuthToConverter(const CalibrationTables& k, double azimuthDeg);
// Where in converter units a rotator stands at the azimuth: the same value
// without the pull from the ends, so that a rotator at an end of its range
// reads as standing there.
double AzimuthToPosition(const CalibrationTables& k, double azimuthDeg);
double ConverterToAzimuth(const CalibrationTables& k, double value);
// A command from one azimuth converter value to the next that jumps by more
// than half the range: the rotator turns the long way round, through the
// range's end.
inline bool LongWayRound(const CalibrationTables& k, double fromValue, double toValue) {
    return std::fabs(toValue - fromValue) > k.AzSpan / 2;
}
// For an elevation the caller has limited to 0..ElMax.
double ElevationToConverter(const CalibrationTables& k, double elevationDeg);
double ConverterToElevation(const CalibrationTables& k, double value);

// The degrees an axis turns from one end of its range to the other: the
// azimuth's span in degrees, the elevation's 0..ElMax, never less than the
// 360 and 90 degrees the supervision times are given for. A command to a
// rotator that may stand anywhere in its range gets the time of this travel.
double AzimuthTravel(const CalibrationTables& k);
double ElevationTravel(const CalibrationTables& k);

}  // namespace kiertola
