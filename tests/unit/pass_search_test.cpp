// The pass search as the tracking loop runs it: the track on the map, the
// real instant left alone, the next-satellite file after the search, the
// forced start of a satellite that is up, and the countdown lines with the
// map strips under them.
#include "program/pass_search.h"

#include <gtest/gtest.h>

#include <string>

#include "core/number_format.h"
#include "map/base_map.h"
#include "orbit/pass_prediction.h"
#include "orbit/propagation.h"
#include "platform/cp437.h"
#include "session.h"
#include "tracking_rig.h"

namespace kiertola::testing {
namespace {

constexpr double kStep = 10.0 / 86400;
constexpr double kLateEvening = 329.9;  // the ISS below Helsinki's horizon, its next pass after midnight

std::string IssFile() {
    ElementsRecord iss = DemoRecord("ISS (ZARYA)");
    iss.Name = "ISS";
    return ElementsFileOf({iss});
}

TEST(PassSearchLoop, SearchDrawsTheTrackAndLeavesTheRealInstant) {
    Session s;
    s.WriteFile("RADAT.SAT", IssFile());
    Program program;
    s.RunWith([&](Platform& p) {
        p.screen.EnterGraphics();
        TrackingRig rig(program, p, kStep);
        rig.Select("ISS", "", kLateEvening);
        const TimeBase real = program.satellite.time;

        ASSERT_TRUE(rig.Pass());  // the search starts at once
        EXPECT_EQ(s.TextAt(38, 1, 5), "QRX !");
        EXPECT_TRUE(program.status.RedrawStatus);
        EXPECT_FALSE(program.overlay.currentPosition);
        int steps = 1;
        while (rig.Pass()) {
            ++steps;
            ASSERT_EQ(program.satellite.time.CurrentDay, real.CurrentDay);
            ASSERT_EQ(program.satellite.time.ClockDayBase, real.ClockDayBase);
            ASSERT_EQ(program.satellite.time.ClockHHMMText, real.ClockHHMMText);
        }
        // Every step put its sub-satellite point on the track.
        EXPECT_EQ(steps, program.passes.Steps);
        EXPECT_EQ(program.overlay.lastTrackIndex, 150 + steps);
        EXPECT_TRUE(program.overlay.currentPosition);
        EXPECT_LT(program.satellite.state.Elevation, 0);  // the real instant's satellite
        EXPECT_NEAR(program.satellite.time.CurrentDay, real.CurrentDay + kStep, 1e-12);

        // The first pass after it: the next-satellite file, the pass lines,
        // the countdown line of the single satellite.
        EXPECT_TRUE(s.FileExists("ISS.NXT"));
        EXPECT_EQ(PhaseOf(program.passes), SearchPhase::Idle);
        const PassPrediction& pp = program.passes;
        EXPECT_EQ(s.TextAt(1, 1, 20), Cp437ToUtf8(pp.AosText));
        EXPECT_EQ(s.TextAt(27, 1, 24), Cp437ToUtf8(pp.PeakText));
        EXPECT_EQ(s.TextAt(59, 1, 20), Cp437ToUtf8(pp.LosText));
        EXPECT_EQ(s.TextAt(5, 9, 24), Cp437ToUtf8(CountdownLine(pp, 0, real.CurrentDay)));
        EXPECT_EQ(s.TextAt(5, 10, 24), std::string(24, ' '));  // no pair: no second line
    });
}

TEST(PassSearchLoop, ForcedStartAtAChangeWhileTheSatelliteIsUp) {
    Session s;
    s.WriteFile("RADAT.SAT", IssFile());
    Program program;
    s.RunWith([&](Platform& p) {
        TrackingRig rig(program, p, kStep);
        rig.Select("ISS", "", kLateEvening);
        rig.FinishSearch();
        const double rise = program.passes.Slots[0].AosDay, set = program.passes.Slots[0].LosDay;
        const double up = rise + 0.25 * (set - rise);

        rig.Select("ISS", "", up);
        OrbitOrientation o;
        ResetOrbitNumber(o);
        ASSERT_GT(
            SatelliteAt(program.satellite.elements.set, program.satellite.constants, o, DemoStation(), up)
                .ElevationWhole,
            0);
        EXPECT_TRUE(program.passes.ForcedStart);
        ASSERT_TRUE(rig.Pass());
        rig.FinishSearch();
        const PassSlot& slot = program.passes.Slots[0];
        EXPECT_EQ(slot.AosDay, up);  // the rise is now
        EXPECT_EQ(slot.AosClock, TimeAt(up).ClockHHMM);
        EXPECT_NEAR(slot.LosDay, set, 0.002 / 15.5);
        EXPECT_FALSE(program.passes.ForcedStart);
        // Tracking goes on through the pass, counting the minutes left.
        rig.Pass();
        EXPECT_TRUE(program.passes.PassLinesShown);
        EXPECT_TRUE(program.passes.SearchRequested);  // for after the set
        EXPECT_EQ(QsoRemainingText(program.passes, 0, program.satellite.state.ElevationWhole, rig.Now()),
                  "QSO " + FormatWhole((set - rig.Now()) * 1440, 4) + " min");
    });
}

TEST(PassSearchLoop, CountdownLinesOfAPairAndTheMapUnderTheCurrentOne) {
    Session s;
    Program program;
    s.RunWith([&](Platform& p) {
        Screen& screen = p.screen;
        screen.EnterGraphics();
        for (int x = 20; x <= 230; ++x)
            for (int y = 128; y <= 159; ++y) screen.PutPixel(x, y, (x + y) % 2 ? 1 : 2);
        SaveMapAreas(program.map, screen);
        program.map.shown = true;
        program.selection.Slots = {"AO-7", "FO-29"};
        program.selection.CurrentName = "AO-7";
        program.selection.TwoSatelliteMode = true;
        program.satellite.time = TimeAt(330.0);
        program.passes.Slots[0] = {330.0 + 83.0 / 1440, 122, 330.07, 40, " 18"};
        program.passes.Slots[1] = {330.0 + 30.0 / 1440, kClockCutShort, 0, 0, ""};

        program.satellite.state.ElevationWhole = -3;
        WriteCountdownLines(program, p);
        EXPECT_EQ(s.TextAt(5, 9, 24), " 1.  1.23 hh.mm  18 min ");
        EXPECT_EQ(s.TextAt(5, 10, 24), " 2.  0.30 hh.mm  El < 0 ");

        // Up: the current satellite's line gives way to the map under it.
        program.satellite.state.ElevationWhole = 4;
        WriteCountdownLines(program, p);
        for (int x = 20; x <= 230; ++x)
            for (int y = 128; y <= 143; ++y)
                ASSERT_EQ(screen.GetPixel(x, y), (x + y) % 2 ? 1 : 2) << x << "," << y;
        EXPECT_EQ(s.TextAt(5, 10, 24), " 2.  0.30 hh.mm  El < 0 ");

        // The other slot current: its line goes, slot 1's is written.
        program.selection.CurrentName = "FO-29";
        WriteCountdownLines(program, p);
        EXPECT_EQ(s.TextAt(5, 9, 24), " 1.  1.23 hh.mm  18 min ");
        for (int x = 20; x <= 230; ++x) ASSERT_EQ(screen.GetPixel(x, 150), (x + 150) % 2 ? 1 : 2) << x;
    });
}

}  // namespace
}  // namespace kiertola::testing
