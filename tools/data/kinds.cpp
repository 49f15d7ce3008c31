#include "data/kinds.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/encodings.h"
#include "platform/cp437.h"

namespace kiertola::data {

const std::vector<FileKind>& AllKinds() {
    static const std::vector<FileKind> kinds = {
        {"ASETUS.DTA", 39, "configuration", BuildConfiguration, DumpConfiguration, CheckConfiguration},
        {"ZAD.DTA", 34, "station", BuildStations, DumpStations, CheckStations},
        {"LIIKENNE.DTA", 789, "transponder", BuildTransponder, DumpTransponder, CheckTransponder},
        {"PARIVAL.DTA", 30, "pair", BuildPairs, DumpPairs, CheckPairs},
        {"AALTOLUE.DTA", 41, "frequency", BuildFrequencies, DumpFrequencies, CheckFrequencies},
        {"SUUNTINA.DTA", 38, "azimuth_calibration", BuildAzimuthCalibration, DumpAzimuthCalibration,
         CheckAzimuthCalibration},
        {"SUUNTINE.DTA", 26, "elevation_calibration", BuildElevationCalibration, DumpElevationCalibration,
         CheckElevationCalibration},
        {"ARVOT.TXT", 0, "rit", BuildRitTable, DumpRitTable, CheckRitTable},
        {"TXTAAJ.TXT", 0, "transmitter", BuildTransmitter, DumpTransmitter, CheckTransmitter},
        {"LOCSATS.DTA", 22, "tables", BuildTables, DumpTables, CheckTables},
        {"RADAT.SAT", 78, "elements", BuildElements, DumpElements, CheckElements},
        {"KARPISTE.DTA", 8, "map", BuildMap, DumpMap, CheckMap},
    };
    return kinds;
}

std::string ExactNumber(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, ec == std::errc{} ? end : buf);
    // TOML needs a point or an exponent to read the number as a float.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string Float48Number(double value) {
    const Float48Encoding target = EncodeFloat48(value);
    if (!target) return ExactNumber(value);
    if (target.bytes == Float48Bytes{}) return "0.0";
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        double back = 0;
        std::from_chars(text, text + std::strlen(text), back);
        const Float48Encoding again = EncodeFloat48(back);
        if (again && again.bytes == target.bytes) return ExactNumber(back);
    }
    return ExactNumber(value);
}

std::string TomlString(std::string_view cp437) {
    const std::string utf8 = Cp437ToUtf8(cp437);
    std::string out = "\"";
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20 || b == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04X", b);
            out += esc;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

}  // namespace kiertola::data
