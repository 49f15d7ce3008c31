/*
 * Plays a key script in place of a keyboard and counts the run's time in microseconds. Wait,
 * EndOfPass and a blocked Take move that time on through AdvanceTo, which also ends the run at its
 * time bound. Reads of the clock and of the keys call Catch first, which matters in real time
 * only. Tones are stamped with the same elapsed time, and Finish writes the outputs asked for.
 */
#include "platform/headless/headless.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/platform.h"
#include "platform/png.h"
#include "platform/screen.h"

namespace kiertola {

bool WriteScreenPng(const Screen& screen, const std::string& path) {
    std::vector<uint32_t> pixels;
    screen.Render(pixels, true);
    return WritePng(path, screen.RenderWidth(), screen.RenderHeight(), pixels);
}

HeadlessFrontEnd::HeadlessFrontEnd(Screen& screen, HeadlessSettings settings)
    : screen_(screen),
      settings_(std::move(settings)),
      systemStart_(settings_.systemMicros.value_or(SystemUtcMicros())),
      clock_({settings_.clockStart, settings_.clockStartUtc, settings_.localClock}, systemStart_) {
    slotMicros_ = 1e6 / settings_.passRate;
    const double runFor = settings_.runFor.value_or(settings_.maxPasses ? 1e12 : kDefaultHeadlessRunFor);
    // With only a pass bound the limit is 1e12 seconds; that would be 1e18 microseconds, cut here
    // to 9e15, which a double still holds exactly.
    runForMicros_ = static_cast<int64_t>(std::min(runFor * 1e6, 9e15));
    ScriptPlayer::Outputs outputs;
    outputs.screenshot = [this](const std::string& path) { Output(path, WriteScreenshot(path)); };
    outputs.dump = [this](const std::string& path) { Output(path, WriteDump(path)); };
    player_ = ScriptPlayer(settings_.script, std::move(outputs));
}

int64_t HeadlessFrontEnd::RealMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 realStart_)
        .count();
}

void HeadlessFrontEnd::Catch() {
    // Once the run has reached its bound, the clock stands there for what
    // reads it after the end.
    if (settings_.realTime && elapsed_ < runForMicros_) AdvanceTo(RealMicros());
}

int64_t HeadlessFrontEnd::ElapsedMicros() {
    Catch();
    return elapsed_;
}

void HeadlessFrontEnd::AdvanceTo(int64_t elapsedMicros) {
    if (settings_.realTime) {
        const int64_t bounded = std::min(elapsedMicros, runForMicros_);
        // The sleep stops at the run's bound even when a longer wait is asked for, and the real
        // clock is read again until the instant has come.
        for (int64_t real = RealMicros(); real < bounded; real = RealMicros())
            std::this_thread::sleep_for(std::chrono::microseconds(bounded - real));
        elapsedMicros = std::max(elapsedMicros, RealMicros());
    }
    if (elapsedMicros < elapsed_) return;
    if (elapsedMicros >= runForMicros_) {
        // Set before the run ends, and to the bound itself: with a bound of 10 s, a virtual wait
        // from 9 s to 12 s leaves the clock at 10 s.
        elapsed_ = runForMicros_;
        EndRun(kExitBoundReached, settings_.realTime ? "the run reached its time bound"
                                                     : "the run reached its virtual time bound");
    }
    elapsed_ = elapsedMicros;
}

LocalDateTime HeadlessFrontEnd::Now() {
    Catch();
    return clock_.After(elapsed_);
}

void HeadlessFrontEnd::SetTimeDifference(int hours) {
    clock_.SetTimeDifference(hours);
}

std::optional<SystemClockNote> HeadlessFrontEnd::SystemClock() {
    Catch();
    return clock_.System(systemStart_ + elapsed_);
}

void HeadlessFrontEnd::Wait(int milliseconds) {
    Catch();
    if (milliseconds > 0) AdvanceTo(elapsed_ + int64_t{milliseconds} * 1000);
}

