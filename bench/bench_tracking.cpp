// The tracking loop on the demo station through the headless front end: one
// whole pass, and a virtual day of single-satellite tracking at the default
// pass rate.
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
    static const std::filesystem::path dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("kiertola-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        const data::BuildResult demo =
            data::BuildFromSetupFile(std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
        if (!demo.ok() || !data::WriteFileSet(d, demo.files).ok()) std::abort();
        return d;
    }();
    return dir;
}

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

struct Run {
    Screen screen;
    std::unique_ptr<HeadlessFrontEnd> front;
    NonePort port;
    Files files{DemoDirectory()};
    std::unique_ptr<Platform> platform;

    explicit Run(double runFor) {
        HeadlessSettings settings;
        settings.clockStart = LocalDateTime{2026, 11, 25, 16, 0, 0, 0};
        settings.script = ParseKeyScript(kStartScript).value();
        settings.runFor = runFor;
        front = std::make_unique<HeadlessFrontEnd>(screen, settings);
        screen.SetBell(front.get());
        platform = std::make_unique<Platform>(Platform{screen, *front, files, port});
    }
};

void OneTrackingPass(benchmark::State& state) {
    Run run(1e9);
    Program program;
    StartUp(program, *run.platform, {});
    StartTracking(program, *run.platform);
    for (auto _ : state) {
        const PassEnd end = TrackingPass(program, *run.platform);
        if (end == PassEnd::Paced) run.platform->EndOfPass();
        benchmark::DoNotOptimize(program.satellite.state.Elevation);
    }
}

void VirtualDayOfTracking(benchmark::State& state) {
    for (auto _ : state) {
        Run run(86400.0);
        const RunOutcome outcome = RunKiertola(*run.platform, {});
        state.counters["passes"] = static_cast<double>(run.front->Passes());
        benchmark::DoNotOptimize(outcome.exitCode);
    }
}

BENCHMARK(OneTrackingPass);
BENCHMARK(VirtualDayOfTracking)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kiertola
