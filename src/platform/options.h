// The command line: the program's three start parameters and the platform
// layer's -- options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/element_age.h"
#include "platform/fault.h"
#include "platform/hamlib_link.h"
#include "platform/orbit_model.h"
#include "platform/sim_card.h"

namespace kiertola {

struct Options {
    // The first three arguments that do not start with "--" (also "-r", "-k"):
    // the start parameters, given to the program as they stand.
    std::vector<std::string> parameters;
    enum class FrontEndKind { Auto, Sdl, Headless } frontEnd = FrontEndKind::Auto;
    std::optional<LocalDateTime> clockStart;  // --clock
    std::string directory;                    // --dir, empty: the current directory
    std::string port = "none";                // --port none, sim or ppdev:/dev/parportN
    std::vector<SimCommand> sim;              // --sim: commands to the simulated card
    std::string portTrace;                    // --port-trace FILE
    int scale = 2;                            // --scale
    double passRate = 20.0;                   // --pass-rate, passes per second
    std::string keys;                         // --keys FILE
    std::string screenshot;                   // --screenshot FILE.png
    std::string dump;                         // --dump FILE
    std::string toneLog;                      // --tone-log FILE
    std::optional<int64_t> maxPasses;         // --max-passes
    std::optional<double> runFor;             // --run-for virtual seconds
    std::string adapter = "VGA";              // --adapter: the display adapter reported (to see the refusal)
    bool demoScreens = false;                 // --demo-screens: the display check instead of the program
    bool help = false;                        // --help: print OptionsHelp() and end; nothing else is read
    bool version = false;                     // --version: print the version and end
    // --clock-utc: the clock starts at this UTC, the PC clock at it plus the
    // time difference; --local-clock: the PC clock is the system's local time.
    std::optional<LocalDateTime> clockStartUtc;
    bool localClock = false;
    int maxElementAgeDays = kDefaultMaxElementAgeDays;  // --max-element-age
    std::optional<OrbitModel> orbitModel;               // --orbit builtin|sgp4; none: the station's choice
    // The station's Hamlib devices, as rotctl and rigctl name them (-m -r -s -C):
    // --rotator MODEL, --rotator-device, --rotator-speed, --rotator-conf, and
    // the same of --rig; model 0 without the option. --hamlib-debug sets the
    // debug level of both.
    HamlibDevice rotator;
    HamlibDevice rig;
    bool listRotators = false;  // --list-rotators: print Hamlib's rotator models and end
    bool listRigs = false;      // --list-rigs: print Hamlib's radio models and end
};

inline constexpr int kMaxHamlibModel = 999999;
inline constexpr int kMaxSerialSpeed = 4000000;

// "KEY=VALUE[,KEY=VALUE...]" of --rotator-conf and --rig-conf, or what is wrong with it.
Result<std::vector<std::pair<std::string, std::string>>> ParseHamlibConf(std::string_view text);

// Limits of the numeric options; a value outside them (or not finite) is refused.
inline constexpr double kMinPassRate = 0.1, kMaxPassRate = 1000.0;
inline constexpr double kMaxRunForSeconds = 1e9;  // about 31 years of virtual time
inline constexpr int64_t kMaxPasses = 1'000'000'000'000;

// The options, or what is wrong with the command line: a usage fault, which
// the caller reports with a pointer to --help and ends with kExitUsage.
Result<Options> ParseOptions(int argc, const char* const* argv);
std::string OptionsHelp();

}  // namespace kiertola