void HeadlessFrontEnd::EndOfPass() {
    ++passes_;
    passClock_ += slotMicros_;
    // Real time more than a slot behind (a long wait, a slow pass): the
    // slots start afresh from now rather than racing through passes.
    if (settings_.realTime && static_cast<double>(RealMicros()) - passClock_ > slotMicros_)
        passClock_ = static_cast<double>(RealMicros());
    AdvanceTo(std::max(elapsed_, static_cast<int64_t>(std::llround(passClock_))));
    // A pass that waited past its slot moves the slot clock up: with slots of 50,000 microseconds,
    // a first pass that waited 120,000 ends there, and the next ends at 170,000 instead of at
    // once.
    if (passClock_ < static_cast<double>(elapsed_)) passClock_ = static_cast<double>(elapsed_);
    if (settings_.maxPasses && passes_ >= *settings_.maxPasses)
        EndRun(kExitBoundReached, "the run reached its pass bound");
}

bool HeadlessFrontEnd::Available() {
    Catch();
    // Peek also runs the script steps that are due, so merely asking for a key can write a
    // screenshot. The virtual clock stands still here, so asking again does not run out a wait.
    return player_.Peek(elapsed_, screen_).has_value();
}

KeyPress HeadlessFrontEnd::Take() {
    for (;;) {
        Catch();
        if (auto key = player_.Peek(elapsed_, screen_)) {
            player_.Take();
            NoteKeyTaken(screen_);
            return *key;
        }
        // Peek has just started the wait that holds the script, so its end is known and the clock
        // can go straight there.
        if (auto end = player_.WaitEnds()) {
            AdvanceTo(*end);
            continue;
        }
        // The program is blocked here and draws nothing, so an until that is not met now would
        // hold the script for good.
        if (const ScriptStep* held = player_.HeldBy())
            EndRun(kExitScriptUsedUp, "key script line " + std::to_string(held->line) +
                                          ": the program waits for a key and the screen does not show \"" +
                                          held->text + "\"");
        EndRun(kExitScriptUsedUp, "the key script is used up and the program waits for a key");
    }
}

void HeadlessFrontEnd::CloseTone() {
    if (!openTone_) return;
    openTone_->lengthMicros = elapsed_ - openTone_->startMicros;
    tones_.push_back(*openTone_);
    openTone_.reset();
}

void HeadlessFrontEnd::Tone(int hertz) {
    CloseTone();
    openTone_ = ToneRecord{hertz, elapsed_, 0};
}

void HeadlessFrontEnd::NoTone() {
    CloseTone();
}

void HeadlessFrontEnd::Beep() {
    // A beep gets its full length at once and neither moves the clock nor closes an open tone, so
    // it is logged ahead of a tone still sounding.
    tones_.push_back({kBeepHertz, elapsed_, int64_t{kBeepMilliseconds} * 1000});
}

std::string HeadlessFrontEnd::ToneLogText() const {
    std::string out;
    for (const auto& t : tones_) {
        char line[96];
        std::snprintf(line, sizeof line, "%.3f %d %.3f\n", static_cast<double>(t.startMicros) / 1000.0,
                      t.hertz, static_cast<double>(t.lengthMicros) / 1000.0);
        out += line;
    }
    return out;
}

bool HeadlessFrontEnd::WriteScreenshot(const std::string& path) const {
    return WriteScreenPng(screen_, path);
}

bool HeadlessFrontEnd::WriteDump(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << screen_.TextDump();
    out.close();
    return static_cast<bool>(out);
}

void HeadlessFrontEnd::Output(const std::string& path, bool written) {
    if (written) return;
    std::fprintf(stderr, "kiertola: cannot write %s\n", path.c_str());
    outputFailed_ = true;
}

bool HeadlessFrontEnd::Finish(int /*exitCode*/) {
    // Comes before the log is written, since a tone still sounding is not yet in tones_.
    CloseTone();
    if (!settings_.screenshot.empty()) Output(settings_.screenshot, WriteScreenshot(settings_.screenshot));
    if (!settings_.dump.empty()) Output(settings_.dump, WriteDump(settings_.dump));
    if (!settings_.toneLog.empty()) {
        std::ofstream out(settings_.toneLog, std::ios::binary);
        out << ToneLogText();
        out.close();
        Output(settings_.toneLog, static_cast<bool>(out));
    }
    return !outputFailed_;
}

}  // namespace kiertola
