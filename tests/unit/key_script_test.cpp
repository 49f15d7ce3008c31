/*
 * Checks key scripts in two halves: the parser and file reader, which turn text into numbered
 * steps or a fault, and the headless front end, which plays those steps to a program. In the
 * second half the fixture parses a script, hands it to a new front end and then acts as the
 * program itself, reading keys, ending passes and waiting. Time there is a clock that those calls
 * move forward, so exact microseconds can be expected; one test runs in real time and checks
 * bounds instead. A run that ends itself throws ProgramExit, whose code the tests compare.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kiertola {
namespace {

// ADD_FAILURE is used because gtest's ASSERT macros return without a value and so cannot stand in
// a function that returns one.
KeyScript Parse(std::string_view text) {
    auto r = ParseKeyScript(text);
    if (!r) ADD_FAILURE() << "line " << r.fault().line << ": " << r.fault().message;
    return std::move(r).value();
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
    // Four keys from the key line, seven characters from the quoted text, two from ab, then one
    // step each for wait, until, screenshot and dump. The indexes below follow: 0 to 3, 4 to 10,
    // 11 and 12, 13 to 16.
    ASSERT_EQ(s.steps.size(), 4u + 7u + 2u + 4u);
    EXPECT_EQ(s.steps[0].key, KeyPress::Extended(68));
    EXPECT_EQ(s.steps[1].key, KeyPress::Char(13));
    // The script is UTF-8, where ä takes two bytes; it becomes the single code page 437 character
    // 132.
    EXPECT_EQ(s.steps[3].key, KeyPress::Char(132));
    EXPECT_EQ(s.steps[3].line, 2);
    std::string typed;
    for (int i = 4; i < 11; ++i)
        typed.push_back(static_cast<char>(s.steps[static_cast<std::size_t>(i)].key.code));
    EXPECT_EQ(typed, " 5 \"x\" ");
    EXPECT_EQ(s.steps[13].kind, K::Wait);
    EXPECT_EQ(s.steps[13].milliseconds, 250);
    EXPECT_EQ(s.steps[14].kind, K::Until);
    // The blank before the line's end is dropped, while those inside the text stay.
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
        {"wait 9223372036854775807\n",
         "line 1: wait needs milliseconds, a whole number from 0 to 1000000000000: "
         "\"9223372036854775807\""},
        {"wait 99999999999999999999\n", "line 1: wait needs milliseconds"},
        {"wait 1000000000001\n", "line 1: wait needs milliseconds"},
        {"\n\ntype \"open\n", "line 3: closing quote missing"},
        {"type €\n", "line 1: text has a character outside code page 437"},
        {"key\n", "line 1: key name expected"},
        {"screenshot\n", "line 1: screenshot needs a file name"},
    };
    for (const auto& [text, expected] : cases) {
        auto r = ParseKeyScript(text);
        ASSERT_FALSE(r.ok()) << text;
        const auto& e = r.fault();
        // rfind from position 0 finds the expected text just at the start, so a case may give the
        // beginning of a message and leave out the rest.
        EXPECT_EQ(("line " + std::to_string(e.line) + ": " + e.message).rfind(expected, 0), 0u) << text;
    }
}

TEST(KeyScriptFile, OnlyARegularFileOfBoundedSizeIsRead) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("kiertola-keys-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string good = write("good.keys", "key a\nwait 5\n");
    const std::string bad = write("bad.keys", "key a\n\nkey Fx\n");
    // One byte over the bound, and a single long comment by its content, so that size is what has
    // it refused.
    const std::string large = write("large.keys", std::string(kMaxKeyScriptBytes + 1, '#'));
    const std::string fifo = (dir / "fifo.keys").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    auto read = ReadKeyScriptFile(good);
    ASSERT_TRUE(read.ok()) << read.fault().message;
    EXPECT_EQ(read->steps.size(), 2u);
    const std::pair<std::string, std::string> faults[] = {
        {bad, "key script " + bad + " line 3: unknown key name \"Fx\""},
        {large, "the key script " + large + " is larger than 1048576 bytes"},
        {dir.string(), "the key script " + dir.string() + " is not a regular file"},
        {fifo, "the key script " + fifo + " is not a regular file"},  // never opened: that would block
        {(dir / "missing.keys").string(), "cannot read the key script " + (dir / "missing.keys").string()},
    };
    for (const auto& [path, message] : faults) {
        read = ReadKeyScriptFile(path);
        ASSERT_FALSE(read.ok()) << path;
        // The whole message is compared here, path included, unlike the prefixes in the parser's
        // cases.
        EXPECT_EQ(read.fault().message, message);
    }
    std::filesystem::remove_all(dir);
}

// The screen is declared before the front end that uses it, so it is destroyed after it.
struct HeadlessFixture : ::testing::Test {
    Screen screen;
    std::unique_ptr<HeadlessFrontEnd> front;
    // Each call replaces the front end, so clock, passes and script begin anew; the screen keeps
    // what was written on it.
    void Start(std::string_view script, std::optional<int64_t> maxPasses = {},
               std::optional<double> runFor = {}, bool realTime = false) {
        HeadlessSettings s;
        s.realTime = realTime;
        // One second before the year ends, so that a wait of 1000 ms must carry through every
        // field of the date.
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
        // Reached when f returns without ending the program.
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
    // Not 1050000: the 50 ms of the pass already counted towards the script's wait.
    EXPECT_EQ(front->ElapsedMicros(), 1000000);
    EXPECT_EQ(front->Now(), (LocalDateTime{2025, 1, 1, 0, 0, 0, 0}));
}

TEST_F(HeadlessFixture, UntilHoldsKeysUntilTheScreenShowsTheText) {
    Start("until Valmis\nkey F10\n");
    EXPECT_FALSE(front->KeyPressed());
    screen.Write("Valmis");
    EXPECT_TRUE(front->KeyPressed());
    // An extended key takes two reads, first 0 and then its code, 68 for F10.
    EXPECT_EQ(front->ReadKey(), 0);
    EXPECT_EQ(front->ReadKey(), 68);
}

TEST_F(HeadlessFixture, ARunEndsInsteadOfHanging) {
    Start("key x\n");
    front->ReadKey();
    EXPECT_EQ(ExitOf([&] { front->ReadKey(); }), kExitScriptUsedUp);

    Start("until never shown\nkey x\n");
    // The read blocks, so nothing can write the awaited text any more; the run has to end rather
    // than wait for it.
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
    // Six waits of 300 ms make 1.8 s; the seventh would end at 2.1 s but is cut off at the bound.
    EXPECT_EQ(front->ElapsedMicros(), 2000000);

    Start("");  // without a bound a run ends after a virtual day
    EXPECT_EQ(ExitOf([&] {
                  for (;;) front->Wait(5000);
              }),
              kExitBoundReached);
    EXPECT_EQ(front->ElapsedMicros(), 86400LL * 1000000);
}

// With a rotator or radio behind the program the clock is the real one: from
// the same start, waits, paced passes, the script's waits and the bound take
// their real time, and passes are not raced through to catch up.
TEST_F(HeadlessFixture, InRealTimeWaitsPassesAndBoundsTakeTheirRealTime) {
    using namespace std::chrono_literals;
    using Steady = std::chrono::steady_clock;
    Start("wait 300\nkey b\n", std::nullopt, 1.5, true);
    const auto start = Steady::now();
    const auto since = [&] { return Steady::now() - start; };
    front->Wait(100);
    EXPECT_GE(since(), 100ms);
    for (int i = 0; i < 4; ++i) front->EndOfPass();  // the slots of 50 ms from the start
    EXPECT_GE(since(), 200ms);
    EXPECT_EQ(front->ReadKey(), 'b');  // at the end of the script's wait
    EXPECT_GE(since(), 300ms);
    // The date must be the same as clockStart in Start, or the difference is not the time run.
    const int64_t clock = ToMicros(front->Now()) - ToMicros(LocalDateTime{2024, 12, 31, 23, 59, 59, 0});
    EXPECT_GE(clock, 300000);
    // The steady clock is read after Now, so a larger value here would mean that the front end's
    // clock runs ahead of real time.
    EXPECT_LE(clock, std::chrono::duration_cast<std::chrono::microseconds>(since()).count());
    EXPECT_EQ(ExitOf([&] {
                  for (;;) front->EndOfPass();
              }),
              kExitBoundReached);
    EXPECT_GE(since(), 1500ms);
    EXPECT_LT(since(), 10s);
    // 1.5 s at 20 passes a second is 30; one more is allowed for the pass at the bound.
    EXPECT_LE(front->Passes(), 31);  // 20 a second for 1.5 s, not more
    EXPECT_GE(front->ElapsedMicros(), 1500000);
}

TEST_F(HeadlessFixture, OutputsThatCannotBeWrittenMakeFinishFail) {
    const std::string missing = "/nonexistent-kiertola-folder/out";
    Start("dump " + missing + ".txt\nkey a\n");
    front->ReadKey();
    // Reading the key plays the dump step before it, and that failure is remembered until Finish,
    // even with exit code 0.
    EXPECT_FALSE(front->Finish(0));  // the script's dump failed on the way

    // Pointers to members set one output at a time, so each must make Finish fail by itself.
    for (const auto set :
         {&HeadlessSettings::dump, &HeadlessSettings::screenshot, &HeadlessSettings::toneLog}) {
        HeadlessSettings s;
        s.*set = missing;
        HeadlessFrontEnd headless(screen, std::move(s));
        EXPECT_FALSE(headless.Finish(0));
    }
    // With no outputs asked for, Finish succeeds, which ties the failures above to the paths.
    HeadlessFrontEnd fine(screen, HeadlessSettings{});
    EXPECT_TRUE(fine.Finish(0));
}

// A report is what the program wrote after the last key it read, when it
// ended by itself; the ends the front end makes are none.
TEST_F(HeadlessFixture, AReportIsTextWrittenAfterTheLastKeyWhenTheProgramEndsByItself) {
    Start("key a\n");
    EXPECT_FALSE(front->EndedWithReport(screen));  // a blank screen
    screen.Write("Tiedosto ASETUS.DTA puuttuu");
    EXPECT_TRUE(front->EndedWithReport(screen));  // written before any key
    front->ReadKey();
    // The text is still on the screen, but reading a key makes it old; something must be written
    // afterwards to count as a report.
    EXPECT_FALSE(front->EndedWithReport(screen));  // the operator's key ended it
    screen.GotoXY(1, 3);
    screen.Write("  Runtime error 100 at X  ");
    EXPECT_TRUE(front->EndedWithReport(screen));
    // Leading blanks and the empty second row are kept; trailing blanks and the empty rows below
    // are not.
    EXPECT_EQ(ShownText(screen), "Tiedosto ASETUS.DTA puuttuu\n\n  Runtime error 100 at X\n");
    EXPECT_EQ(ExitOf([&] { front->ReadKey(); }), kExitScriptUsedUp);
    EXPECT_FALSE(front->EndedWithReport(screen));  // the script ran out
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
    // Frequency, start and length, the times in microseconds. A new tone ends the one before it,
    // as 500 does at 300000, and Finish ends the last at 805000. The beep is logged as 800 for
    // 60000 but does not move the clock, so the tone after it starts at 800000 as well.
    const std::vector<ToneRecord> expected = {
        {1000, 0, 300000}, {500, 300000, 500000}, {800, 800000, 60000}, {2000, 800000, 5000}};
    EXPECT_EQ(front->Tones(), expected);
    // The text puts the start first, then the frequency and the length, with times in milliseconds
    // to three decimals.
    EXPECT_EQ(front->ToneLogText(),
              "0.000 1000 300.000\n300.000 500 500.000\n800.000 800 60.000\n800.000 2000 5.000\n");
}

}  // namespace
}  // namespace kiertola
