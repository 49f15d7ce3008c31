// What the tracking screen keeps and what it loses: the direction-correction
// question of F1, the return from the tracking tables (F9) and the satellite
// change leave no text of theirs or of the satellite before, bring back what
// is still true, and the text grid (what a dump shows) always matches the
// picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_shots.h"
#include "orbit/pass_prediction.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "program/status_display.h"
#include "session.h"
#include "watching_front.h"

namespace kiertola::testing {
namespace {

// Whether the picture shows the character the grid holds in the cell: every
// pixel of its glyph is in its colour.
bool Pictured(const Screen& s, int column, int row) {
    const TextCell& cell = s.Cell(column, row);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if ((kFont8x16[cell.ch][y] & (0x80 >> x)) &&
                s.GetPixel((column - 1) * 8 + x, (row - 1) * 16 + y) != cell.fg)
                return false;
    return true;
}

// The row as the dump gives it, with "?" for a character that only the grid
// holds, without its trailing blanks.
std::string PicturedRow(const Screen& s, int row) {
    std::string bytes;
    for (int c = 1; c <= kTextColumns; ++c)
        bytes.push_back(Pictured(s, c, row) ? static_cast<char>(s.Cell(c, row).ch) : '?');
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return Cp437ToUtf8(bytes);
}

// A tracking table for F9 to list.
void WriteTable(Session& s) {
    s.WriteFile("ISS.LOC", " ISS asemalta Helsinki\r\n UTC       Az   El\r\n");
}

constexpr int kKeyBarColour = kLightRed;
constexpr int kRow14Top = 13 * 16;

TEST(LeftOnScreen, TheDirectionQuestionHasRow14ToItselfWhileItIsOpen) {
    Session s;
    WriteDemoFiles(s);
    s.SimCard().RunFor(120);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::Card);
    s.WaitMs(20000).Key("F1").Until("Suuntakorjaus (on   0) ? ");
    ASSERT_EQ(s.Run(), kExitScriptUsedUp) << s.Outcome().endReason;
    // Nothing of the key bar, "=EXIT" neither, beside the question.
    for (int y = kRow14Top; y < kRow14Top + 16; ++y)
        for (int x = 3 * 8; x < kGraphicsWidth; ++x)
            ASSERT_NE(s.screen().GetPixel(x, y), kKeyBarColour) << x << "," << y;
    EXPECT_EQ(s.RowTrimmed(14), std::string(13, ' ') + "Suuntakorjaus (on   0) ?");
}

TEST(LeftOnScreen, TheDirectionAnswersLeaveNothingOnRows14And15) {
    Session s;
    WriteDemoFiles(s);
    s.SimCard().RunFor(120);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::Card);
    s.WaitMs(20000).Key("F1").Until("Suuntakorjaus (on   0) ? ").Type("5").Key("Enter");
    // An answer longer than the row: what does not fit is not taken, and the
    // number it makes, beyond a whole turn, is asked again.
    s.Until("Korkeuskorjaus (on   0) ? ").Type(std::string(300, '7')).Key("Enter");
    s.Until("Korkeuskorjaus (on   0) ? ").Type("12").Key("Enter");
    s.WaitMs(5000).Key("F10");
    Shot closed{[](const Program& pr) { return pr.antenna.ElCorrection == 12; }, 40};
    Shot before{[](const Program& pr) { return pr.satellite.time.UtcHours > 14.0 + 10.0 / 3600; }, 0};
    ASSERT_EQ(RunShots(s, {&closed, &before}), 0) << s.Outcome().endReason;
    ASSERT_TRUE(closed.screen && before.screen);
    const Screen& after = *closed.screen;
    EXPECT_EQ(PicturedRow(after, 14), "");
    EXPECT_EQ(PicturedRow(after, 15), PicturedRow(*before.screen, 15));
    for (int row = 16; row <= kTextRows; ++row) EXPECT_EQ(PicturedRow(after, row), "") << row;
    // Row 14 shows the key bar again and nothing else.
    Screen bar;
    bar.EnterGraphics();
    bar.SetColor(kKeyBarColour);
    bar.OutTextXY(kKeyBarX, kKeyBarY, KeyBarText(true, true, false));
    for (int y = kRow14Top; y < kRow14Top + 16; ++y)
        for (int x = 3 * 8; x < kGraphicsWidth; ++x)
            ASSERT_EQ(after.GetPixel(x, y), bar.GetPixel(x, y)) << x << "," << y;
}

