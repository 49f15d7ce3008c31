/*
 * Follows the simulated port's settings from text to effect: command-line options are parsed into
 * a port name and sim commands, a backend is built from such a name, and a key script hands its
 * sim lines to a callback as it plays. Each parser and the factory return a variant, so the tests
 * check which alternative is held before reading the value or the error.
 */
#include "platform/port_backends.h"

#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/screen.h"

namespace kiertola {
namespace {

// Puts a program name in front, as argv has one; args is a copy, so the caller's list stays
// unchanged.
std::variant<Options, UsageError> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "kiertola");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(PortOption, ChoosesTheBackendAndTakesSimCommandsOneEach) {
    auto r = Parse({"--port", "sim", "--sim", "az stall @30", "k", "--sim", "card absent", "r"});
    ASSERT_TRUE(std::holds_alternative<Options>(r)) << std::get<UsageError>(r).message;
    const Options& o = std::get<Options>(r);
    EXPECT_EQ(o.port, "sim");
    EXPECT_EQ(o.parameters, (std::vector<std::string>{"k", "r"}));  // not taken as sim commands
    ASSERT_EQ(o.sim.size(), 2u);
    EXPECT_EQ(o.sim[0].kind, SimCommand::Kind::Stall);
    EXPECT_EQ(o.sim[0].atSeconds, 30);
    EXPECT_EQ(o.sim[1].kind, SimCommand::Kind::CardAbsent);

    r = Parse({"--port", "ppdev:/dev/parport0"});
    ASSERT_TRUE(std::holds_alternative<Options>(r));
    EXPECT_EQ(std::get<Options>(r).port, "ppdev:/dev/parport0");
    EXPECT_EQ(std::get<Options>(Parse({})).port, "none");  // a station never believes in a simulated rotator
    EXPECT_EQ(std::get<Options>(Parse({"--port", "sim", "--port", "none"})).port, "none");  // the last one

    // Each case pairs arguments with a fragment of the expected message; the last shows that a
    // valid sim command is still refused while the port is not sim.
    const std::pair<std::vector<const char*>, const char*> bad[] = {
        {{"--port", "lpt1"}, "none, sim or ppdev"},
        {{"--port", "ppdev:"}, "none, sim or ppdev"},
        {{"--port", "sim", "--sim", "az fly"}, "--sim: \"az fly\": unknown axis command"},
        {{"--sim", "az stall"}, "needs --port sim"},
    };
    for (const auto& [args, expected] : bad) {
        auto e = Parse(args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(e)) << expected;
        EXPECT_EQ(std::get<UsageError>(e).exitCode, 2);
        EXPECT_NE(std::get<UsageError>(e).message.find(expected), std::string::npos)
            << std::get<UsageError>(e).message;
    }
}

TEST(PortBackend, MakesEachBackendOrSaysWhyNot) {
    const auto now = [] { return int64_t{0}; };
    auto none = MakePortBackend("none", now);
    ASSERT_TRUE(std::holds_alternative<PortBackend>(none));
    EXPECT_EQ(std::get<PortBackend>(none).port->In(0x379), NonePort::kFloatingStatus);
    EXPECT_EQ(std::get<PortBackend>(none).sim, nullptr);

    // The command has taken effect by the time the backend is returned: the card is already
    // absent, with no step of the clock.
    auto sim = MakePortBackend("sim", now, {std::get<SimCommand>(ParseSimCommand("card absent", true))});
    ASSERT_TRUE(std::holds_alternative<PortBackend>(sim));
    ASSERT_NE(std::get<PortBackend>(sim).sim, nullptr);
    EXPECT_FALSE(std::get<PortBackend>(sim).sim->Card().Present());

    // A port that cannot be opened gives a string instead of a backend, naming the path after the
    // ppdev: prefix and the system's reason.
    auto missing = MakePortBackend("ppdev:/nonexistent/parport9", now);
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_EQ(std::get<std::string>(missing),
              "cannot open the printer port /nonexistent/parport9: No such file or directory");
}

TEST(KeyScriptSim, SimLinesAreCheckedWhenReadAndGivenToTheCardAtTheirPlace) {
    auto bad = ParseKeyScript("key F2\nsim az fly\n");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(bad));
    EXPECT_EQ(std::get<ScriptError>(bad).line, 2);
    // The @ time that the --sim option accepts is refused in a script, where the line's place
    // among the waits sets the moment.
    EXPECT_TRUE(std::holds_alternative<ScriptError>(ParseKeyScript("sim az stall @3\n")));

    auto parsed = ParseKeyScript("wait 1000\nsim az  stall\nkey F2\n");
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
    KeyScript script = std::get<KeyScript>(parsed);
    EXPECT_TRUE(script.HasSimCommands());
    std::vector<std::string> given;
    script.sim = [&](const std::string& command) { given.push_back(command); };
    ScriptPlayer player(script, {});
    Screen screen;
    // Peek takes microseconds and the script milliseconds: wait 1000, begun at 0, still holds at
    // 999999 and ends at 1000000.
    EXPECT_FALSE(player.Peek(0, screen));  // the wait starts
    EXPECT_FALSE(player.Peek(999999, screen));
    EXPECT_TRUE(given.empty());
    // One Peek passes the ended wait, runs the sim line and returns F2, extended code 60. The
    // command arrives with its double space kept.
    EXPECT_EQ(player.Peek(1000000, screen), KeyPress::Extended(60));
    EXPECT_EQ(given, std::vector<std::string>{"az  stall"});
}

}  // namespace
}  // namespace kiertola
