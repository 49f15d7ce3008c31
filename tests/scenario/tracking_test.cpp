// The tracking loop on the demo station: a satellite chosen, followed pass
// after pass on the virtual clock, and the keys of the loop.
#include "program/tracking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/number_format.h"
#include "data/tool.h"
#include "demo_run.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "program/startup.h"
#include "session.h"

namespace kiertola::testing {
namespace {

void WriteDemo(Session& s) {
    static const data::BuildResult demo =
        data::BuildFromSetupFile(std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
    ASSERT_TRUE(demo.ok());
    for (const auto& [name, bytes] : demo.files) s.WriteFile(name, bytes);
}

// Through the start-up of the demo: Helsinki, no test mode (or the step
// given), then satellite number n of the catalogue alone.
void StartDemo(Session& s, int satellite, int testStep = 0) {
    WriteDemo(s);
    s.Clock("2026-11-25 16:00:00");
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ");
    if (testStep > 0) {
        s.Key("k").Until("Aika-askeleen lisäys sekuntia ? ").Type(std::to_string(testStep)).Key("Enter");
    } else {
        s.Key("e");
    }
    s.Until("PC-ohjaus").Key("Space");
    s.Until("Ei antennien ohjausta <F2>").Key("F2");
    s.Until("vuorottelu seurannassa k/e ? ").Key("e");
    s.Until("Valitaan satelliitti").Type(std::to_string(satellite)).Key("Enter");
}

int RunProgram(Session& s, Program& program) {
    return s.RunWith([&](Platform& p) {
        StartUp(program, p, {});
        RunTracking(program, p);
    });
}

TEST(Tracking, AMinuteOfTheDemoSatelliteFollowsTheOrbitModelAndF10Ends) {
    Session s;
    StartDemo(s, 1);
    s.WaitMs(60000).Key("F10");
    Program program;
    ASSERT_EQ(RunProgram(s, program), 0) << s.Dump();
    // F10 leaves a cleared text screen.
    EXPECT_EQ(s.screen().mode(), Screen::Mode::Text);
    EXPECT_EQ(s.RowTrimmed(1), "");

    // The instant of the last pass: 14:00 UTC (the demo's clock is two hours
    // ahead) plus the virtual time run, on the scale of the 2026 epoch year.
    const SatelliteSection& sat = program.satellite;
    const double elapsedDays = static_cast<double>(s.ElapsedMicros()) / 86400e6;
    const double clockStart = 329 + 14.0 / 24;  // 25 November
    EXPECT_NEAR(sat.time.CurrentDay, clockStart + elapsedDays, 2.0 / 86400);
    EXPECT_GT(elapsedDays * 86400, 60);

    // The orbit model at that instant, from scratch (its orientation taken
    // now rather than at the start of the revolution, a few metres apart).
    const ElementSet& set = sat.elements.set;
    const SatelliteConstants constants =
        PrepareSatellite(set, sat.time.StartDay, program.station.Geometry, sat.attitude);
    OrbitOrientation orientation;
    const SatelliteState expected =
        SatelliteAt(set, constants, orientation, program.station.Geometry, sat.time.CurrentDay);
    EXPECT_NEAR(sat.state.Elevation, expected.Elevation, 0.01);
    EXPECT_NEAR(sat.state.Azimuth, expected.Azimuth, 0.001);
    EXPECT_NEAR(sat.state.Range, expected.Range, 1);
    EXPECT_EQ(sat.state.OrbitPhase, expected.OrbitPhase);
}

TEST(Tracking, TheStatusLinesShowThePassOfTheOrbitModel) {
    // Half a minute of passes after the selection; the screen of the last one.
    Session s;
    StartDemo(s, 1);
    s.MaxPasses(600);
    Program program;
    ASSERT_EQ(RunProgram(s, program), kExitBoundReached);
    const SatelliteSection& sat = program.satellite;
    const SatelliteState& st = sat.state;
    EXPECT_EQ(s.TextAt(6, 3, 3), FormatWhole(st.ElevationWhole, 3));
    EXPECT_EQ(s.TextAt(13, 3, 3), FormatWhole(st.AzimuthWhole, 3));
    EXPECT_EQ(s.TextAt(48, 3, 3), FormatWhole(st.OrbitPhase, 3));
    EXPECT_EQ(s.TextAt(67, 3, 6), FormatWhole(sat.orientation.OrbitNumber, 6));
    EXPECT_EQ(s.TextAt(32, 3, 8), "25.11.26");
    EXPECT_EQ(s.TextAt(1, 2, 21), "Etaisyys maapallosta ");
    EXPECT_EQ(s.TextAt(22, 2, 5), FormatWhole(st.Height, 5));
    EXPECT_EQ(s.TextAt(41, 2, 5), FormatWhole(st.Range + 0.5, 5));
    // The UTC time of the last pass: 14:00 and the start-up's pauses and the passes run.
    EXPECT_EQ(s.TextAt(36, 12, 10), sat.time.UtcTimeText);
    EXPECT_EQ(s.TextAt(36, 12, 7), " 14.00.");
    // A single satellite: row 13 names it as the first, rows 11 and 12 are empty.
    const std::string& name = program.selection.CurrentName;
    EXPECT_EQ(s.TextAt(5, 13, static_cast<int>(name.size()) + 5), " 1. " + name + " ");
    EXPECT_EQ(s.TextAt(5, 11, 30), std::string(30, ' '));
}

TEST(Tracking, F2AndF3StepThePulseIntervalWithinItsLimits) {
    // The demo's pulse step is 10: F3 raises 10 to 1010 in steps of 100 and
    // stops there; F2 lowers it by 100 while it is above 100, down to 10.
    struct Case {
        int f3, f2, interval;
    };
    for (const Case& c : {Case{3, 0, 310}, Case{12, 0, 1010}, Case{12, 6, 410}, Case{12, 12, 10}}) {
        Session s;
        StartDemo(s, 1);
        s.WaitMs(1000);
        for (int i = 0; i < c.f3; ++i) s.Key("F3").WaitMs(100);
        for (int i = 0; i < c.f2; ++i) s.Key("F2").WaitMs(100);
        s.Key("F10");
        Program program;
        ASSERT_EQ(RunProgram(s, program), 0);
        EXPECT_EQ(program.tracking.PulseInterval, c.interval) << c.f3 << " " << c.f2;
    }
}

TEST(Tracking, TestModeRacesTheClockByFiveStepsAPassBelowTheHorizon) {
    // Step 30 with the satellite far below the horizon: 150 s a pass.
    Session s;
    StartDemo(s, 1, 30);
    Program program;
    s.WaitMs(200).Key("F10");
    ASSERT_EQ(RunProgram(s, program), 0);
    const TestOffset& offset = program.satellite.time.Test;
    const int seconds = offset.Hours * 3600 + offset.Minutes * 60 + offset.Seconds;
    EXPECT_LT(program.satellite.state.ElevationWhole, -5);
    // The start-up reading, at elevation 0 before the first pass, counts one step.
    EXPECT_EQ((seconds - 30) % 150, 0) << seconds;
    EXPECT_GE(seconds, 150 * 3);
}

// The trend arrow through the demo's first ISS pass, the simulated card
// steering the antennas: up while the satellite climbs, down once it has
// fallen half a degree below its peak, on every pass of the loop; the loop
// runs many passes within one clock second, at the same elevation.
TEST(Tracking, TheTrendArrowPointsUpThroughTheClimbAndDownThroughTheFall) {
    Session s;
    WriteDemo(s);
    s.SimCard();
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::Card);
    s.RunFor(40 * 60);
    struct Seen {
        double elevation;
        uint8_t arrow;
    };
    std::vector<Seen> pass;
    Program program;
    RunDemo(s, program, [&](const Program& pr, const Platform& p, PassEnd end) {
        if (end == PassEnd::Paced && pr.satellite.state.ElevationWhole >= 0)
            pass.push_back({pr.satellite.state.Elevation, p.screen.Cell(4, 3).ch});
    });
    ASSERT_GT(pass.size(), 1000u);
    const auto peak = std::max_element(
        pass.begin(), pass.end(), [](const Seen& a, const Seen& b) { return a.elevation < b.elevation; });
    int down = 0;
    for (auto it = pass.begin(); it != pass.end(); ++it) {
        if (it < peak) {
            EXPECT_EQ(it->arrow, 24) << "climbing at " << it->elevation;
        } else if (it->elevation < peak->elevation - 0.5) {
            EXPECT_EQ(it->arrow, 25) << "falling at " << it->elevation;
            ++down;
        }
    }
    EXPECT_GT(down, 1000);
}

// The PC clock set back or forward around UTC midnight (02:00 on the demo's
// clock, two hours ahead): the run ends at the instant, with the date, the
// look angles, the distance, the orbit phase and number and the UTC time, of
// a run started later that reached the same clock reading without any step.
TEST(Tracking, AClockSetBackOrForwardAcrossMidnightKeepsTheDateAndThePositions) {
    struct Case {
        const char* what;
        double at, by;  // seconds of the run, seconds of the step (0: none)
        const char* utc;
    };
    // The run starts at 23:59:00 UTC and lasts 150 s; the last pass reads the
    // clock a slot before its end.
    const Case cases[] = {
        {"a second back at 00:00:00, to 23:59:59", 60.5, -1, " 00.01.28 "},
        {"ten minutes back at 00:01, to 23:51", 120.5, -600, " 23.51.29 "},
        {"twenty seconds forward at 23:59:50, to 00:00:10", 50.5, 20, " 00.01.49 "},
        {"no step: midnight", 0, 0, " 00.01.29 "},
    };
    constexpr double kRun = 150;
    const std::int64_t start = ToMicros(*ParseDateTime("2026-11-26 01:59:00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session stepped;
        WriteDemo(stepped);
        StartDemoAt(stepped, "2026-11-26 01:59:00", 1, Antennas::None);
        if (c.by != 0) stepped.StepClock(c.at, c.by);
        stepped.RunFor(kRun);
        Program steppedProgram;
        ASSERT_EQ(RunProgram(stepped, steppedProgram), kExitBoundReached) << stepped.Dump();

        // The same instant reached by a clock that ran on.
        const double endMicros = static_cast<double>(start) + (kRun + c.by) * 1e6;
        Session plain;
        WriteDemo(plain);
        StartDemoAt(plain, FormatDateTime(FromMicros(static_cast<std::int64_t>(endMicros - 40e6))), 1,
                    Antennas::None);
        plain.RunFor(40);
        Program plainProgram;
        ASSERT_EQ(RunProgram(plain, plainProgram), kExitBoundReached) << plain.Dump();

        EXPECT_EQ(stepped.TextAt(36, 12, 10), c.utc);
        EXPECT_EQ(plain.TextAt(36, 12, 10), c.utc);
        EXPECT_EQ(stepped.TextAt(32, 3, 8), c.by == -600 ? "25.11.26" : "26.11.26");
        // The arrow may differ: the two runs came to the instant from different ones.
        EXPECT_EQ(stepped.Row(3).substr(5), plain.Row(3).substr(5));
        EXPECT_NEAR(steppedProgram.satellite.time.CurrentDay, plainProgram.satellite.time.CurrentDay, 1e-9);
        // The orbit's orientation is taken at a set-up and at each new
        // revolution, so the two runs hold it from different instants.
        EXPECT_NEAR(steppedProgram.satellite.state.Range, plainProgram.satellite.state.Range, 1);
    }
}

}  // namespace
}  // namespace kiertola::testing
