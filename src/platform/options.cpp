/*
 * Turns the command line into an Options in two stages. SplitArguments first sorts argv into start
 * parameters and "--" options, then CLI11 parses the options, checks them and writes through
 * references into the Options and the Parser's own members. ParseOptions afterwards converts the
 * values kept as text and applies the rules that span several options, which a check on one option
 * cannot see. The first thing wrong comes back as a Fault. OptionsHelp builds the same Parser just
 * for its help text, so the help and the parse share one table of options.
 */
#include "platform/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <tuple>

#include "platform/port_backends.h"

namespace kiertola {

namespace {

// A limit as a user types it: 0.1, 20, 1000000000000.
std::string Limit(double value) {
    // Fixed notation keeps 1e9 from being shown as "1e+09", and without a precision to_chars
    // writes the shortest digits that read back the same, so 0.1 stays "0.1". The buffer bounds
    // the size: a value such as 1e100 needs 101 characters and gives "?".
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

// A real number in [low, high]: finite, written in full (no trailing text).
// CLI11's own Range lets "nan" through, as every comparison with it is false.
CLI::Validator FiniteInRange(double low, double high, bool lowIncluded = true) {
    const std::string range = lowIncluded ? "from " + Limit(low) + " to " + Limit(high)
                                          : "above " + Limit(low) + ", at most " + Limit(high);
    // CLI11 takes an empty string from a validator as accepted and any other text as the error
    // message. The lambda captures by value because the validator is used long after this function
    // has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            // from_chars skips no blanks and takes no leading "+", and it stops at the first
            // character it cannot use: "20x" leaves p short of the end and is refused. It does
            // read "inf" and "nan", hence the isfinite test below.
            const auto [p, ec] = std::from_chars(text.data(), end, value);
            const bool inRange = lowIncluded ? value >= low : value > low;
            if (text.empty() || ec != std::errc{} || p != end || !std::isfinite(value) || !inRange ||
                value > high)
                return "\"" + text + "\" is not a number " + range;
            return {};
        },
        "NUMBER " + range);
}

// A whole number in [low, high]; CLI11 lets one too large for its type through.
CLI::Validator WholeInRange(int64_t low, int64_t high) {
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int64_t value = 0;
            const char* end = text.data() + text.size();
            // "20.5" stops at the point and is refused by p != end; a number too large for int64_t
            // sets ec and leaves value at 0, so ec must be tested even when 0 lies in the range.
            const auto [p, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc{} || p != end || value < low || value > high)
                return "\"" + text + "\" is not a whole number " + range;
            return {};
        },
        "WHOLE NUMBER " + range);
}

// The options of one Hamlib device, named PREFIX (rotator or rig).
struct HamlibOptions {
    // The raw text of each --PREFIX-conf given; ParseOptions splits it into pairs after the parse.
    std::vector<std::string> conf;
    // The app owns the options; these pointers serve after the parse to ask, by count(), whether
    // an option was given.
    CLI::Option* model = nullptr;
    std::vector<CLI::Option*> others;  // device, speed, conf: only with the model
};

// Binds the options to h's and device's fields, which must outlive the parse.
void AddHamlibOptions(CLI::App& app, const std::string& prefix, const std::string& what, HamlibDevice& device,
                      HamlibOptions& h) {
    // "the rotator" becomes "The rotator" to open a help text. `what` must not be empty, as
    // substr(1) would throw; the cast to unsigned char is there because toupper is undefined for
    // negative values.
    const std::string capitalised =
        static_cast<char>(std::toupper(static_cast<unsigned char>(what[0]))) + what.substr(1);
    // The check starts at 1, which leaves model 0 to mean that the option was not given.
    h.model = app.add_option("--" + prefix, device.model,
                             "Steer " + what + " through Hamlib: its model number (" +
                                 (prefix == "rig" ? "rigctl" : "rotctl") +
                                 " -l lists them; 1 the dummy, 2 a daemon on the network)")
                  ->check(WholeInRange(1, kMaxHamlibModel));
    h.others.push_back(app.add_option("--" + prefix + "-device", device.device,
                                      capitalised + "'s serial device PATH, or HOST:PORT of its daemon"));
    h.others.push_back(
        app.add_option("--" + prefix + "-speed", device.speed, capitalised + "'s serial line speed in baud")
            ->check(WholeInRange(1, kMaxSerialSpeed)));
    // With extra arguments off, each occurrence takes one value; repeating the option adds to the
    // vector.
    h.others.push_back(app.add_option("--" + prefix + "-conf", h.conf,
                                      "Hamlib settings of " + what + ", KEY=VALUE[,KEY=VALUE...]")
                           ->allow_extra_args(false));
}

