#include "platform/options.h"

#include <gtest/gtest.h>

namespace kiertola {
namespace {

std::variant<Options, UsageError> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "kiertola");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, PositionalParametersAreTheFirstThreeNonOptions) {
    auto r = Parse({"--headless", "k", "--clock", "2024-12-02 12:00:00", "R", "24", "extra"});
    ASSERT_TRUE(std::holds_alternative<Options>(r)) << std::get<UsageError>(r).message;
    const Options& o = std::get<Options>(r);
    EXPECT_EQ(o.parameters, (std::vector<std::string>{"k", "R", "24"}));
    EXPECT_EQ(o.frontEnd, Options::FrontEndKind::Headless);
    ASSERT_TRUE(o.clockStart.has_value());
    EXPECT_EQ(o.clockStart->hour, 12);
    EXPECT_EQ(o.scale, 2);
    EXPECT_DOUBLE_EQ(o.passRate, 20.0);
}

TEST(Options, HelpParameterIsNotAnOption) {
    auto r = Parse({"?"});
    ASSERT_TRUE(std::holds_alternative<Options>(r));
    EXPECT_EQ(std::get<Options>(r).parameters, std::vector<std::string>{"?"});
}

TEST(Options, BadValuesAreRefusedWithExitCodeTwoAndAMessage) {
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
        ASSERT_TRUE(std::holds_alternative<UsageError>(r)) << args[0];
        const UsageError& e = std::get<UsageError>(r);
        EXPECT_EQ(e.exitCode, 2) << args[0];
        EXPECT_NE(e.message.find(expected), std::string::npos) << e.message;
    }
}

}  // namespace
}  // namespace kiertola
