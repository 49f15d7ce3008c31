/*
 * Gathers settings, script lines and files through chained calls, runs the program on a headless
 * platform and keeps what the run left. The script stays plain text until RunWith() parses it;
 * RunWith() then builds the screen, the front end, the card and the trace in that order, as each
 * refers to the ones before. These outlive the run, so the accessors that read them need a run
 * first. Set-up mistakes are mostly reported as test failures rather than thrown, and the chain
 * goes on. Finished screens can also be compared with reference files, colours included.
 */
#include "session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "antenna/rotator_card.h"
#include "data/tool.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace kiertola::testing {

namespace {
// Escapes quotes and backslashes so that the text stays one quoted argument of a script line: say
// "hi" becomes "say \"hi\"".
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}
// The headless front end with a PC clock that is set forward or back at
// given moments of the run; the virtual time of the run itself runs on. With
// a list to keep them in, it keeps the text screen at each wait.
class SteppedClockFront : public HeadlessFrontEnd {
public:
    SteppedClockFront(Screen& screen, HeadlessSettings settings, std::vector<Session::ClockStep> steps,
                      std::vector<std::string>* screensAtWaits = nullptr)
        : HeadlessFrontEnd(screen, std::move(settings)),
          screen_(screen),
          steps_(std::move(steps)),
          screensAtWaits_(screensAtWaits) {}
    // Adds up the steps already reached on top of the unstepped clock, afresh at each call, so the
    // steps may be given in any order. With +60 s at 10 s and -30 s at 20 s, the clock is 60 s
    // ahead at 15 s and 30 s ahead at 25 s.
    LocalDateTime Now() override {
        int64_t by = 0;
        for (const Session::ClockStep& step : steps_)
            if (ElapsedMicros() >= step.atMicros) by += step.byMicros;
        return FromMicros(ToMicros(HeadlessFrontEnd::Now()) + by);
    }
    void Wait(int milliseconds) override {
        // Taken before the wait itself, while the text the program is pausing on is still there.
        if (screensAtWaits_) screensAtWaits_->push_back(screen_.TextDump());
        HeadlessFrontEnd::Wait(milliseconds);
    }

private:
    const Screen& screen_;
    std::vector<Session::ClockStep> steps_;
    // Not owned: the session's own list, or null when no screens are to be kept.
    std::vector<std::string>* screensAtWaits_;
};

}  // namespace

// Writes three blocks, the text, the foregrounds and the backgrounds, so that a change of colour
// alone also shows as a difference. Cells are counted from 1.
std::string ScreenLayers(const Screen& screen) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = screen.TextDump() + "--- foreground\n";
    for (int r = 1; r <= kTextRows; ++r) {
        for (int c = 1; c <= kTextColumns; ++c) out += kHex[screen.Cell(c, r).fg & 15];
        out += '\n';
    }
    out += "--- background (+8 blinking)\n";
    for (int r = 1; r <= kTextRows; ++r) {
        for (int c = 1; c <= kTextColumns; ++c) {
            const TextCell& cell = screen.Cell(c, r);
            // The background takes the low three bits and blinking the fourth: colour 1 is written
            // as 1, or as 9 when it blinks.
            out += kHex[(cell.bg & 7) + (cell.blink ? 8 : 0)];
        }
        out += '\n';
    }
    return out;
}

