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

Calibration LoadCalibration(Platform& p) {
    p.screen.ClrScr();
    Calibration k;
    constexpr char kAzimuthProgram[] = "SUUNTIN.COM/SUUNTA";
    constexpr char kElevationProgram[] = "SUUNTIN.COM/KORKEUS";
    k.azimuth = ReadRecord<kAzimuthCalibrationRecordSize, AzimuthCalibration>(
        p, kAzimuthCalibrationFile, kAzimuthProgram, DecodeAzimuthCalibration);
    // Converter values could not be turned back into degrees, nor a range
    // that does not rise be kept: such a record is as good as none.
    if (k.azimuth.AzPerDegree == 0 || !(k.azimuth.AzHigh > k.azimuth.AzLow))
        ReportMissingFile(p, kAzimuthCalibrationFile, kAzimuthProgram, ReportMode::LeaveGraphics);
    k.AzSpan = k.azimuth.AzHigh - k.azimuth.AzLow;
    k.elevation = ReadRecord<kElevationCalibrationRecordSize, ElevationCalibration>(
        p, kElevationCalibrationFile, kElevationProgram, DecodeElevationCalibration);
    if (k.elevation.ElPerDegree == 0)
        ReportMissingFile(p, kElevationCalibrationFile, kElevationProgram, ReportMode::LeaveGraphics);
    return k;
}

double NormalDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0.0;  // a tiny negative remainder
    return d;
}

double AzimuthToConverter(const Calibration& k, double azimuthDeg) {
    const AzimuthCalibration& a = k.azimuth;
    double c = a.AzPerDegree * NormalDegrees(azimuthDeg - a.AzAtLow) + a.AzLow;
    if (c > a.AzHigh) c -= k.AzSpan;
    if (c < a.AzLow) c += k.AzSpan;
    if (c >= a.AzHigh - a.AzMargin) c = a.AzHigh - 2 * a.AzMargin;
    if (c <= a.AzLow + a.AzMargin) c = a.AzLow + 2 * a.AzMargin;
    return c;
}

double ConverterToAzimuth(const Calibration& k, double value) {
    double azimuth = (value - k.azimuth.AzLow) / k.azimuth.AzPerDegree + k.azimuth.AzAtLow;
    if (azimuth > 360) azimuth -= 360;
    return azimuth;
}

double ElevationToConverter(const Calibration& k, double elevationDeg) {
    return k.elevation.ElPerDegree * elevationDeg + k.elevation.ElZero;
}

double ConverterToElevation(const Calibration& k, double value) {
    return (value - k.elevation.ElZero) / k.elevation.ElPerDegree;
}

double AzimuthTravel(const Calibration& k) {
    const double span = k.AzSpan / std::fabs(k.azimuth.AzPerDegree);
    return std::isfinite(span) && span > 360 ? span : 360;
}

double ElevationTravel(const Calibration& k) {
    return k.elevation.ElMax > 90 ? k.elevation.ElMax : 90;
}

}  // namespace kiertola
