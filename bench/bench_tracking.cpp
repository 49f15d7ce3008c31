// The tracking loop on the demo station through the headless front end: one
// whole pass, and a virtual day of single-satellite tracking at the default
// pass rate; by the built-in model and, in the ...Sgp4 benchmarks, by SGP4.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/tool.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/port_io.h"
#include "platform/screen.h"
#include "program/startup.h"
#include "program/tracking.h"

namespace kiertola {
namespace {

// The demo's data files in a folder of their own.
std::filesystem::path DemoDirectory() {
    // The lambda runs once, at the first call, so every Run shares one folder. The process number
    // in its name keeps benchmark processes running side by side apart.
    static const std::filesystem::path dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("kiertola-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        const data::BuildResult demo =
            data::BuildFromSetupFile(std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
        // No benchmark here can run without the station's files, so a failed build or write ends
        // the process.
        if (!demo.ok() || !data::WriteFileSet(d, demo.files).ok()) std::abort();
        return d;
    }();
    return dir;
}

// The answers to the start dialogue, in the order of its questions: F2 goes on without antenna
// control, "e" declines alternating between satellites, and the last 1 picks the satellite to
// follow.
constexpr const char* kStartScript = R"(until "Valinta ? "
type 1
key Enter
until "Jatkan k/e ?"
key k
until "Ohjelman testaus k/e ? "
key e
until "PC-ohjaus"
key Space
until "Ei antennien ohjausta <F2>"
key F2
until "vuorottelu seurannassa k/e ? "
key e
until "Valitaan satelliitti"
type 1
key Enter
)";

// The platform is put together from the members above it, so it is declared last and destroyed
// first.
struct Run {
    Screen screen;
    std::unique_ptr<HeadlessFrontEnd> front;
    NonePort port;
    Files files{DemoDirectory()};
    std::unique_ptr<Platform> platform;

    // sgp4: the satellite followed by SGP4 (--orbit sgp4).
    explicit Run(double runFor, bool sgp4 = false) {
        HeadlessSettings settings;
        // A fixed start time gives every run the same sky, so timings can be compared.
        settings.clockStart = LocalDateTime{2026, 11, 25, 16, 0, 0, 0};
        settings.script = ParseKeyScript(kStartScript).value();
        settings.runFor = runFor;
        front = std::make_unique<HeadlessFrontEnd>(screen, settings);
        screen.SetBell(front.get());
        platform = std::make_unique<Platform>(Platform{screen, *front, files, port});
        if (sgp4) platform->orbitModel = OrbitModel::Sgp4;
    }
};

void TrackingPasses(benchmark::State& state, bool sgp4) {
    // A billion seconds is some 11,574 virtual days, so the run's time limit stays far away
    // however many iterations are timed.
    Run run(1e9, sgp4);
    Program program;
    // The start dialogue is played through before the timed loop and is not part of the figure.
    StartUp(program, *run.platform, {});
    StartTracking(program, *run.platform);
    for (auto _ : state) {
        const PassEnd end = TrackingPass(program, *run.platform);
        // Only a paced pass is closed here; after another end the next pass follows at once.
        if (end == PassEnd::Paced) run.platform->EndOfPass();
        benchmark::DoNotOptimize(program.satellite.state.Elevation);
    }
}

void VirtualDay(benchmark::State& state, bool sgp4) {
    for (auto _ : state) {
        // A run uses up its script and its 86,400 seconds, so each iteration needs a new one, and
        // its set-up and start dialogue are timed too.
        Run run(86400.0, sgp4);
        const RunOutcome outcome = RunKiertola(*run.platform, {});
        state.counters["passes"] = static_cast<double>(run.front->Passes());
        benchmark::DoNotOptimize(outcome.exitCode);
    }
}

void OneTrackingPass(benchmark::State& state) {
    TrackingPasses(state, false);
}
void OneTrackingPassSgp4(benchmark::State& state) {
    TrackingPasses(state, true);
}
void VirtualDayOfTracking(benchmark::State& state) {
    VirtualDay(state, false);
}
void VirtualDayOfTrackingSgp4(benchmark::State& state) {
    VirtualDay(state, true);
}

BENCHMARK(OneTrackingPass);
BENCHMARK(OneTrackingPassSgp4);
// One iteration is already a whole day; the fixed count keeps the library from choosing its own.
BENCHMARK(VirtualDayOfTracking)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(VirtualDayOfTrackingSgp4)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kiertola
