/*
 * Exercises the three places where a simulated port card is chosen or commanded: the command line
 * options, the factory that makes a printer port backend, and the key script with its player.
 * Refusals are checked by their wording, so a changed message breaks these tests. No hardware is
 * needed, as the one device path opened here does not exist.
 */
#include "platform/port_backends.h"

#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/screen.h"

namespace kiertola {
namespace {

Result<Options> Parse(std::vector<const char*> args) {
    // The program name fills argv[0], so a test lists only the real arguments.
    args.insert(args.begin(), "kiertola");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(PortOption, ChoosesTheBackendAndTakesSimCommandsOneEach) {
    auto r = Parse({"--port", "sim", "--sim", "az stall @30", "k", "--sim", "card absent", "r"});
    ASSERT_TRUE(r.ok()) << r.fault().message;
    const Options& o = *r;
    EXPECT_EQ(o.port, "sim");
    EXPECT_EQ(o.parameters, (std::vector<std::string>{"k", "r"}));  // not taken as sim commands
    ASSERT_EQ(o.sim.size(), 2u);
    EXPECT_EQ(o.sim[0].kind, SimCommand::Kind::Stall);
    EXPECT_EQ(o.sim[0].atSeconds, 30);
    EXPECT_EQ(o.sim[1].kind, SimCommand::Kind::CardAbsent);

    r = Parse({"--port", "ppdev:/dev/parport0"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->port, "ppdev:/dev/parport0");
    EXPECT_EQ(Parse({}).value().port, "none");  // a station never believes in a simulated rotator
    EXPECT_EQ(Parse({"--port", "sim", "--port", "none"}).value().port, "none");  // the last one

    const std::pair<std::vector<const char*>, const char*> bad[] = {
        {{"--port", "lpt1"}, "none, sim or ppdev"},
        {{"--port", "ppdev:"}, "none, sim or ppdev"},
        {{"--port", "sim", "--sim", "az fly"}, "--sim: \"az fly\": unknown axis command"},
        {{"--sim", "az stall"}, "needs --port sim"},
    };
    // Messages are matched by substring, so a row holds only the part that matters; the same text
    // tells which row failed.
    for (const auto& [args, expected] : bad) {
        auto e = Parse(args);
        ASSERT_FALSE(e.ok()) << expected;
        EXPECT_NE(e.fault().message.find(expected), std::string::npos) << e.fault().message;
    }
}

TEST(PortBackend, MakesEachBackendOrSaysWhyNot) {
    const auto now = [] { return int64_t{0}; };
    auto none = MakePortBackend("none", now);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->port->In(0x379), NonePort::kFloatingStatus);
    EXPECT_EQ(none->sim, nullptr);

    // The command goes in at construction, and the card reads as absent before any port access is
    // made.
    auto sim = MakePortBackend("sim", now, {ParseSimCommand("card absent", true).value()});
    ASSERT_TRUE(sim.ok());
    ASSERT_NE(sim->sim, nullptr);
    EXPECT_FALSE(sim->sim->Card().Present());

    auto missing = MakePortBackend("ppdev:/nonexistent/parport9", now);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.fault().message,
              "cannot open the printer port /nonexistent/parport9: No such file or directory");
}

TEST(KeyScriptSim, SimLinesAreCheckedWhenReadAndGivenToTheCardAtTheirPlace) {
    auto bad = ParseKeyScript("key F2\nsim az fly\n");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.fault().line, 2);
    // A script line with its own @ time is refused, although --sim takes that form.
    EXPECT_FALSE(ParseKeyScript("sim az stall @3\n").ok());

    auto parsed = ParseKeyScript("wait 1000\nsim az  stall\nkey F2\n");
    ASSERT_TRUE(parsed.ok());
    KeyScript script = *parsed;
    EXPECT_TRUE(script.HasSimCommands());
    std::vector<std::string> given;
    script.sim = [&](const std::string& command) { given.push_back(command); };
    ScriptPlayer player(script, {});
    Screen screen;
    // The first Peek starts the wait at 0 microseconds, so 1000 milliseconds end at 1000000 and
    // not yet at 999999.
    EXPECT_FALSE(player.Peek(0, screen));  // the wait starts
    EXPECT_FALSE(player.Peek(999999, screen));
    EXPECT_TRUE(given.empty());
    // The sim line takes no time of its own: the Peek that ends the wait hands it on and returns
    // F2 as well.
    EXPECT_EQ(player.Peek(1000000, screen), KeyPress::Extended(60));
    // The double space survives: the command is checked when read but passed on as written.
    EXPECT_EQ(given, std::vector<std::string>{"az  stall"});
}

}  // namespace
}  // namespace kiertola
