#include "platform/options.h"

#include <CLI/CLI.hpp>

#include "platform/port_backends.h"

namespace kiertola {

namespace {

struct Parser {
    CLI::App app{
        "kiertola: real-time satellite tracking and station control.\n"
        "Parameters: ? (help) or k/s/e (start mode), r or x, and a pair number 1..24.",
        "kiertola"};
    std::vector<std::string> parameters;
    std::string frontEnd = "auto";
    bool headless = false;
    std::string clock;
    std::vector<std::string> sim;

    explicit Parser(Options& o) {
        app.add_option("parameters", parameters,
                       "The program's own parameters: ?, k, s or e; r or x; pair number");
        app.add_option("--frontend", frontEnd,
                       "Front end: sdl (a window) or headless; default sdl when a display is available")
            ->check(CLI::IsMember({"auto", "sdl", "headless"}));
        app.add_flag("--headless", headless, "Same as --frontend headless");
        app.add_option("--clock", clock,
                       "Start the PC clock at this local date and time, \"YYYY-MM-DD HH:MM:SS\"");
        app.add_option("--dir", o.directory,
                       "Working directory that holds the data files (default: the current one)");
        app.add_option("--port", o.port,
                       "Interface card backend: none (no card), sim (a simulated card and rotator) or "
                       "ppdev:/dev/parportN (a real printer port)")
            ->check(CLI::Validator(
                [](std::string& value) {
                    return IsPortBackendName(value) ? std::string()
                                                    : "none, sim or ppdev:/dev/parportN expected";
                },
                "BACKEND"))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        app.add_option(
               "--sim", sim,
               "With --port sim: a command to the simulated card, e.g. \"az stall\", \"el manual 40\", "
               "\"card absent\"; \"@SECONDS\" at the end gives it a moment after the start")
            ->allow_extra_args(false);
        app.add_option("--port-trace", o.portTrace, "Log every access to the printer-port registers to FILE");
        app.add_option("--scale", o.scale, "Window scale, a whole number (default 2)")
            ->check(CLI::Range(1, 8));
        app.add_option("--pass-rate", o.passRate, "Tracking-loop passes per second (default 20)")
            ->check(CLI::Range(0.1, 1000.0));
        app.add_option("--keys", o.keys, "Key script FILE (keys, text, waits, \"until\" screen text)");
        app.add_option("--screenshot", o.screenshot, "Write what the screen shows at the end to FILE.png");
        app.add_option("--dump", o.dump, "Headless: write the text grid at the end to FILE, as UTF-8");
        app.add_option("--tone-log", o.toneLog, "Headless: write the log of tones to FILE");
        app.add_option("--max-passes", o.maxPasses, "Headless: end after this many tracking-loop passes")
            ->check(CLI::PositiveNumber);
        app.add_flag("--demo-screens", o.demoScreens,
                     "Show a text screen and a graphics screen to check the display, then end");
        app.add_option("--adapter", o.adapter,
                       "Report this display adapter instead of VGA (to see the refusal)")
            ->check(CLI::IsMember({"VGA", "EGA", "CGA", "HERCULES", "MCGA", "IBM8514"}));
        app.add_option("--run-for", o.runFor, "Headless: end after this many virtual seconds")
            ->check(CLI::PositiveNumber);
    }
};

}  // namespace

std::variant<Options, UsageError> ParseOptions(int argc, const char* const* argv) {
    Options o;
    Parser p(o);
    try {
        p.app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return UsageError{p.app.help(), 0};
    } catch (const CLI::ParseError& e) {
        return UsageError{e.what(), 2};
    }
    if (p.parameters.size() > 3) p.parameters.resize(3);
    o.parameters = p.parameters;
    if (p.headless || p.frontEnd == "headless")
        o.frontEnd = Options::FrontEndKind::Headless;
    else if (p.frontEnd == "sdl")
        o.frontEnd = Options::FrontEndKind::Sdl;
    if (!p.clock.empty()) {
        o.clockStart = ParseDateTime(p.clock);
        if (!o.clockStart)
            return UsageError{
                "--clock: \"" + p.clock + "\" is not a date and time of the form YYYY-MM-DD HH:MM:SS", 2};
    }
    for (const std::string& text : p.sim) {
        auto command = ParseSimCommand(text, true);
        if (auto* error = std::get_if<std::string>(&command)) return UsageError{"--sim: " + *error, 2};
        o.sim.push_back(std::get<SimCommand>(command));
    }
    if (!o.sim.empty() && o.port != "sim") return UsageError{"--sim: the simulated card needs --port sim", 2};
    return o;
}

std::string OptionsHelp() {
    Options o;
    Parser p(o);
    return p.app.help();
}

}  // namespace kiertola