// The table of options together with the values that need more work after the parse. The app keeps
// references to the Options passed in and to this object's own members, so both must stay in place
// until the parse is done, and a Parser must not be copied or moved.
struct Parser {
    CLI::App app{
        "kiertola: real-time satellite tracking and station control.\n"
        "Parameters: ? (help) or k/s/e (start mode), r or x, and a pair number 1..24: the first\n"
        "three arguments that do not start with --.",
        "kiertola"};
    std::string frontEnd = "auto";
    bool headless = false;
    std::string clock, clockUtc;
    std::string orbit;
    std::vector<std::string> sim;
    // Kept because o.port cannot tell an explicit "--port none" from its default; count() can.
    CLI::Option* port = nullptr;
    HamlibOptions rotator, rig;
    int hamlibDebug = 0;

    explicit Parser(Options& o) {
        app.set_help_flag("--help", "Print this help and end");  // -h is a start parameter
        app.add_flag("--version", o.version, "Print the version and end");
        app.add_option("--frontend", frontEnd,
                       "Front end: sdl (a window) or headless; default sdl when a display is available")
            ->check(CLI::IsMember({"auto", "sdl", "headless"}));
        app.add_flag("--headless", headless, "Same as --frontend headless");
        app.add_option("--clock", clock,
                       "Start the PC clock at this local date and time, \"YYYY-MM-DD HH:MM:SS\"");
        app.add_option("--clock-utc", clockUtc,
                       "Start the clock at this UTC date and time, \"YYYY-MM-DD HH:MM:SS\" (the PC clock is "
                       "it plus ASETUS.DTA's time difference)");
        app.add_flag("--local-clock", o.localClock,
                     "The PC clock is the system's local time (default: the system's UTC plus ASETUS.DTA's "
                     "time difference, right in any time zone and season)");
        app.add_option(
               "--max-element-age", o.maxElementAgeDays,
               "Tell of element sets older than this many days at their satellite's start (default 14)")
            ->check(WholeInRange(1, kMostElementAgeDays));
        app.add_option(
               "--orbit", orbit,
               "Orbit model: builtin (the default) or sgp4 (SGP4 on RADAT.TLE's lines); without it the "
               "station's RATAMALL.TXT chooses")
            ->check(CLI::Validator(OrbitModelValueFault, "MODEL"));
        app.add_option("--dir", o.directory,
                       "Working directory that holds the data files (default: the current one)");
        // TakeLast lets a later --port override an earlier one: "--port none --port sim" selects
        // sim. CLI11 by default refuses a single-value option that is repeated.
        port = app.add_option("--port", o.port,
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
            ->check(FiniteInRange(kMinPassRate, kMaxPassRate));
        app.add_option("--keys", o.keys, "Key script FILE (keys, text, waits, \"until\" screen text)");
        app.add_option("--screenshot", o.screenshot, "Write what the screen shows at the end to FILE.png");
        app.add_option("--dump", o.dump, "Headless: write the text grid at the end to FILE, as UTF-8");
        app.add_option("--tone-log", o.toneLog, "Headless: write the log of tones to FILE");
        app.add_option("--max-passes", o.maxPasses, "Headless: end after this many tracking-loop passes")
            ->check(WholeInRange(1, kMaxPasses));
        app.add_flag("--demo-screens", o.demoScreens,
                     "Show a text screen and a graphics screen to check the display, then end");
        app.add_option("--adapter", o.adapter,
                       "Report this display adapter instead of VGA (to see the refusal)")
            ->check(CLI::IsMember({"VGA", "EGA", "CGA", "HERCULES", "MCGA", "IBM8514"}));
        // The lower limit is excluded: 0 is refused, 0.001 is accepted.
        app.add_option("--run-for", o.runFor,
                       "Headless: end after this many seconds (virtual; real with --rotator or --rig)")
            ->check(FiniteInRange(0.0, kMaxRunForSeconds, false));
        AddHamlibOptions(app, "rotator", "the rotator", o.rotator, rotator);
        AddHamlibOptions(app, "rig", "the radio", o.rig, rig);
        app.add_option("--hamlib-debug", hamlibDebug,
                       "Hamlib's own debug output on standard error: 0 none (default) to 5 trace")
            ->check(WholeInRange(0, 5));
        app.add_flag("--list-rotators", o.listRotators, "Print the rotator models Hamlib drives, and end");
        app.add_flag("--list-rigs", o.listRigs, "Print the radio models Hamlib drives, and end");
    }

    // Only arguments that start with "--" are options; an option that takes a
    // value takes the next argument whatever it looks like ("--pass-rate -5"),
    // joined to it so that CLI11 reads it as that value.
    std::vector<std::string> SplitArguments(int argc, const char* const* argv,
                                            std::vector<std::string>& parameters) {
        std::vector<std::string> options;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // rfind from position 0 tests the start of the text only. "-r", "24" and a bare "--"
            // all become parameters.
            if (arg.rfind("--", 0) != 0 || arg == "--") {
                parameters.push_back(arg);
                continue;
            }
            // Flags expect no value, so in "--headless 5" the 5 stays a parameter, while "--port
            // sim r 5" gives the option "--port=sim" and the parameters r and 5. An unknown name,
            // or a last option without its value, goes on unchanged for CLI11 to report.
            const CLI::Option* option = app.get_option_no_throw(arg);
            if (arg.find('=') == std::string::npos && option != nullptr &&
                option->get_items_expected_min() > 0 && i + 1 < argc)
                options.push_back(arg + "=" + argv[++i]);
            else
                options.push_back(arg);
        }
        return options;
    }
};

}  // namespace

