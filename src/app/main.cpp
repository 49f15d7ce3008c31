// kiertola: options, the choice of front end and card backend, then the program.
//
// Each group of options is taken in one place, in the order of their faults'
// reports: the command line, the key script and the working directory (exit
// code 2), the outputs (5), the card and the Hamlib devices (6), the front
// end (2). Nothing runs and no window opens before all but the front end are
// known to be sound.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "antenna/rotator_card.h"
#include "kiertola_version.h"
#include "platform/hamlib_models.h"
#include "platform/hamlib_rig.h"
#include "platform/headless/headless.h"
#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/port_backends.h"
#include "platform/sdl/sdl_front_end.h"
#include "program/program.h"
#include "program/station_files.h"

using namespace kiertola;

namespace {

// Tells why the program does not run, and gives its exit code.
int Refuse(const SourceFault& fault, int exitCode) {
    std::cerr << "kiertola: " << FormatFault(fault) << "\n";
    return exitCode;
}

// The key script of --keys (none without it), whose sim commands need the
// simulated card.
Result<KeyScript> KeyScriptOf(const Options& options) {
    if (options.keys.empty()) return KeyScript{};
    auto script = ReadKeyScriptFile(options.keys);
    if (script && script->HasSimCommands() && options.port != "sim")
        return Fault("key script " + options.keys + ": sim commands need --port sim");
    return script;
}

Result<std::filesystem::path> WorkingDirectory(const Options& options) {
    std::error_code ec;
    const std::filesystem::path dir = options.directory.empty() ? std::filesystem::current_path(ec)
                                                                : std::filesystem::path(options.directory);
    if (!std::filesystem::is_directory(dir, ec))
        return Fault("the working directory " + dir.string() + " does not exist");
    return dir;
}

// Whether the program can write an output file when its run ends: the file is
// opened for writing now (and removed again when it was not there), so that
// a missing folder, a directory of that name or a file without write
// permission is told before the run, not a virtual day later.
Result<void> CheckOutput(const std::string& path) {
    const auto refused = [&](int error) {
        return Fault("cannot write " + path + ": " + std::strerror(error));
    };
    // Non-blocking: a FIFO without a reader refuses at once instead of waiting for one.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno != ENOENT) return refused(errno);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? Result<void>() : refused(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return {};
}

// The outputs, before anything runs or a window opens: those written at the
// end are checked, and the port trace, written all through the run, is
// opened (no log without --port-trace).
Result<TraceLog> OpenOutputs(const Options& options) {
    for (const std::string* output : {&options.dump, &options.screenshot, &options.toneLog})
        if (!output->empty())
            if (const Result<void> writable = CheckOutput(*output); !writable) return writable.fault();
    if (options.portTrace.empty()) return TraceLog{};
    return OpenTraceLog(options.portTrace);
}

// A variable that is set but empty counts as no display.
bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The window of --frontend sdl, or of the default when a display is there;
// nullptr for a headless run. Without a display the default runs headless
// with a notice, and --frontend sdl is refused.
Result<std::unique_ptr<FrontEnd>> OpenWindow(Screen& screen, const Options& options,
                                             const KeyScript& script) {
    if (options.frontEnd == Options::FrontEndKind::Headless) return std::unique_ptr<FrontEnd>();
    if (options.frontEnd == Options::FrontEndKind::Auto && !DisplayAvailable()) {
        std::cerr << "kiertola: no display available, running headless\n";
        return std::unique_ptr<FrontEnd>();
    }
    SdlSettings sdl;
    sdl.scale = options.scale;
    sdl.passRate = options.passRate;
    if (!options.keys.empty()) sdl.script = script;
    sdl.screenshot = options.screenshot;
    sdl.clockStart = options.clockStart;
    sdl.clockStartUtc = options.clockStartUtc;
    sdl.localClock = options.localClock;
    auto window = MakeSdlFrontEnd(screen, sdl);
    if (window) return window;
    if (options.frontEnd == Options::FrontEndKind::Sdl)
        return Fault("cannot open a window: " + window.fault().message);
    std::cerr << "kiertola: no display available (" << FormatFault(window.fault()) << "), running headless\n";
    return std::unique_ptr<FrontEnd>();
}

std::unique_ptr<FrontEnd> HeadlessFront(Screen& screen, const Options& options, KeyScript script) {
    HeadlessSettings settings;
    settings.clockStart = options.clockStart;
    settings.clockStartUtc = options.clockStartUtc;
    settings.localClock = options.localClock;
    settings.passRate = options.passRate;
    settings.script = std::move(script);
    settings.screenshot = options.screenshot;
    settings.dump = options.dump;
    settings.toneLog = options.toneLog;
    settings.maxPasses = options.maxPasses;
    settings.runFor = options.runFor;
    // A rotator or radio moves in real time: the run follows the real clock.
    settings.realTime = options.rotator.model > 0 || options.rig.model > 0;
    return std::make_unique<HeadlessFrontEnd>(screen, std::move(settings));
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << FormatFault(options.fault()) << "\nRun kiertola --help for the options.\n";
        return kExitUsage;
    }
    if (options->help) {
        std::cout << OptionsHelp();
        return 0;
    }
    if (options->version) {
        std::cout << "kiertola " KIERTOLA_VERSION " (tracker " << kVersionText << ")\n";
        return 0;
    }
    if (options->listRotators || options->listRigs) {
        if (options->listRotators) std::cout << HamlibRotatorModels();
        if (options->listRigs) std::cout << HamlibRadioModels();
        return 0;
    }
    auto script = KeyScriptOf(*options);
    if (!script) return Refuse(script.fault(), kExitUsage);
    const auto dir = WorkingDirectory(*options);
    if (!dir) return Refuse(dir.fault(), kExitUsage);
    auto traceLog = OpenOutputs(*options);
    if (!traceLog) return Refuse(traceLog.fault(), kExitOutputFailed);

