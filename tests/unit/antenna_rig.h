// A station's antenna side for the antenna tests: the simulated card behind a
// port trace, the headless front end's virtual clock and key script, a
// working directory for the calibration files, the map the antenna draws on,
// and the antenna and supervision states.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "antenna/antenna_control.h"
#include "antenna/calibration.h"
#include "antenna/supervision.h"
#include "platform/headless/headless.h"
#include "platform/key_script.h"
#include "platform/sim_card.h"
#include "program/antenna_map.h"

namespace kiertola::testing {

// The worked example of the calibration: azimuth 10..250 at 0.6 units a
// degree from 180 degrees, margin 3; elevation 2 units a degree from 20,
// steered from 5 degrees up to 80.
inline AzimuthCalibration ExampleAzimuth() {
    AzimuthCalibration a;
    a.AzLow = 10;
    a.AzHigh = 250;
    a.AzPerDegree = 0.6;
    a.AzAtLow = 180;
    a.AzMargin = 3;
    return a;
}
inline ElevationCalibration ExampleElevation() {
    ElevationCalibration e;
    e.ElControlFrom = 5;
    e.ElMax = 80;
    e.ElZero = 20;
    e.ElPerDegree = 2;
    return e;
}
inline CalibrationTables ExampleCalibration() {
    return {ExampleAzimuth(), ExampleElevation(), 240};
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int count = 0;
        path = std::filesystem::temp_directory_path() /
               ("kiertola-antenna-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteCalibration(const AzimuthCalibration& az, const ElevationCalibration& el) const {
        Write(kAzimuthCalibrationFile, *EncodeAzimuthCalibration(az));
        Write(kElevationCalibrationFile, *EncodeElevationCalibration(el));
    }
};

inline LocalDateTime Noon() {
    return {2026, 11, 25, 12, 0, 0, 0};
}

struct AntennaRig {
    TempDir dir;
    Screen screen;
    HeadlessFrontEnd front;
    SimCard sim;
    TracePort trace;
    Files files;
    Platform p;
    PortCard card;
    Configuration config;
    AntennaState a;
    SupervisionState sup;
    MapState map;
    OverlayState overlay;
    StationGeometry station;
    OverlayAntennaMap m{overlay, map, screen, station, "k"};

    // script: key-script lines, whose "sim" lines go to the card.
    explicit AntennaRig(const std::string& script = {}, const std::vector<std::string>& simCommands = {},
                        LocalDateTime start = Noon())
        : front(screen, Settings(script, start)),
          sim([this] { return front.ElapsedMicros(); }, Commands(simCommands)),
          trace(sim, [this] { return front.ElapsedMicros(); }),
          files(dir.path),
          p{screen, front, files, trace} {
        screen.EnterGraphics();
        card.PortBase = 0x378;
        config.AntennaThreshold = 2;
        config.TimeDifference = 2;
        config.AzSupervisionTime = 90 / 3600.0;
        config.ElSupervisionTime = 60 / 3600.0;
        // As after the first cycle, which finds both axes automatic.
        a.AntennaControlOn = true;
        a.StartupDetection = false;
        a.AutoAz = a.AutoEl = true;
        a.Calibration = ExampleCalibration();
        a.ControlElevation = a.Calibration.Elevation.ElControlFrom;
    }

    HeadlessSettings Settings(const std::string& script, LocalDateTime start) {
        HeadlessSettings s;
        s.clockStart = start;
        auto parsed = ParseKeyScript(script);
        EXPECT_TRUE(parsed.ok()) << parsed.fault().message;
        if (parsed) {
            s.script = *parsed;
            s.script.sim = [this](const std::string& command) { sim.Apply(command); };
        }
        return s;
    }
    static std::vector<SimCommand> Commands(const std::vector<std::string>& texts) {
        std::vector<SimCommand> out;
        for (const auto& t : texts) out.push_back(ParseSimCommand(t, true).value());
        return out;
    }

    // One pass of the tracking loop as far as the antennas go: the control,
    // the supervision after the clock reading, the end of the pass. A key
    // poll lets the script's timed sim lines act.
    void Pass(double azimuth, double elevation) {
        p.keyboard().KeyPressed();
        AntennaCycle(a, sup, card, p, config, m, azimuth, elevation);
        SuperviseAntennas(sup, config, p);
        p.EndOfPass();
    }
    // Passes at the same direction for a number of virtual seconds.
    void Hold(double azimuth, double elevation, double seconds) {
        const int64_t end = front.ElapsedMicros() + static_cast<int64_t>(seconds * 1e6);
        while (front.ElapsedMicros() < end) Pass(azimuth, elevation);
    }

    // Passes until done() holds, for at most maxSeconds; whether it came to hold.
    template <class Done>
    bool PassUntil(double azimuth, double elevation, Done done, double maxSeconds) {
        const int64_t end = front.ElapsedMicros() + static_cast<int64_t>(maxSeconds * 1e6);
        while (!done()) {
            if (front.ElapsedMicros() >= end) return false;
            Pass(azimuth, elevation);
        }
        return true;
    }

    std::string Text(int column, int row, int length) const {
        const std::string line = screen.RowText(row);
        // RowText is UTF-8: count characters, not bytes.
        std::size_t start = 0, chars = 0;
        while (start < line.size() && chars < static_cast<std::size_t>(column - 1)) {
            start += Utf8Length(line[start]);
            ++chars;
        }
        std::size_t end = start;
        for (int n = 0; n < length && end < line.size(); ++n) end += Utf8Length(line[end]);
        return line.substr(start, end - start);
    }
    static std::size_t Utf8Length(char lead) {
        const auto b = static_cast<unsigned char>(lead);
        return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    }

    double Position(int axis) { return sim.Axis(axis).position; }
    // The tones that began at or after a virtual instant.
    std::vector<int> TonesSince(int64_t micros) const {
        std::vector<int> out;
        for (const ToneRecord& t : front.Tones())
            if (t.startMicros >= micros) out.push_back(t.hertz);
        return out;
    }
};

}  // namespace kiertola::testing