// The Parser must exist before the split, which looks up in its app whether an option takes a
// value. The checks after the parse run in a fixed order, and the first that fails decides the
// message.
Result<Options> ParseOptions(int argc, const char* const* argv) {
    Options o;
    Parser p(o);
    const std::vector<std::string> options = p.SplitArguments(argc, argv, o.parameters);
    // Holds pointers into the strings of `options`, which must not change until the parse is over.
    // CLI11 takes element 0 as the program's name, so there has to be one even when argc is 0.
    std::vector<const char*> cliArgs{argc > 0 ? argv[0] : "kiertola"};
    for (const auto& option : options) cliArgs.push_back(option.c_str());
    // CallForHelp derives from ParseError, so its handler has to come first or --help would be
    // returned as a Fault.
    try {
        p.app.parse(static_cast<int>(cliArgs.size()), cliArgs.data());
    } catch (const CLI::CallForHelp&) {
        // A fresh Options, so that nothing read before --help is carried along.
        Options help;
        help.help = true;
        return help;
    } catch (const CLI::ParseError& e) {
        return Fault(e.what());
    }
    // A fourth and later parameter is dropped without a message.
    if (o.parameters.size() > 3) o.parameters.resize(3);
    // The check on --orbit has already refused unknown names, so the lookup finds a model here; an
    // empty text leaves orbitModel unset.
    if (!p.orbit.empty()) o.orbitModel = OrbitModelNamed(p.orbit);
    // --headless wins over "--frontend sdl"; "auto" matches neither branch and leaves the default
    // Auto.
    if (p.headless || p.frontEnd == "headless")
        o.frontEnd = Options::FrontEndKind::Headless;
    else if (p.frontEnd == "sdl")
        o.frontEnd = Options::FrontEndKind::Sdl;
    // The tuples hold pointers, so one loop reads and fills both clocks although the list's
    // elements are copies.
    for (auto [name, text, start] : {std::tuple{"--clock", &p.clock, &o.clockStart},
                                     std::tuple{"--clock-utc", &p.clockUtc, &o.clockStartUtc}}) {
        if (text->empty()) continue;
        *start = ParseDateTime(*text);
        if (!*start)
            return Fault(std::string(name) + ": \"" + *text +
                         "\" is not a date and time of the form YYYY-MM-DD HH:MM:SS");
    }
    // Comes after the loop, so a malformed date is reported before the conflict between the two
    // options.
    if (o.clockStart && o.clockStartUtc) return Fault("--clock and --clock-utc both set the clock: give one");
    if (o.localClock && (o.clockStart || o.clockStartUtc))
        return Fault("--local-clock follows the system's clock, --clock and --clock-utc set one: give one");
    for (const std::string& text : p.sim) {
        auto command = ParseSimCommand(text, true);
        if (!command) return Fault("--sim: " + command.fault().message);
        o.sim.push_back(*command);
    }
    if (!o.sim.empty() && o.port != "sim") return Fault("--sim: the simulated card needs --port sim");
    // The same rules for both devices. "--rig-speed 9600" without --rig ends in "--rig-speed needs
    // --rig MODEL".
    for (auto [name, device, h] :
         {std::tuple{"--rotator", &o.rotator, &p.rotator}, std::tuple{"--rig", &o.rig, &p.rig}}) {
        for (const CLI::Option* other : h->others)
            if (other->count() > 0 && h->model->count() == 0)
                return Fault(other->get_name() + " needs " + name + " MODEL");
        // Pairs are appended in the order given: "--rig-conf a=1,b=2 --rig-conf c=3" leaves three
        // pairs in device->conf.
        for (const std::string& text : h->conf) {
            auto pairs = ParseHamlibConf(text);
            if (!pairs) return Fault(std::string(name) + "-conf: " + pairs.fault().message);
            device->conf.insert(device->conf.end(), pairs->begin(), pairs->end());
        }
        // One debug level goes to both devices, whether or not their models were given.
        device->debug = p.hamlibDebug;
    }
    // Counting occurrences refuses even an explicit "--port none" beside --rotator. --rig has no
    // such conflict.
    if (p.rotator.model->count() > 0 && p.port->count() > 0)
        return Fault("--rotator stands behind the card model in place of --port: give one of them");
    return o;
}

Result<std::vector<std::pair<std::string, std::string>>> ParseHamlibConf(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t from = 0;
    for (;;) {
        // Without a further comma find gives npos, which min turns into the text's size, so the
        // last item needs no special case. In "a=1,b=2" the commas are taken at 3 and then at 7,
        // the end.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view item = text.substr(from, comma - from);
        const std::size_t equals = item.find('=');
        // The first "=" divides the item: "a=b=c" has the value "b=c", and "a=" an empty one. An
        // empty key is refused, as is an empty item, so both "" and "a=1," give a fault. A value
        // cannot contain a comma.
        if (equals == std::string_view::npos || equals == 0)
            return Fault("\"" + std::string(item) + "\" is not KEY=VALUE");
        pairs.emplace_back(std::string(item.substr(0, equals)), std::string(item.substr(equals + 1)));
        if (comma == text.size()) return pairs;
        from = comma + 1;
    }
}

// The Options only gives the Parser something to bind to; nothing is parsed.
std::string OptionsHelp() {
    Options o;
    Parser p(o);
    return p.app.help();
}

}  // namespace kiertola
