// The window front end: the screen model in an SDL2 window at an integer
// scale, with the PC's blinking cursor in text mode; PC key codes from the
// keyboard, the speaker as a square wave, the system's clock. No SDL type or
// header leaves this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/frontend.h"
#include "platform/key_script.h"

namespace kiertola {

class Screen;

struct SdlSettings {
    int scale = 2;                            // window size 640 x 480 times this
    double passRate = 20.0;                   // passes per second that EndOfPass paces to
    std::optional<KeyScript> script;          // keys played before (and between) real ones
    std::string screenshot;                   // PNG written by Finish, empty: none
    std::optional<LocalDateTime> clockStart;  // the clock starts here and runs on; else the system's
    // Or it starts at this UTC (--clock-utc) and runs on; the system's clock
    // is its UTC plus the time difference, or with localClock its local time.
    std::optional<LocalDateTime> clockStartUtc;
    bool localClock = false;
};

class SdlFrontEnd : public FrontEnd {
public:
    // Opens the window (and audio, when there is any), or says why no display
    // can be opened.
    static Result<std::unique_ptr<SdlFrontEnd>> Open(Screen& screen, const SdlSettings& settings);
    ~SdlFrontEnd() override;
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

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
    void HoldScreen() override;

protected:
    bool Available() override;
    KeyPress Take() override;

private:
    void Pump();
    void SleepUntil(int64_t deadline);
    void WaitForKey();
    struct Impl;
    explicit SdlFrontEnd(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

Result<std::unique_ptr<FrontEnd>> MakeSdlFrontEnd(Screen& screen, const SdlSettings& settings);

}  // namespace kiertola
