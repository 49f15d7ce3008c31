/*
 * Loads the azimuth and elevation calibration records and converts between degrees and converter
 * units with them. Two loading paths share the same usability checks: LoadCalibration reports a
 * bad record through the screen and ends the program, while ReadCalibration hands back a fault.
 * Both compute AzSpan once the azimuth record has passed, and the azimuth conversions use it as
 * the wrap distance. The conversions don't check their tables, so they depend on one of the
 * loaders having accepted them.
 */
#include "antenna/calibration.h"

#include <array>
#include <cmath>
#include <string>

#include "core/missing_file.h"

namespace kiertola {

namespace {

template <std::size_t Size, class Record, class Decode>
Record ReadRecord(Platform& p, const char* file, const char* program, Decode decode) {
    TypedFile f = p.files.OpenTyped(file, Size);
    // The read below relies on this report ending the program, as it needs an open file.
    if (!f.IsOpen()) ReportMissingFile(p, file, program, ReportMode::LeaveGraphics);
    std::array<uint8_t, Size> bytes{};
    if (f.Read(0, bytes) != ReadStatus::Ok) throw RuntimeError{kRuntimeReadPastEnd, "LoadCalibration"};
    return decode(bytes);
}

}  // namespace

CalibrationTables LoadCalibration(Platform& p) {
    p.screen.ClrScr();
    CalibrationTables k;
    constexpr char kAzimuthProgram[] = "SUUNTIN.COM/SUUNTA";
    constexpr char kElevationProgram[] = "SUUNTIN.COM/KORKEUS";
    k.Azimuth = ReadRecord<kAzimuthCalibrationRecordSize, AzimuthCalibration>(
        p, kAzimuthCalibrationFile, kAzimuthProgram, DecodeAzimuthCalibration);
    // Converter values could not be turned back into degrees, nor a range
    // that does not rise be kept: such a record is as good as none.
    if (!UsableAzimuthCalibration(k.Azimuth))
        ReportMissingFile(p, kAzimuthCalibrationFile, kAzimuthProgram, ReportMode::LeaveGraphics);
    k.AzSpan = k.Azimuth.AzHigh - k.Azimuth.AzLow;
    k.Elevation = ReadRecord<kElevationCalibrationRecordSize, ElevationCalibration>(
        p, kElevationCalibrationFile, kElevationProgram, DecodeElevationCalibration);
    if (!UsableElevationCalibration(k.Elevation))
        ReportMissingFile(p, kElevationCalibrationFile, kElevationProgram, ReportMode::LeaveGraphics);
    return k;
}

bool UsableAzimuthCalibration(const AzimuthCalibration& a) {
    // AzPerDegree is a divisor in ConverterToAzimuth, and a rising range keeps AzSpan positive for
    // the wraps in AzimuthToPosition.
    return a.AzPerDegree != 0 && a.AzHigh > a.AzLow;
}

bool UsableElevationCalibration(const ElevationCalibration& e) {
    return e.ElPerDegree != 0;
}

namespace {

template <std::size_t Size, class Record, class Decode>
Result<Record> ReadRecordOf(const Files& files, const char* file, Decode decode) {
    // Adds the file name to each fault, so callers can pass it on unchanged.
    const auto fault = [file](std::string message) {
        SourceFault f = Fault(std::move(message));
        f.file = file;
        return f;
    };
    TypedFile f = files.OpenTyped(file, Size);
    if (!f.IsOpen()) return fault("the file is missing");
    std::array<uint8_t, Size> bytes{};
    if (f.Read(0, bytes) != ReadStatus::Ok)
        return fault("the file is shorter than one record (" + std::to_string(Size) + " bytes)");
    return decode(bytes);
}

}  // namespace

// Stops at the first fault: the elevation file is not opened until the azimuth record has passed.
Result<CalibrationTables> ReadCalibration(const Files& files) {
    CalibrationTables k;
    auto azimuth = ReadRecordOf<kAzimuthCalibrationRecordSize, AzimuthCalibration>(
        files, kAzimuthCalibrationFile, DecodeAzimuthCalibration);
    if (!azimuth) return azimuth.fault();
    if (!UsableAzimuthCalibration(*azimuth)) {
        SourceFault f =
            Fault("cannot be used: its units per degree are 0 or its high end is not above its low end");
        f.file = kAzimuthCalibrationFile;
        f.record = 0;
        return f;
    }
    auto elevation = ReadRecordOf<kElevationCalibrationRecordSize, ElevationCalibration>(
        files, kElevationCalibrationFile, DecodeElevationCalibration);
    if (!elevation) return elevation.fault();
    if (!UsableElevationCalibration(*elevation)) {
        SourceFault f = Fault("cannot be used: its units per degree are 0");
        f.file = kElevationCalibrationFile;
        f.record = 0;
        return f;
    }
    k.Azimuth = *azimuth;
    k.AzSpan = k.Azimuth.AzHigh - k.Azimuth.AzLow;
    k.Elevation = *elevation;
    return k;
}

double NormalDegrees(double degrees) {
    // fmod keeps the sign of its input: -370 gives -10, which the next step lifts to 350.
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0.0;  // a tiny negative remainder
    return d;
}

// Counts degrees from AzAtLow, scales them, and wraps once by AzSpan if the result leaves the
// range. AzPerDegree may be negative: with a range of 20 to 200, -0.5 units per degree and AzAtLow
// 180, azimuth 190 gives 15, which wraps to 195.
double AzimuthToPosition(const CalibrationTables& k, double azimuthDeg) {
    const AzimuthCalibration& a = k.Azimuth;
    double c = a.AzPerDegree * NormalDegrees(azimuthDeg - a.AzAtLow) + a.AzLow;
    if (c > a.AzHigh) c -= k.AzSpan;
    if (c < a.AzLow) c += k.AzSpan;
    return c;
}

double AzimuthToConverter(const CalibrationTables& k, double azimuthDeg) {
    const AzimuthCalibration& a = k.Azimuth;
    double c = AzimuthToPosition(k, azimuthDeg);
    // Only values inside the margin move, and they move to twice the margin: with AzHigh 200 and
    // AzMargin 3, 197 becomes 194 but 196 stays.
    if (c >= a.AzHigh - a.AzMargin) c = a.AzHigh - 2 * a.AzMargin;
    if (c <= a.AzLow + a.AzMargin) c = a.AzLow + 2 * a.AzMargin;
    return c;
}

double ConverterToAzimuth(const CalibrationTables& k, double value) {
    double azimuth = (value - k.Azimuth.AzLow) / k.Azimuth.AzPerDegree + k.Azimuth.AzAtLow;
    // A range may start at any azimuth: AzLow 20, 0.5 units per degree and AzAtLow 180 turn value
    // 150 into 440, then 80.
    if (azimuth > 360) azimuth -= 360;
    return azimuth;
}

double ElevationToConverter(const CalibrationTables& k, double elevationDeg) {
    return k.Elevation.ElPerDegree * elevationDeg + k.Elevation.ElZero;
}

double ConverterToElevation(const CalibrationTables& k, double value) {
    return (value - k.Elevation.ElZero) / k.Elevation.ElPerDegree;
}

double AzimuthTravel(const CalibrationTables& k) {
    const double span = k.AzSpan / std::fabs(k.Azimuth.AzPerDegree);
    // Tables never loaded give 0 / 0 here, which is not finite, so the result falls back to 360. A
    // span of 240 units at 0.5 per degree gives 480.
    return std::isfinite(span) && span > 360 ? span : 360;
}

double ElevationTravel(const CalibrationTables& k) {
    return k.Elevation.ElMax > 90 ? k.Elevation.ElMax : 90;
}

}  // namespace kiertola
