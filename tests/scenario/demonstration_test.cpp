// The display check of --demo-screens through the headless front end.
#include "program/demonstration.h"

#include <gtest/gtest.h>

#include "session.h"

namespace kiertola::testing {
namespace {

TEST(Demonstration, TextScreenThenGraphicsWithTextOverIt) {
    Session s;
    // The dump is queued ahead of F10, the key that lets the run return 0, so it catches the
    // graphics screen while it is still up.
    s.Until("Paina jotain")
        .Key("Enter")
        .Until("lopettaaksesi")
        .Script("dump " + (s.Dir() / "graphics.txt").string());
    s.Key("F10");
    EXPECT_EQ(s.RunWith(DemonstrationScreens), 0);
    const std::string graphics = s.ReadFile("graphics.txt");
    EXPECT_NE(graphics.find("Grafiikkatila 640 x 480, 16 väriä"), std::string::npos) << graphics;
}

TEST(Demonstration, HeadlessRunsAreDeterministic) {
    // Each call has its own session and the same set clock, so no state carries over and the time
    // of day cannot make the two outputs differ.
    auto run = [](const std::string& tag, std::string& dump, std::string& png) {
        Session s;
        s.Clock("2024-12-31 23:59:30").Until("Paina jotain").WaitMs(700).Key("a").Until("lopettaaksesi");
        s.Script("screenshot " + (s.Dir() / (tag + ".png")).string());
        s.Script("dump " + (s.Dir() / (tag + ".txt")).string());
        // No key follows the second wait, so the run ends with the script used up, after both
        // files are written.
        EXPECT_EQ(s.RunWith(DemonstrationScreens), kExitScriptUsedUp);
        dump = s.ReadFile(tag + ".txt");
        png = s.ReadFile(tag + ".png");
    };
    std::string dump1, png1, dump2, png2;
    run("first", dump1, png1);
    run("second", dump2, png2);
    // Two empty screenshots would compare equal, so the first must hold something for the match to
    // count.
    EXPECT_FALSE(png1.empty());
    EXPECT_EQ(dump1, dump2);
    EXPECT_EQ(png1, png2);
}

TEST(Demonstration, AScriptThatNeverSeesItsTextEndsTheRun) {
    Session s;
    s.Until("no such text").Key("Enter");
    EXPECT_EQ(s.RunWith(DemonstrationScreens), kExitScriptUsedUp);
    EXPECT_NE(s.Outcome().endReason.find("does not show \"no such text\""), std::string::npos);
    EXPECT_TRUE(s.screen().Shows("K I E R T O L A"));
}

}  // namespace
}  // namespace kiertola::testing
