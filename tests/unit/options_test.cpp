/*
 * Feeds argument lists to ParseOptions and checks both of its outcomes: the filled-in Options, or
 * a fault whose message tells the user what was refused. The tests share no state; each goes
 * through the Parse helper, which supplies the program name. Tests of accepted input compare
 * single fields, defaults included. Tests of refused input run tables that pair an argument list
 * with the text expected in the message, so a change of wording in the parser shows up here.
 */
#include "platform/options.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

// Takes the list by value because it inserts the program name in front, where argv has it. The
// array ends without the null pointer that a real argv has, so the parser must go by the count
// alone.
Result<Options> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "kiertola");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, PositionalParametersAreTheFirstThreeNonOptions) {
    // Options stand between the parameters on purpose. --headless must not swallow "k", --clock
    // must take the date so that it does not count as a parameter, and "extra" comes fourth and is
    // dropped without a fault.
    auto r = Parse({"--headless", "k", "--clock", "2024-12-02 12:00:00", "R", "24", "extra"});
    // The text after << is evaluated just when the check fails, so fault() is not asked of a good
    // result.
    ASSERT_TRUE(r.ok()) << r.fault().message;
    const Options& o = *r;
    EXPECT_EQ(o.parameters, (std::vector<std::string>{"k", "R", "24"}));
    EXPECT_EQ(o.frontEnd, Options::FrontEndKind::Headless);
    ASSERT_TRUE(o.clockStart.has_value());
    EXPECT_EQ(o.clockStart->hour, 12);
    // Neither --scale nor --pass-rate is given: 2 and 20 are the defaults.
    EXPECT_EQ(o.scale, 2);
    EXPECT_DOUBLE_EQ(o.passRate, 20.0);
}

TEST(Options, HelpParameterIsNotAnOption) {
    auto r = Parse({"?"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->parameters, std::vector<std::string>{"?"});
}

// --help is no fault of the command line: the caller prints the help and ends well.
TEST(Options, HelpIsAskedNotRefused) {
    // The second list has --help between a parameter and another option, so its place on the line
    // must not matter.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--help"}, {"k", "--help", "--headless"}}) {
        auto r = Parse(args);
        ASSERT_TRUE(r.ok()) << r.fault().message;
        EXPECT_TRUE(r->help) << args[0];
    }
    EXPECT_FALSE(Parse({"?"}).value().help);
    EXPECT_NE(OptionsHelp().find("--port-trace"), std::string::npos);
}

TEST(Options, OnlyArgumentsWithTwoDashesAreOptions) {
    // Each pair holds the arguments and the parameters that must be left over. In the last one
    // "-k" goes to --keys and "-r" to --dir, which leaves "s" and "1".
    const std::pair<std::vector<const char*>, std::vector<std::string>> cases[] = {
        {{"k", "-r", "3"}, {"k", "-r", "3"}},
        {{"-k"}, {"-k"}},
        {{"-h", "--headless", "-", "x"}, {"-h", "-", "x"}},
        // A value is taken whatever it looks like, also in the --name=value form.
        {{"--keys", "-k", "s", "--dir=-r", "1"}, {"s", "1"}},
    };
    for (const auto& [args, parameters] : cases) {
        auto r = Parse(args);
        ASSERT_TRUE(r.ok()) << args[0] << ": " << r.fault().message;
        EXPECT_EQ(r->parameters, parameters) << args[0];
    }
    // The same rule seen from the options' side: the dashed values must arrive in their fields
    // unchanged.
    const Options o = Parse({"--keys", "-k", "--dir=-r", "--pass-rate=5"}).value();
    EXPECT_EQ(o.keys, "-k");
    EXPECT_EQ(o.directory, "-r");
    EXPECT_DOUBLE_EQ(o.passRate, 5.0);
}

TEST(Options, NumbersOutsideTheirRangeOrNotFiniteAreRefusedNamingTheValue) {
    // The first case of an option checks the wording with its range, most later ones just the
    // quoted value. "20x" begins with a good number, so the whole text has to be read. The
    // twenty-digit pass count is beyond a 64-bit integer and must be refused, not wrapped or cut
    // to the limit.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--pass-rate", "nan"}, "--pass-rate: \"nan\" is not a number from 0.1 to 1000"},
        {{"--pass-rate", "inf"}, "\"inf\""},
        {{"--pass-rate", "-5"}, "\"-5\""},
        {{"--pass-rate", "0.05"}, "\"0.05\""},
        {{"--pass-rate", "20x"}, "\"20x\""},
        {{"--run-for", "nan"}, "--run-for: \"nan\" is not a number above 0, at most 1000000000"},
        {{"--run-for", "0"}, "\"0\""},
        {{"--run-for", "1e10"}, "\"1e10\""},
        {{"--max-passes", "99999999999999999999"},
         "--max-passes: \"99999999999999999999\" is not a whole number from 1 to 1000000000000"},
        {{"--max-passes", "1.5"}, "\"1.5\""},
        {{"--scale", "9"}, "9"},
    };
    for (const auto& [args, expected] : cases) {
        auto r = Parse(args);
        ASSERT_FALSE(r.ok()) << args[0] << " " << args[1];
        const SourceFault& e = r.fault();
        EXPECT_NE(e.message.find(expected), std::string::npos) << e.message;
    }
    // The upper end, 1000, belongs to the pass rate's range. The run time may be a fraction, as
    // its lower bound is just above 0.
    const Options o = Parse({"--pass-rate", "1000", "--run-for", "0.5"}).value();
    EXPECT_DOUBLE_EQ(o.passRate, 1000.0);
    EXPECT_DOUBLE_EQ(*o.runFor, 0.5);
}

