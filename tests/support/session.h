// Session: runs the whole program through the headless front end in a
// temporary working directory, then lets a test look at what it left: the text
// grid, the pixels, the tones, the port trace and the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hamlib_card.h"
#include "platform/headless/headless.h"
#include "platform/key_script.h"
#include "platform/port_io.h"
#include "platform/screen.h"
#include "platform/sim_card.h"
#include "program/program.h"

namespace kiertola::testing {

// Characters a UTF-8 text takes on the screen.
std::size_t Cp437Length(const std::string& utf8);

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- set-up ----------------------------------------------------------------
    const std::filesystem::path& Dir() const { return dir_; }
    Session& Clock(const std::string& localDateTime);  // "YYYY-MM-DD HH:MM:SS"
    // The PC clock started at a UTC date and time, as --clock-utc starts it.
    Session& ClockUtc(const std::string& utcDateTime);
    // The PC clock made from a system clock that stands at this instant
    // (microseconds since 1970 UTC) at the start, read in the process's time
    // zone: its UTC plus the time difference, or with localClock its local
    // time, as the real clock without --clock is.
    Session& SystemClock(int64_t utcMicros, bool localClock = false);
    // --max-element-age
    Session& MaxElementAge(int days);
    // --orbit
    Session& Orbit(OrbitModel model);
    // Keeps the text screen as it stands at each wait of the program, for
    // lines it shows for a while and then clears.
    Session& WatchWaits();
    Session& Parameters(std::vector<std::string> parameters);
    Session& Script(const std::string& keyScriptText);  // key-script lines, appended
    Session& Key(const std::string& names);             // "F5", "Enter", "k", several with spaces
    Session& Type(const std::string& utf8);
    Session& WaitMs(int64_t milliseconds);
    Session& Until(const std::string& utf8);
    Session& MaxPasses(int64_t passes);
    Session& RunFor(double virtualSeconds);
    Session& PassRate(double passesPerSecond);
    Session& Adapter(const std::string& adapter);  // the display adapter the platform reports
    // The PC clock set forward (or back, when negative) by `seconds` once
    // `atVirtualSeconds` of the run have passed, as a user or a time
    // synchronisation sets it; several steps add up.
    Session& StepClock(double atVirtualSeconds, double seconds);
    struct ClockStep {
        int64_t atMicros = 0, byMicros = 0;
    };
    Session& WriteFile(const std::string& name, const std::string& bytes);
    Session& WriteTextFile(const std::string& name,
                           const std::vector<std::string>& utf8Lines);  // CP437, CR LF
    // Builds data files from a station set-up (the TOML of kiertola-data) into
    // the directory; source files it names are relative to the directory.
    Session& Setup(const std::string& toml);
    // The simulated interface card (--port sim) on the port instead of no card,
    // with the sim commands of the command line ("az stall @30"); the key
    // script's sim lines go to it.
    Session& SimCard(const std::vector<std::string>& commands = {});
    // A Hamlib rotator behind the card model (--rotator), opened when the run
    // starts from the calibration files of the directory, with the timing
    // given (the program's own by default); the run follows the real clock.
    Session& Rotator(const HamlibDevice& device, const HamlibTiming& timing = {});

    // --- the run ---------------------------------------------------------------
    int Run();  // the exit code
    // Runs a part of the program instead of the whole, on the same platform;
    // ProgramExit and RuntimeError end it as they end the program.
    int RunWith(const std::function<void(Platform&)>& body);
    const RunOutcome& Outcome() const { return outcome_; }

    // --- what the run left -------------------------------------------------------
    const Screen& screen() const { return *screen_; }
    std::string Row(int row) const { return screen_->RowText(row); }  // UTF-8, 80 columns
    std::string RowTrimmed(int row) const;
    std::string Dump() const { return screen_->TextDump(); }
    // The UTF-8 text of `length` cells from column, row.
    std::string TextAt(int column, int row, int length) const;
    const TextCell& Cell(int column, int row) const { return screen_->Cell(column, row); }
    const std::vector<ToneRecord>& Tones() const { return front_->Tones(); }
    // With WatchWaits(): the text dump at each wait, in order.
    const std::vector<std::string>& ScreensAtWaits() const { return screensAtWaits_; }
    const std::vector<PortAccess>& PortTrace() const { return trace_->Accesses(); }
    int64_t Passes() const { return front_->Passes(); }
    int64_t ElapsedMicros() const { return front_->ElapsedMicros(); }  // virtual time of the run
    bool FileExists(const std::string& name) const;
    std::string ReadFile(const std::string& name) const;
    // The simulated card during and after the run, or null without SimCard().
    kiertola::SimCard* Sim() const { return sim_; }
    // The card with the rotator behind it during and after the run, or null without Rotator().
    HamlibCard* RotatorCard() const { return rotatorCard_; }
    bool Screenshot(const std::string& path) const { return WriteScreenPng(*screen_, path); }
    // The whole screen against tests/data/screens/NAME.txt: the text rows, then
    // the foreground colours and the backgrounds as one hex digit a cell (a
    // blinking cell's background + 8). On a mismatch the actual screen is
    // written beside it as NAME-ACTUAL.txt; KIERTOLA_UPDATE_SCREENS=1 writes
    // the reference itself and fails, so that a new reference is never taken
    // unseen (tests/data/screens/README.md).
    ::testing::AssertionResult MatchesScreen(const std::string& name) const;

private:
    std::filesystem::path dir_;
    HeadlessSettings settings_;
    std::string scriptText_;
    std::vector<std::string> parameters_;
    std::string adapter_ = "VGA";
    int maxElementAgeDays_ = kDefaultMaxElementAgeDays;
    std::optional<OrbitModel> orbitModel_;
    bool watchWaits_ = false;
    std::vector<std::string> screensAtWaits_;
    std::vector<ClockStep> clockSteps_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<HeadlessFrontEnd> front_;
    std::optional<std::vector<SimCommand>> simCommands_;  // with SimCard()
    std::unique_ptr<PortIo> card_;
    kiertola::SimCard* sim_ = nullptr;
    std::optional<std::pair<HamlibDevice, HamlibTiming>> rotator_;  // with Rotator()
    HamlibCard* rotatorCard_ = nullptr;
    std::unique_ptr<TracePort> trace_;
    RunOutcome outcome_;
};

}  // namespace kiertola::testing
