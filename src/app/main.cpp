// kiertola: options, the choice of front end and card backend, then the program.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "platform/headless/headless.h"
#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/port_backends.h"
#include "platform/sdl/sdl_front_end.h"
#include "program/program.h"

using namespace kiertola;

namespace {

// Whether the program can write an output file when its run ends: the file is
// opened for writing now (and removed again when it was
// not there), so that a missing folder, a directory of that name or a file
// without write permission is told before the run, not a virtual day later.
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

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::cerr << FormatFault(parsed.fault()) << "\nRun kiertola --help for the options.\n";
        return kExitUsage;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::cout << OptionsHelp();
        return 0;
    }

    KeyScript script;
    if (!options.keys.empty()) {
        auto result = ReadKeyScriptFile(options.keys);
        if (!result) {
            std::cerr << "kiertola: " << FormatFault(result.fault()) << "\n";
            return kExitUsage;
        }
        script = std::move(result).value();
        if (script.HasSimCommands() && options.port != "sim") {
            std::cerr << "kiertola: "
                      << FormatFault(Fault("key script " + options.keys + ": sim commands need --port sim"))
                      << "\n";
            return kExitUsage;
        }
    }

    std::error_code ec;
    const std::filesystem::path dir = options.directory.empty() ? std::filesystem::current_path(ec)
                                                                : std::filesystem::path(options.directory);
    if (!std::filesystem::is_directory(dir, ec)) {
        std::cerr << "kiertola: "
                  << FormatFault(Fault("the working directory " + dir.string() + " does not exist")) << "\n";
        return kExitUsage;
    }

    // Outputs before anything runs or a window opens. The port trace is
    // written all through the run, so it is made here.
    for (const std::string* output : {&options.dump, &options.screenshot, &options.toneLog}) {
        if (output->empty()) continue;
        if (const Result<void> writable = CheckOutput(*output); !writable) {
            std::cerr << "kiertola: " << FormatFault(writable.fault()) << "\n";
            return kExitOutputFailed;
        }
    }
    if (!options.portTrace.empty() && !std::ofstream(options.portTrace, std::ios::binary)) {
        std::cerr << "kiertola: " << FormatFault(Fault("cannot write " + options.portTrace)) << "\n";
        return kExitOutputFailed;
    }

    // The card backend first, so that a port that cannot be claimed is
    // reported before a window opens; it reads the front end's clock only
    // once the program runs.
    Screen screen;
    std::unique_ptr<FrontEnd> front;
    const auto now = [&front] { return front->ElapsedMicros(); };
    auto made = MakePortBackend(options.port, now, options.sim);
    if (!made) {
        std::cerr << "kiertola: " << FormatFault(made.fault()) << "\n";
        return kExitPortUnavailable;
    }
    PortBackend& backend = *made;
    if (backend.sim) script.sim = [sim = backend.sim](const std::string& command) { sim->Apply(command); };

    bool headless = options.frontEnd == Options::FrontEndKind::Headless;
    if (!headless) {
        if (options.frontEnd == Options::FrontEndKind::Auto && !DisplayAvailable()) {
            std::cerr << "kiertola: no display available, running headless\n";
            headless = true;
        } else {
            SdlSettings sdl;
            sdl.scale = options.scale;
            sdl.passRate = options.passRate;
            if (!options.keys.empty()) sdl.script = script;
            sdl.screenshot = options.screenshot;
            sdl.clockStart = options.clockStart;
            auto window = MakeSdlFrontEnd(screen, sdl);
            if (window) {
                front = std::move(window).value();
            } else {
                const std::string error = FormatFault(window.fault());
                if (options.frontEnd == Options::FrontEndKind::Sdl) {
                    std::cerr << "kiertola: cannot open a window: " << error << "\n";
                    return kExitUsage;
                }
                std::cerr << "kiertola: no display available (" << error << "), running headless\n";
                headless = true;
            }
        }
    }
    if (headless) {
        HeadlessSettings settings;
        settings.clockStart = options.clockStart;
        settings.passRate = options.passRate;
        settings.script = script;
        settings.screenshot = options.screenshot;
        settings.dump = options.dump;
        settings.toneLog = options.toneLog;
        settings.maxPasses = options.maxPasses;
        settings.runFor = options.runFor;
        front = std::make_unique<HeadlessFrontEnd>(screen, std::move(settings));
    }
    screen.SetBell(front.get());

    Files files(dir);
    std::unique_ptr<TracePort> trace;
    PortIo* port = backend.port.get();
    if (!options.portTrace.empty()) {
        trace = std::make_unique<TracePort>(*port, now, options.portTrace);
        if (!trace->LogOpen()) {
            std::cerr << "kiertola: "
                      << FormatFault(Fault("cannot write the port trace " + options.portTrace)) << "\n";
            return kExitUsage;
        }
        port = trace.get();
    }

    Platform platform{screen, *front, files, *port};
    platform.adapter = options.adapter;
    const RunOutcome outcome = RunKiertola(platform, options.parameters, options.demoScreens);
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