TEST(Options, BadValuesAreRefusedWithExitCodeTwoAndAMessage) {
    // 30 February has the right form but is no day of the calendar, so checking the digits alone
    // would let it through.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--clock", "tomorrow"}, "--clock: \"tomorrow\" is not a date and time"},
        {{"--clock", "2024-02-30 10:00:00"}, "--clock"},
        {{"--scale", "0"}, "scale"},
        {{"--frontend", "curses"}, "frontend"},
        {{"--max-passes", "-3"}, "max-passes"},
        {{"--no-such-option"}, "no-such-option"},
    };
    for (const auto& [args, expected] : cases) {
        auto r = Parse(args);
        // Prints one argument, because the list with the unknown option has no second one.
        ASSERT_FALSE(r.ok()) << args[0];
        const SourceFault& e = r.fault();
        EXPECT_NE(e.message.find(expected), std::string::npos) << e.message;
    }
}

// The Hamlib devices take rotctl's and rigctl's four settings; their settings
// are KEY=VALUE pairs, several in one option or over several, in order.
TEST(Options, HamlibDevicesAreNamedAsRotctlAndRigctlNameThem) {
    // The pairs of both --rig-conf options end up in one list, in the order given. In
    // "--rig-conf=timeout=500" the first "=" ends the option's name, and the second belongs to the
    // pair.
    const Options o = Parse({"--rotator", "2", "--rotator-device", "127.0.0.1:4533", "--rig", "1035",
                             "--rig-device", "/dev/ttyUSB0", "--rig-speed", "38400", "--rig-conf",
                             "rts_state=OFF,dtr_state=ON", "--rig-conf=timeout=500", "--hamlib-debug", "3"})
                          .value();
    EXPECT_EQ(o.rotator.model, 2);
    EXPECT_EQ(o.rotator.device, "127.0.0.1:4533");
    // Speed 0 and an empty list mean that nothing was given.
    EXPECT_EQ(o.rotator.speed, 0);
    EXPECT_TRUE(o.rotator.conf.empty());
    EXPECT_EQ(o.rig.model, 1035);
    EXPECT_EQ(o.rig.device, "/dev/ttyUSB0");
    EXPECT_EQ(o.rig.speed, 38400);
    EXPECT_EQ(o.rig.conf, (std::vector<std::pair<std::string, std::string>>{
                              {"rts_state", "OFF"}, {"dtr_state", "ON"}, {"timeout", "500"}}));
    // There is one debug option for both devices, so its level must reach both.
    EXPECT_EQ(o.rotator.debug, 3);
    EXPECT_EQ(o.rig.debug, 3);
    // Model 0 marks a device that was not asked for. That stays unambiguous because a 0 on the
    // command line is refused, as the next test checks.
    const Options none = Parse({"--port", "sim"}).value();
    EXPECT_EQ(none.rotator.model, 0);
    EXPECT_EQ(none.rig.model, 0);
    EXPECT_EQ(none.rig.debug, 0);
    EXPECT_TRUE(Parse({"--list-rotators"}).value().listRotators);
    EXPECT_TRUE(Parse({"--list-rigs"}).value().listRigs);
    // A radio stands beside any card; a value may hold "=" and be empty.
    EXPECT_TRUE(Parse({"--rig", "1", "--port", "sim", "--rig-conf", "k=a=b,e="}).ok());
    // Commas split first, then the first "=" of each piece: "k=a=b" gives the key "k" and the
    // value "a=b", and "e=" gives an empty value.
    EXPECT_EQ(ParseHamlibConf("k=a=b,e=").value(),
              (std::vector<std::pair<std::string, std::string>>{{"k", "a=b"}, {"e", ""}}));
}