::testing::AssertionResult Session::MatchesScreen(const std::string& name) const {
    const std::filesystem::path folder =
        std::filesystem::path(KIERTOLA_SOURCE_DIR) / "tests" / "data" / "screens";
    const std::filesystem::path reference = folder / (name + ".txt");
    const std::filesystem::path actualPath = folder / (name + "-ACTUAL.txt");
    const std::string actual = ScreenLayers(*screen_);
    std::ifstream in(reference, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // A reference that cannot be opened leaves the stream failed, so it counts as a mismatch even
    // before the texts are compared.
    if (in && expected.str() == actual) {
        // Clears away the file an earlier failure left, so that an ACTUAL file stands only for a
        // mismatch.
        std::filesystem::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    // Reached only on a mismatch, so an update run leaves matching references untouched and passes
    // for them.
    const char* update = std::getenv("KIERTOLA_UPDATE_SCREENS");
    if (update && std::string(update) == "1") {
        // A reference written is a reference nobody has looked at yet: the
        // run that writes it fails, so that its diff is read before the next.
        std::ofstream(reference, std::ios::binary) << actual;
        std::filesystem::remove(actualPath);
        return ::testing::AssertionFailure() << "wrote a new reference " << reference.string()
                                             << ": read its diff (git diff), then run the test again";
    }
    std::ofstream(actualPath, std::ios::binary) << actual;
    // The first row that differs, to read in the test's output.
    std::istringstream a(actual), e(expected.str());
    std::string al, el;
    // Counts through all three blocks, headings included, so a difference in colour alone gives a
    // line beyond the text rows.
    int line = 0;
    while (true) {
        const bool more = static_cast<bool>(std::getline(a, al));
        const bool moreExpected = static_cast<bool>(std::getline(e, el));
        ++line;
        if (!more && !moreExpected) break;
        if (al != el) break;
    }
    return ::testing::AssertionFailure() << "the screen differs from " << reference.string() << " at line "
                                         << line << "\n  expected: " << el << "\n  actual:   " << al
                                         << "\nthe whole screen is in " << actualPath.string();
}

std::size_t Cp437Length(const std::string& utf8) {
    // CP437 has one byte a character, so its size is the number of cells: "é" is two bytes in
    // UTF-8 but counts 1. A text that does not convert counts its UTF-8 bytes instead.
    return Utf8ToCp437(utf8).value_or(utf8).size();
}

Session::Session() {
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // sessions within one process apart.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("kiertola-session-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A directory left by an earlier process with the same id would otherwise lend its files to
    // this run.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // A fixed start, so that a run without a clock of its own does not depend on the day it is
    // made.
    settings_.clockStart = LocalDateTime{2024, 12, 2, 12, 0, 0, 0};
}

Session::~Session() {
    // With an error code the removal reports a failure instead of throwing, which a destructor
    // must not do.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

Session& Session::Clock(const std::string& localDateTime) {
    const auto t = ParseDateTime(localDateTime);
    EXPECT_TRUE(t.has_value()) << "bad session clock " << localDateTime;
    // A text that does not parse fails the test and leaves the earlier start in place.
    if (t) settings_.clockStart = *t;
    return *this;
}

Session& Session::ClockUtc(const std::string& utcDateTime) {
    const auto t = ParseDateTime(utcDateTime);
    EXPECT_TRUE(t.has_value()) << "bad session clock " << utcDateTime;
    // The constructor has already set a local start, which must go for the UTC one to stand alone.
    settings_.clockStart.reset();
    settings_.clockStartUtc = t;
    return *this;
}

Session& Session::SystemClock(int64_t utcMicros, bool localClock) {
    // Both fixed starts go, the constructor's included, leaving the system instant to set the
    // clock.
    settings_.clockStart.reset();
    settings_.clockStartUtc.reset();
    settings_.systemMicros = utcMicros;
    settings_.localClock = localClock;
    return *this;
}

Session& Session::Orbit(OrbitModel model) {
    orbitModel_ = model;
    return *this;
}

Session& Session::MaxElementAge(int days) {
    maxElementAgeDays_ = days;
    return *this;
}

Session& Session::WatchWaits() {
    watchWaits_ = true;
    return *this;
}

Session& Session::Parameters(std::vector<std::string> parameters) {
    parameters_ = std::move(parameters);
    return *this;
}

Session& Session::Script(const std::string& text) {
    scriptText_ += text;
    // Ends the line so that the next call begins its own: Key("F5") and then WaitMs(50) give "key
    // F5" and "wait 50" on separate lines.
    if (!text.empty() && text.back() != '\n') scriptText_ += "\n";
    return *this;
}

Session& Session::Key(const std::string& names) {
    return Script("key " + names);
}
Session& Session::Type(const std::string& utf8) {
    return Script("type " + Quote(utf8));
}
Session& Session::WaitMs(int64_t ms) {
    return Script("wait " + std::to_string(ms));
}
Session& Session::Until(const std::string& utf8) {
    return Script("until " + Quote(utf8));
}

Session& Session::MaxPasses(int64_t passes) {
    settings_.maxPasses = passes;
    return *this;
}
Session& Session::RunFor(double seconds) {
    settings_.runFor = seconds;
    return *this;
}
Session& Session::Adapter(const std::string& adapter) {
    adapter_ = adapter;
    return *this;
}
Session& Session::StepClock(double atVirtualSeconds, double seconds) {
    // Seconds become whole microseconds, rounded rather than cut off: 1.5 becomes 1500000.
    clockSteps_.push_back({std::llround(atVirtualSeconds * 1e6), std::llround(seconds * 1e6)});
    return *this;
}
Session& Session::PassRate(double rate) {
    settings_.passRate = rate;
    return *this;
}

Session& Session::WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
    EXPECT_TRUE(static_cast<bool>(out)) << "cannot write " << name;
    return *this;
}

Session& Session::WriteTextFile(const std::string& name, const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const auto& l : utf8Lines) {
        auto bytes = Utf8ToCp437(l);
        EXPECT_TRUE(bytes.has_value()) << "not CP437: " << l;
        // A line that does not convert fails the test but still goes in, empty, so that the lines
        // after it keep their places.
        lines.push_back(bytes.value_or(""));
    }
    return WriteFile(name, JoinTextLines(lines));
}

Session& Session::Setup(const std::string& toml) {
    // The set-up text is not written to this path here; the path only goes with it to the builder.
    const data::BuildResult result = data::BuildFromSetupText(toml, dir_ / "setup.toml");
    for (const auto& e : result.errors) ADD_FAILURE() << FormatFault(e);
    // Nothing is written when the build has errors, so the directory never gets files from a
    // faulty set-up.
    if (result.ok())
        if (const Result<void> written = data::WriteFileSet(dir_, result.files); !written)
            ADD_FAILURE() << FormatFault(written.fault());
    return *this;
}

Session& Session::SimCard(const std::vector<std::string>& commands) {
    // Makes the list even when there are no commands, as its presence is what asks RunWith() for
    // the card; a second call starts the list again.
    simCommands_.emplace();
    for (const std::string& text : commands) {
        auto parsed = ParseSimCommand(text, true);
        if (!parsed)
            ADD_FAILURE() << "sim command " << text << ": " << parsed.fault().message;
        else
            simCommands_->push_back(*parsed);
    }
    return *this;
}

Session& Session::Rotator(const HamlibDevice& device, const HamlibTiming& timing) {
    // Takes precedence over SimCard() when both were called, since RunWith() looks at the rotator
    // first.
    rotator_.emplace(device, timing);
    settings_.realTime = true;
    return *this;
}

int Session::Run() {
    // The outcome is stored by the body itself; when the program ends by an exception instead,
    // RunWith() fills it in.
    return RunWith([this](Platform& platform) { outcome_ = RunKiertola(platform, parameters_); });
}

int Session::RunWith(const std::function<void(Platform&)>& body) {
    auto parsed = ParseKeyScript(scriptText_);
    if (!parsed) {
        ADD_FAILURE() << "key script line " << parsed.fault().line << ": " << parsed.fault().message;
        return -1;
    }
    settings_.script = std::move(parsed).value();
    // Looks sim_ up at each command rather than now: the front end gets these settings before the
    // card exists. Without a simulated card the script's sim lines do nothing.
    settings_.script.sim = [this](const std::string& command) {
        if (sim_) sim_->Apply(command);
    };
    screen_ = std::make_unique<Screen>();
    screensAtWaits_.clear();
    if (clockSteps_.empty() && !watchWaits_) {
        front_ = std::make_unique<HeadlessFrontEnd>(*screen_, settings_);
    } else {
        front_ = std::make_unique<SteppedClockFront>(*screen_, settings_, clockSteps_,
                                                     watchWaits_ ? &screensAtWaits_ : nullptr);
    }
    screen_->SetBell(front_.get());
    // Cleared first, because the cards of an earlier run are about to be replaced and these
    // pointers do not own them.
    sim_ = nullptr;
    rotatorCard_ = nullptr;
    if (rotator_) {
        // The card's clock reads the front end's elapsed time, which is why front_ must already be
        // there.
        auto card = OpenRotatorCard(
            rotator_->first, Files(dir_), [this] { return front_->ElapsedMicros(); }, rotator_->second);
        if (!card) {
            ADD_FAILURE() << "the rotator: " << FormatFault(card.fault());
            return -1;
        }
        // The plain pointer is taken before the move; card_ then owns the card and keeps the
        // pointer valid after the run.
        rotatorCard_ = card->get();
        card_ = std::move(*card);
    } else if (simCommands_) {
        auto sim =
            std::make_unique<kiertola::SimCard>([this] { return front_->ElapsedMicros(); }, *simCommands_);
        sim_ = sim.get();
        card_ = std::move(sim);
    } else {
        // Even with no card there is a port object, so the trace below has something to wrap.
        card_ = std::make_unique<NonePort>();
    }
    // The program is given the trace rather than the card, so its port accesses pass through here
    // and can be read afterwards.
    trace_ = std::make_unique<TracePort>(*card_, [this] { return front_->ElapsedMicros(); });
    Files files(dir_);
    Platform platform{*screen_, *front_, files, *trace_};
    platform.adapter = adapter_;
    platform.maxElementAgeDays = maxElementAgeDays_;
    platform.rotator = rotatorCard_;
    platform.orbitModel = orbitModel_;
    // Reset so that a body which returns without setting an outcome does not report an earlier
    // run's.
    outcome_ = {};
    try {
        body(platform);
    } catch (const ProgramExit& e) {
        // Both kinds of ending become an ordinary outcome, so the test can look at the code and
        // text; other exceptions pass on to the caller.
        outcome_ = {e.code, {}, e.reason};
    } catch (const RuntimeError& e) {
        outcome_ = {e.number, RuntimeErrorText(e), {}};
    }
    front_->Finish(outcome_.exitCode);
    return outcome_.exitCode;
}

std::string Session::RowTrimmed(int row) const {
    std::string s = Row(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Session::TextAt(int column, int row, int length) const {
    std::string bytes;
    // Stops at the right edge: five cells asked for from the last column give one character.
    for (int c = column; c < column + length && c <= kTextColumns; ++c)
        bytes.push_back(static_cast<char>(screen_->Cell(c, row).ch));
    // Converted only once all cells are gathered, so that length counts cells and not UTF-8 bytes.
    return Cp437ToUtf8(bytes);
}

bool Session::FileExists(const std::string& name) const {
    return std::filesystem::exists(dir_ / name);
}

std::string Session::ReadFile(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; FileExists() tells it from an empty
    // file.
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kiertola::testing