    // The card backend before the front end, so that a port that cannot be
    // claimed is reported before a window opens; it reads the front end's
    // clock only once the program runs.
    Screen screen;
    std::unique_ptr<FrontEnd> front;
    const auto now = [&front] { return front->ElapsedMicros(); };
    auto backend = MakePortBackend(options->port, now, options->sim);
    if (!backend) return Refuse(backend.fault(), kExitPortUnavailable);
    // --rotator (never with --port): the card model with the rotator behind it.
    if (options->rotator.model > 0) {
        auto card = OpenRotatorCard(options->rotator, Files(*dir), now);
        if (!card) return Refuse(card.fault(), kExitPortUnavailable);
        backend->rotator = card->get();
        backend->port = std::move(*card);
    }
    if (SimCard* sim = backend->sim) script->sim = [sim](const std::string& command) { sim->Apply(command); };
    std::unique_ptr<TracePort> trace;
    PortIo* port = backend->port.get();
    if (*traceLog) {
        trace = std::make_unique<TracePort>(*port, now, std::move(*traceLog));
        port = trace.get();
    }

    // The radio of --rig, opened before any window as the card is; the
    // platform is given it below.
    std::unique_ptr<HamlibRig> radio;
    if (options->rig.model > 0) {
        auto opened = HamlibRig::Open(options->rig);
        if (!opened) return Refuse(opened.fault(), kExitPortUnavailable);
        radio = std::move(*opened);
    }

    auto window = OpenWindow(screen, *options, *script);
    if (!window) return Refuse(window.fault(), kExitUsage);
    const bool headless = *window == nullptr;
    front = headless ? HeadlessFront(screen, *options, std::move(*script)) : std::move(*window);
    screen.SetBell(front.get());

    Files files(*dir);
    // The tracker runs on and shows its first missing file's report; the
    // line says where the files come from.
    if (!options->demoScreens && !HoldsStationFiles(files)) std::cerr << NoStationNotice(*dir) << "\n";
    Platform platform{screen, *front, files, *port};
    platform.adapter = options->adapter;
    platform.maxElementAgeDays = options->maxElementAgeDays;
    platform.rotator = backend->rotator;
    platform.orbitModel = options->orbitModel;
    platform.radio = radio.get();
    const RunOutcome outcome = RunKiertola(platform, options->parameters, options->demoScreens);
    const bool written = front->Finish(outcome.exitCode);
    const bool report = front->EndedWithReport(screen);
    if (!outcome.runtimeErrorReport.empty())
        std::cerr << outcome.runtimeErrorReport << "\n";
    else if (report)
        std::cerr << ShownText(screen);
    else if (headless && !outcome.endReason.empty())
        std::cerr << "kiertola: " << outcome.endReason << " (exit code " << outcome.exitCode << ")\n";
    // An output lost outweighs the run's own ends, not a run-time error.
    const int exitCode =
        !written && outcome.runtimeErrorReport.empty() ? kExitOutputFailed : outcome.exitCode;
    if (report) front->HoldScreen();
    return exitCode;
}
