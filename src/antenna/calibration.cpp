#include "antenna/calibration.h"

#include <array>
#include <cmath>

#include "core/missing_file.h"

namespace kiertola {

namespace {

template <std::size_t Size, class Record, class Decode>
Record ReadRecord(Platform& p, const char* file, const char* program, Decode decode) {
    TypedFile f = p.files.OpenTyped(file, Size);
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
    if (k.Azimuth.AzPerDegree == 0 || !(k.Azimuth.AzHigh > k.Azimuth.AzLow))
        ReportMissingFile(p, kAzimuthCalibrationFile, kAzimuthProgram, ReportMode::LeaveGraphics);
    k.AzSpan = k.Azimuth.AzHigh - k.Azimuth.AzLow;
    k.Elevation = ReadRecord<kElevationCalibrationRecordSize, ElevationCalibration>(
        p, kElevationCalibrationFile, kElevationProgram, DecodeElevationCalibration);
    if (k.Elevation.ElPerDegree == 0)
        ReportMissingFile(p, kElevationCalibrationFile, kElevationProgram, ReportMode::LeaveGraphics);
    return k;
}

double NormalDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0.0;  // a tiny negative remainder
    return d;
}

double AzimuthToConverter(const CalibrationTables& k, double azimuthDeg) {
    const AzimuthCalibration& a = k.Azimuth;
    double c = a.AzPerDegree * NormalDegrees(azimuthDeg - a.AzAtLow) + a.AzLow;
    if (c > a.AzHigh) c -= k.AzSpan;
    if (c < a.AzLow) c += k.AzSpan;
    if (c >= a.AzHigh - a.AzMargin) c = a.AzHigh - 2 * a.AzMargin;
    if (c <= a.AzLow + a.AzMargin) c = a.AzLow + 2 * a.AzMargin;
    return c;
}

double ConverterToAzimuth(const CalibrationTables& k, double value) {
    double azimuth = (value - k.Azimuth.AzLow) / k.Azimuth.AzPerDegree + k.Azimuth.AzAtLow;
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
    return std::isfinite(span) && span > 360 ? span : 360;
}

double ElevationTravel(const CalibrationTables& k) {
    return k.Elevation.ElMax > 90 ? k.Elevation.ElMax : 90;
}

}  // namespace kiertola