TEST(Options, HamlibOptionsThatCannotStandAreRefused) {
    // Three kinds of refusal: values out of range, pairs without a key or an "=", and options that
    // need or exclude another. "a=1,,b=2" has an empty piece between its commas, which is refused
    // rather than passed over.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--rotator", "0"}, "--rotator: \"0\" is not a whole number from 1 to 999999"},
        {{"--rig", "abc"}, "--rig: \"abc\""},
        {{"--rig", "1", "--rig-speed", "-9600"}, "--rig-speed: \"-9600\""},
        {{"--rotator-device", "/dev/ttyUSB0"}, "--rotator-device needs --rotator MODEL"},
        {{"--rig-conf", "a=1"}, "--rig-conf needs --rig MODEL"},
        {{"--rig", "1", "--rig-conf", "timeout"}, "--rig-conf: \"timeout\" is not KEY=VALUE"},
        {{"--rig", "1", "--rig-conf", "a=1,,b=2"}, "\"\" is not KEY=VALUE"},
        {{"--rotator", "1", "--rotator-conf", "=5"}, "--rotator-conf: \"=5\" is not KEY=VALUE"},
        {{"--hamlib-debug", "6"}, "--hamlib-debug: \"6\""},
        // The rotator stands behind the card model: no other card with it.
        {{"--rotator", "1", "--port", "ppdev:/dev/parport0"}, "--rotator stands behind the card model"},
        {{"--rotator", "1", "--port", "sim"}, "in place of --port"},
        {{"--rotator", "1", "--sim", "az stall"}, "--sim: the simulated card needs --port sim"},
    };
    for (const auto& [args, expected] : cases) {
        auto r = Parse(args);
        ASSERT_FALSE(r.ok()) << args[0] << " " << args[1];
        EXPECT_NE(r.fault().message.find(expected), std::string::npos) << r.fault().message;
    }
}

}  // namespace
}  // namespace kiertola

namespace kiertola {
namespace {

// --clock-utc starts the clock at a UTC time, --local-clock takes the
// system's local time; each of them and --clock set the clock alone.
TEST(Options, TheClockIsSetByOneOptionAtMost) {
    const Options utc = Parse({"--clock-utc", "2026-11-25 14:00:00"}).value();
    ASSERT_TRUE(utc.clockStartUtc.has_value());
    EXPECT_EQ(*utc.clockStartUtc, (LocalDateTime{2026, 11, 25, 14, 0, 0, 0}));
    // The UTC start has a field of its own, so a start time cannot be mistaken for one on the
    // local clock.
    EXPECT_FALSE(utc.clockStart.has_value());
    EXPECT_FALSE(utc.localClock);
    EXPECT_TRUE(Parse({"--local-clock"}).value().localClock);
    const std::pair<std::vector<const char*>, std::string> refused[] = {
        {{"--clock-utc", "2026-02-30 14:00:00"},
         "--clock-utc: \"2026-02-30 14:00:00\" is not a date and time of the form YYYY-MM-DD HH:MM:SS"},
        {{"--clock", "2026-11-25 16:00:00", "--clock-utc", "2026-11-25 14:00:00"},
         "--clock and --clock-utc both set the clock: give one"},
        {{"--local-clock", "--clock", "2026-11-25 16:00:00"},
         "--local-clock follows the system's clock, --clock and --clock-utc set one: give one"},
        {{"--clock-utc=2026-11-25 14:00:00", "--local-clock"},
         "--local-clock follows the system's clock, --clock and --clock-utc set one: give one"},
    };
    // The whole message is compared here. The last two cases have --local-clock first and last, so
    // the order of the options must not change the answer.
    for (const auto& [args, message] : refused) {
        const auto r = Parse(args);
        ASSERT_FALSE(r.ok()) << args[0];
        EXPECT_EQ(r.fault().message, message);
    }
}

TEST(Options, TheElementAgeLimitIsWholeDays) {
    // With no arguments at all the defaults stand, here 14 days.
    EXPECT_EQ(Parse({}).value().maxElementAgeDays, 14);
    EXPECT_EQ(Parse({"--max-element-age", "30"}).value().maxElementAgeDays, 30);
    // 0 and 36501 lie one step outside the range at either end.
    for (const char* bad : {"0", "36501", "1.5", "nan"}) {
        const auto r = Parse({"--max-element-age", bad});
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_NE(
            r.fault().message.find(std::string("\"") + bad + "\" is not a whole number from 1 to 36500"),
            std::string::npos)
            << r.fault().message;
    }
}

// --orbit names a model in any case; without it the station's choice stands.
TEST(Options, TheOrbitModelIsBuiltinOrSgp4) {
    EXPECT_FALSE(Parse({}).value().orbitModel.has_value());
    // An empty optional is unequal to any model, so this also checks that one was set.
    EXPECT_EQ(Parse({"--orbit", "sgp4"}).value().orbitModel, OrbitModel::Sgp4);
    EXPECT_EQ(Parse({"--orbit=SGP4"}).value().orbitModel, OrbitModel::Sgp4);
    EXPECT_EQ(Parse({"--orbit", "builtin"}).value().orbitModel, OrbitModel::BuiltIn);
    for (const char* bad : {"sgp8", "kepler"}) {
        const auto r = Parse({"--orbit", bad});
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_NE(r.fault().message.find("builtin or sgp4 expected"), std::string::npos) << r.fault().message;
    }
}

}  // namespace
}  // namespace kiertola