TEST(LeftOnScreen, TheReturnFromTheTablesBringsBackTheModeLabelsOfRow1) {
    Session s;
    WriteDemoFiles(s);
    // AO-10, up, with its phase schedule.
    WriteTable(s);
    s.RunFor(120);
    StartDemoAt(s, "2026-11-25 17:10:00", 3, Antennas::None);
    s.Until("asentotiedot (ohjelmaselostus) annetaan k/e ? ").Key("e");
    s.Until("Modealue").WaitMs(3000);
    s.Script("dump " + (s.Dir() / "before.txt").string());
    s.Key("F9").Until("Anna luettavan tiedoston No tai 0 ").Type("0").Key("Enter").WaitMs(3000);
    s.Script("dump " + (s.Dir() / "after.txt").string());
    s.Key("F10");
    ASSERT_EQ(RunShots(s, {}), 0) << s.Outcome().endReason;
    const auto row1 = [&](const std::string& file) { return DumpRow(s.ReadFile(file), 1); };
    EXPECT_EQ(row1("before.txt").substr(0, 35), "Modealue    0-255             Mode ");
    EXPECT_EQ(row1("after.txt").substr(0, 35), row1("before.txt").substr(0, 35));
}

TEST(LeftOnScreen, ASearchGoesOnShowingQrxAfterTheTables) {
    Session s;
    WriteDemoFiles(s);
    WriteTable(s);
    s.RunFor(120);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
    s.Until("QRX !").Key("F9").Until("Anna luettavan tiedoston No tai 0 ").Type("0").Key("Enter");
    s.Until("AOS: UTC").Key("F10");
    std::vector<std::string> shown;  // row 1 after every search step that leaves the search running
    Program program;
    const int code = RunDemo(s, program, [&](const Program& pr, const Platform& p, PassEnd end) {
        const SearchPhase phase = PhaseOf(pr.passes);
        if (end == PassEnd::SearchStep && (phase == SearchPhase::AosPhase || phase == SearchPhase::LosPhase))
            shown.push_back(PicturedRow(p.screen, 1));
    });
    ASSERT_EQ(code, 0) << s.Outcome().endReason;
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(shown, std::vector<std::string>(shown.size(), std::string(37, ' ') + "QRX !"));
}

TEST(LeftOnScreen, WhileTheSatelliteIsUpItsCountdownIsNeitherOnTheMapNorInTheDump) {
    Session s;
    WriteDemoFiles(s);
    s.RunFor(30 * 60);
    StartDemoAt(s, "2026-11-25 16:20:00", 1, Antennas::None);
    s.Until("Lev ").WaitMs(5000).Key("F10");
    Shot up{[](const Program& pr) { return pr.satellite.state.ElevationWhole >= 0; }, 20};
    ASSERT_EQ(RunShots(s, {&up}), 0) << s.Outcome().endReason;
    ASSERT_TRUE(up.screen);
    EXPECT_EQ(PicturedRow(*up.screen, 9), "");
}

TEST(LeftOnScreen, ASatelliteChangeLeavesNothingOfTheSatelliteBefore) {
    Session s;
    WriteDemoFiles(s);
    // The ISS with its RIT line on row 11; AO-10, which has no frequencies;
    // the ISS again, whose name is shorter.
    s.RunFor(300);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
    s.Until(" Frit= ").WaitMs(3000);
    ChangeToSatellite(s, 3);
    s.Until("asentotiedot (ohjelmaselostus) annetaan k/e ? ").Key("e").Until("1. AO-10").WaitMs(10000);
    ChangeToSatellite(s, 1);
    s.Until("1. ISS").WaitMs(10000).Key("F10");
    bool ao10 = false;
    Shot onAo10{[&](const Program& pr) { return ao10 = ao10 || pr.selection.CurrentName == "AO-10"; }, 100};
    Shot backOnIss{[&](const Program& pr) { return ao10 && pr.selection.CurrentName == "ISS"; }, 100};
    ASSERT_EQ(RunShots(s, {&onAo10, &backOnIss}), 0) << s.Outcome().endReason;
    ASSERT_TRUE(onAo10.screen && backOnIss.screen);
    EXPECT_EQ(PicturedRow(*onAo10.screen, 11), "");
    const auto nameOnRow13 = [](const Screen& screen) {
        return (PicturedRow(screen, 13) + std::string(30, ' ')).substr(0, 30);
    };
    EXPECT_EQ(nameOnRow13(*onAo10.screen), "     1. AO-10" + std::string(17, ' '));
    EXPECT_EQ(nameOnRow13(*backOnIss.screen), "     1. ISS" + std::string(19, ' '));
}

}  // namespace
}  // namespace kiertola::testing
