// The headless front end: no window; keys from a script, a virtual clock that
// moves only when the program waits or ends a pass, a log of tones, and the
// screen written out as PNG and UTF-8 text. A run never hangs: it ends when the
// program waits for a key the script cannot give, or at its bounds.
//
// With realTime the clock is the real one instead (a rotator or radio behind
// the program moves in real time): the same start, waits and passes paced as
// in the window, and the key script's waits and bounds in real seconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/key_script.h"

namespace kiertola {

class Screen;

struct HeadlessSettings {
    // The PC clock's start: a local date and time (--clock), a UTC one
    // (--clock-utc), or the system's clock at start: its UTC plus the time
    // difference, or with localClock its local time (ClockChoice).
    std::optional<LocalDateTime> clockStart;
    std::optional<LocalDateTime> clockStartUtc;
    bool localClock = false;
    // The system's clock at start, microseconds since 1970 UTC; default: the
    // real one (a test gives an instant of the season it needs).
    std::optional<int64_t> systemMicros;
    double passRate = 20.0;
    KeyScript script;
    std::string screenshot;  // at the end
    std::string dump;        // at the end
    std::string toneLog;     // at the end
    std::optional<int64_t> maxPasses;
    std::optional<double> runFor;  // virtual seconds; without any bound a run ends after a virtual day
    bool realTime = false;         // the real clock, from clockStart when one is given
};

struct ToneRecord {
    int hertz = 0;
    int64_t startMicros = 0;   // virtual time since the start of the run
    int64_t lengthMicros = 0;  // up to the NoTone or the next Tone
    bool operator==(const ToneRecord&) const = default;
};

inline constexpr double kDefaultHeadlessRunFor = 86400.0;

class HeadlessFrontEnd : public FrontEnd {
public:
    HeadlessFrontEnd(Screen& screen, HeadlessSettings settings);

    void Tone(int hertz) override;
    void NoTone() override;
    void Beep() override;
    LocalDateTime Now() override;
    void Wait(int milliseconds) override;
    void SetTimeDifference(int hours) override;
    std::optional<SystemClockNote> SystemClock() override;
    void EndOfPass() override;
    int64_t ElapsedMicros() override;
    bool Finish(int exitCode) override;

    const std::vector<ToneRecord>& Tones() const { return tones_; }
    int64_t Passes() const { return passes_; }
    std::string ToneLogText() const;  // "START_MS HERTZ LENGTH_MS" lines
    bool WriteScreenshot(const std::string& path) const;
    bool WriteDump(const std::string& path) const;

protected:
    bool Available() override;
    KeyPress Take() override;

private:
    // The clock moved on to the instant (virtual), or the real clock awaited
    // until it (real time); a bound reached there ends the run.
    void AdvanceTo(int64_t elapsedMicros);
    // Real time: the clock brought up to the real instant.
    void Catch();
    int64_t RealMicros() const;
    void CloseTone();
    // Writes one output; a failure is told on standard error and remembered.
    void Output(const std::string& path, bool written);

    Screen& screen_;
    HeadlessSettings settings_;
    ScriptPlayer player_;
    int64_t systemStart_ = 0;  // the system's clock at start
    PcClock clock_;
    int64_t elapsed_ = 0;
    int64_t passes_ = 0;
    double slotMicros_ = 50000.0;
    double passClock_ = 0.0;
    int64_t runForMicros_ = 0;
    std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
    std::optional<ToneRecord> openTone_;
    std::vector<ToneRecord> tones_;
    bool outputFailed_ = false;
};

// Renders the screen as the monitor shows it (blinking text visible) to a PNG.
bool WriteScreenPng(const Screen& screen, const std::string& path);

}  // namespace kiertola
