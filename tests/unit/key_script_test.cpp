#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kiertola {
namespace {

KeyScript Parse(std::string_view text) {
    auto r = ParseKeyScript(text);
    if (auto* e = std::get_if<ScriptError>(&r)) ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return std::get<KeyScript>(r);
}

TEST(KeyScript, ParsesEveryCommand) {
    const KeyScript s = Parse(
        "# a comment\n"
        "key F10 Enter k ä\r\n"
        "\n"
        "type \" 5 \\\"x\\\" \"\n"
        "type ab\n"
        "wait 250\n"
        "until Toisto k/e ? \n"
        "screenshot out.png\n"
        "dump out.txt\n");
    using K = ScriptStep::Kind;
    ASSERT_EQ(s.steps.size(), 4u + 7u + 2u + 4u);
    EXPECT_EQ(s.steps[0].key, KeyPress::Extended(68));
    EXPECT_EQ(s.steps[1].key, KeyPress::Char(13));
    EXPECT_EQ(s.steps[3].key, KeyPress::Char(132));
    EXPECT_EQ(s.steps[3].line, 2);
    std::string typed;
    for (int i = 4; i < 11; ++i)
        typed.push_back(static_cast<char>(s.steps[static_cast<std::size_t>(i)].key.code));
    EXPECT_EQ(typed, " 5 \"x\" ");
    EXPECT_EQ(s.steps[13].kind, K::Wait);
    EXPECT_EQ(s.steps[13].milliseconds, 250);
    EXPECT_EQ(s.steps[14].kind, K::Until);
    EXPECT_EQ(s.steps[14].text, "Toisto k/e ?");
    EXPECT_EQ(s.steps[15].kind, K::Screenshot);
    EXPECT_EQ(s.steps[16].kind, K::Dump);
    EXPECT_EQ(s.steps[16].text, "out.txt");
}

TEST(KeyScript, FaultsNameTheLineAndTheProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"key F1\nkey Fx\n", "line 2: unknown key name \"Fx\""},
        {"press F1\n", "line 1: unknown command \"press\""},
        {"wait soon\n", "line 1: wait needs milliseconds"},
        {"wait -5\n", "line 1: wait needs milliseconds"},
        {"\n\ntype \"open\n", "line 3: closing quote missing"},
        {"type €\n", "line 1: text has a character outside code page 437"},
        {"key\n", "line 1: key name expected"},
        {"screenshot\n", "line 1: screenshot needs a file name"},
    };
    for (const auto& [text, expected] : cases) {
        auto r = ParseKeyScript(text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(r)) << text;
        const auto& e = std::get<ScriptError>(r);
        EXPECT_EQ(("line " + std::to_string(e.line) + ": " + e.message).rfind(expected, 0), 0u) << text;
    }
}

struct HeadlessFixture : ::testing::Test {
    Screen screen;
    std::unique_ptr<HeadlessFrontEnd> front;
    void Start(std::string_view script, std::optional<int64_t> maxPasses = {},
               std::optional<double> runFor = {}) {
        HeadlessSettings s;
        s.clockStart = LocalDateTime{2024, 12, 31, 23, 59, 59, 0};
        s.script = Parse(script);
        s.maxPasses = maxPasses;
        s.runFor = runFor;
        front = std::make_unique<HeadlessFrontEnd>(screen, std::move(s));
    }
    int ExitOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ProgramExit& e) {
            return e.code;
        }
        return -1;
    }
};

TEST_F(HeadlessFixture, AWaitHoldsKeysWhileTheProgramPollsAndPassesTimeWhenItBlocks) {
    Start("key a\nwait 1000\nkey b\n");
    EXPECT_EQ(front->ReadKey(), 'a');
    EXPECT_FALSE(front->KeyPressed());
    front->EndOfPass();  // 50 ms at 20 passes a second
    EXPECT_EQ(front->ElapsedMicros(), 50000);
    EXPECT_FALSE(front->KeyPressed());
    EXPECT_EQ(front->ReadKey(), 'b');  // blocks: the virtual clock runs to the end of the wait
    EXPECT_EQ(front->ElapsedMicros(), 1000000);
    EXPECT_EQ(front->Now(), (LocalDateTime{2025, 1, 1, 0, 0, 0, 0}));
}

TEST_F(HeadlessFixture, UntilHoldsKeysUntilTheScreenShowsTheText) {
    Start("until Valmis\nkey F10\n");
    EXPECT_FALSE(front->KeyPressed());
    screen.Write("Valmis");
    EXPECT_TRUE(front->KeyPressed());
    EXPECT_EQ(front->ReadKey(), 0);
    EXPECT_EQ(front->ReadKey(), 68);
}

TEST_F(HeadlessFixture, ARunEndsInsteadOfHanging) {
    Start("key x\n");
    front->ReadKey();
    EXPECT_EQ(ExitOf([&] { front->ReadKey(); }), kExitScriptUsedUp);

    Start("until never shown\nkey x\n");
    EXPECT_EQ(ExitOf([&] { front->ReadKey(); }), kExitScriptUsedUp);

    Start("", 3);
    EXPECT_EQ(ExitOf([&] {
                  for (;;) front->EndOfPass();
              }),
              kExitBoundReached);
    EXPECT_EQ(front->Passes(), 3);

    Start("", std::nullopt, 2.0);
    EXPECT_EQ(ExitOf([&] {
                  for (;;) front->Wait(300);
              }),
              kExitBoundReached);
    EXPECT_EQ(front->ElapsedMicros(), 2000000);

    Start("");  // without a bound a run ends after a virtual day
    EXPECT_EQ(ExitOf([&] {
                  for (;;) front->Wait(5000);
              }),
              kExitBoundReached);
    EXPECT_EQ(front->ElapsedMicros(), 86400LL * 1000000);
}

TEST_F(HeadlessFixture, TonesAreLoggedWithStartAndLength) {
    Start("");
    front->Tone(1000);
    front->Wait(300);
    front->Tone(500);
    front->Wait(500);
    front->NoTone();
    front->Beep();
    front->Tone(2000);
    front->Wait(5);
    front->Finish(0);
    const std::vector<ToneRecord> expected = {
        {1000, 0, 300000}, {500, 300000, 500000}, {800, 800000, 60000}, {2000, 800000, 5000}};
    EXPECT_EQ(front->Tones(), expected);
    EXPECT_EQ(front->ToneLogText(),
              "0.000 1000 300.000\n300.000 500 500.000\n800.000 800 60.000\n800.000 2000 5.000\n");
}

}  // namespace
}  // namespace kiertola
