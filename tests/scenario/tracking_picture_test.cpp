// The tracking screen's picture on the demo station: the F9 hint without
// antenna control, the footprint in the passes after a satellite change, and
// the attitude label that a change to a satellite without attitude mode takes
// away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_shots.h"
#include "map/base_map.h"
#include "platform/cp437.h"
#include "session.h"

namespace kiertola::testing {
namespace {

TEST(TrackingPicture, WithoutAntennaControlTheF9HintStandsUnderTheKeyBar) {
    Session s;
    WriteDemoFiles(s);
    s.RunFor(120);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
    s.WaitMs(5000).Key("F10");
    Shot shot{[](const Program&) { return true; }, 20};
    ASSERT_EQ(RunShots(s, {&shot}), 0) << s.Outcome().endReason;
    ASSERT_TRUE(shot.screen);
    // Rows 15 and 16 hold the hint in the 8 x 8 font, light red, its top-left
    // corner at (118, 228), and nothing else.
    Screen hint;
    hint.EnterGraphics();
    hint.SetColor(kLightRed);
    hint.OutTextXY(118, 228, cp437("F9=SEURANTATAULUKOT .LOC       "));
    for (int y = 14 * 16; y < 16 * 16; ++y)
        for (int x = 0; x < kGraphicsWidth; ++x)
            ASSERT_EQ(shot.screen->GetPixel(x, y), hint.GetPixel(x, y)) << x << "," << y;
}

// The map's pixels inside the frame that no text cell covers in either screen.
std::vector<int> MapPixelsApart(const Screen& a, const Screen& b) {
    std::vector<int> apart;
    for (int y = kMapInteriorTop; y <= kMapInteriorBottom; ++y)
        for (int x = kMapInteriorLeft; x <= kMapInteriorRight; ++x) {
            const int column = x / 8 + 1, row = y / 16 + 1;
            if (a.Cell(column, row).ch != ' ' || b.Cell(column, row).ch != ' ') continue;
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) apart.push_back(y * kGraphicsWidth + x);
        }
    return apart;
}

TEST(TrackingPicture, TheFootprintDrawnAtASatelliteChangeStaysUntilItsRefresh) {
    Session s;
    WriteDemoFiles(s);
    s.RunFor(300);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
    s.WaitMs(30000);
    ChangeToSatellite(s, 2);  // AO-7
    s.Until("1. AO-7").WaitMs(10000).Key("F10");
    const auto onAo7 = [](const Program& pr) { return pr.selection.CurrentName == "AO-7"; };
    Shot first{onAo7, 10}, second{onAo7, 11}, third{onAo7, 12};
    ASSERT_EQ(RunShots(s, {&first, &second, &third}), 0) << s.Outcome().endReason;
    ASSERT_TRUE(first.screen && second.screen && third.screen);
    EXPECT_EQ(MapPixelsApart(*first.screen, *second.screen), std::vector<int>{});
    EXPECT_EQ(MapPixelsApart(*second.screen, *third.screen), std::vector<int>{});
}

TEST(TrackingPicture, AChangeToASatelliteWithoutAttitudeModeTakesTheAttitudeLabelAway) {
    Session s;
    WriteDemoFiles(s);
    s.RunFor(300);
    StartDemoAt(s, "2026-11-25 16:00:00", 3, Antennas::None);  // AO-10
    s.Until("asentotiedot (ohjelmaselostus) annetaan k/e ? ").Key("e").Until("Antennikulma").WaitMs(3000);
    ChangeToSatellite(s, 1);
    s.Until("1. ISS").WaitMs(5000).Key("F10");
    Shot onAo10{[](const Program& pr) { return pr.satellite.attitude.AttitudeMode; }, 20};
    Shot onIss{[](const Program& pr) { return pr.selection.CurrentName == "ISS"; }, 20};
    ASSERT_EQ(RunShots(s, {&onAo10, &onIss}), 0) << s.Outcome().endReason;
    ASSERT_TRUE(onAo10.screen && onIss.screen);
    const auto right = [](const Screen& screen) { return screen.RowText(2).substr(52); };
    EXPECT_EQ(right(*onAo10.screen).substr(0, 13), "Antennikulma ");
    EXPECT_EQ(right(*onIss.screen), std::string(28, ' '));
}

}  // namespace
}  // namespace kiertola::testing
