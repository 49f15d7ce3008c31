// The tracking display's text lines on the graphics screen: the fixed lines
// and those of every pass, for one satellite above the horizon and for the
// second satellite of a pair below it; the other satellite's rise; the key bar.
#include "program/status_display.h"

#include <gtest/gtest.h>

#include "core/text_out.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// One radian is 57.295779 degrees, so multiplying degrees by this gives radians, the unit the
// sub-satellite point is set in below.
constexpr double kRad = 1 / 57.295779;

// A test makes a new rig, fills in the program's state, calls Write for one pass and then examines
// the screen and the state. The Program outlives the run, so changes made by the display can be
// checked.
struct StatusRig {
    Session s;
    Program program;
    // Counts how often WriteStatus asked for the mode line: once above the horizon, not at all
    // below it.
    int modeLines = 0;

    // RedrawStatus asks for the fixed lines, and WriteStatus clears it when they are written. Day
    // 337 of the leap year 24 is 2 December, so the day number agrees with the date text; the half
    // makes it noon.
    StatusRig() {
        program.status.RedrawStatus = true;
        TimeBase& time = program.satellite.time;
        time.CurrentDay = 337.5;
        time.ClockDateText = "02.12.";
        time.Clock.Year = 24;
    }
    double CurrentDay() const { return program.satellite.time.CurrentDay; }
    // Where the satellite is on this pass.
    void Place(double elevationWhole, double azimuthWhole, double heightKm, double rangeKm, double phase,
               double orbitNumber) {
        SatelliteState& st = program.satellite.state;
        st.ElevationWhole = elevationWhole;
        st.AzimuthWhole = azimuthWhole;
        st.Height = heightKm;
        st.Range = rangeKm;
        st.OrbitPhase = phase;
        program.satellite.orientation.OrbitNumber = orbitNumber;
    }
    // One pass's display, as the tracking loop writes it, on a screen in graphics mode.
    int Write(double trendElevation, int testStep = 0) {
        // The steps share one screen and its colour. Graphics mode must come first, and yellow is
        // set before the lines are written.
        return s.RunWith([&](Platform& p) {
            p.screen.EnterGraphics();
            p.screen.TextColor(kYellow);
            BannerLine(p.screen, testStep);
            // The previous trend goes in and the returned one is stored, so a further pass would
            // start from this one's result.
            program.tracking.TrendElevation =
                WriteTrendArrow(p.screen, trendElevation, {program.tracking.TrendElevation, false}).Elevation;
            WriteStatus(program, p, [&] {
                ++modeLines;
                WriteAt(p.screen, 1, 1, 11, "Moodi B");
            });
            WriteUtcTime(p.screen, " 12.34.56 ");
        });
    }
};

TEST(StatusDisplay, OneSatelliteAboveTheHorizon) {
    StatusRig t;
    t.program.selection.CurrentName = "ISS";
    t.program.selection.Slots = {"ISS", ""};
    // Days are the unit, so minutes are divided by 1440. The satellite sets 12.3 minutes from now,
    // in slot 0 because its name is the first of the two.
    t.program.passes.Slots[0].LosDay = t.CurrentDay() + 12.3 / 1440;
    t.program.overlay.sub.Latitude = 60.4 * kRad;
    t.program.overlay.sub.Longitude = -24.5 * kRad;
    t.Place(89, 234, 1234.2, 1234.2, 77, 123456);
    // The last search's texts are not shown above the horizon.
    t.program.passes.LosFound = true;
    t.program.passes.AosText = "AOS: UTC 1200 02.12.24";
    t.program.passes.PeakText = "El--> 89 UTC 1205 02.12.24";
    t.program.passes.LosText = "LOS: UTC 1211 02.12.24";
    ASSERT_EQ(t.Write(0.3, 30), 0);
    // Rows 11 and 12 blank, " 1. ISS " on row 13, the mode line before the sub-satellite point.
    EXPECT_TRUE(t.s.MatchesScreen("status-single-up"));
    EXPECT_EQ(t.modeLines, 1);
    EXPECT_FALSE(t.program.status.RedrawStatus);
}

TEST(StatusDisplay, TheSecondSatelliteOfAPairBelowTheHorizon) {
    StatusRig t;
    t.program.selection.CurrentName = "HEO-1";
    t.program.selection.Slots = {"AO-7", "HEO-1"};
    t.program.selection.TwoSatelliteMode = true;
    // The current satellite is the second name, so the other one, whose rise is shown, is in slot
    // 0. Its rise at 337.6 is ahead of the current 337.5.
    PassSlot& other = t.program.passes.Slots[0];
    other.AosDay = 337.6;
    other.AosClock = 1234;
    other.PassPeak = 45.4;
    t.Place(-12, 5, 94000, 100000, 3, 1234567);
    t.program.satellite.attitude.AttitudeMode = true;
    t.program.satellite.state.SquintAngle = 37.4;
    // LOS found, but no minutes below the horizon.
    t.program.passes.LosFound = true;
    t.program.passes.AosText = "AOS: UTC 1236 02.12.24";
    t.program.passes.PeakText = "El--> 45 UTC 1302 02.12.24";
    t.program.passes.LosText = "LOS: UTC 1330 02.12.24";
    ASSERT_EQ(t.Write(-0.3), 0);
    // " 2. HEO-1 " on row 13, slot 1 on rows 11 and 12; the orbit number widened to seven places.
    EXPECT_TRUE(t.s.MatchesScreen("status-pair-down"));
    EXPECT_EQ(t.modeLines, 0);
}

TEST(StatusDisplay, TheOtherSatellitesRiseIsShownWhileItIsAhead) {
    struct Case {
        const char* what;
        double aosDay, aosClock;
        std::string expected;
    };
    // The current day is 337.5, so 337.6 is ahead and 337.4 is past. A clock value of -1 means
    // that no time was found and empties the text, so 0 must not be treated the same way: it is
    // midnight and shows as "0000". A rise in the past leaves the earlier text untouched.
    const Case cases[] = {
        {"found", 337.6, 1234, " AOS 1234 El--> 45  "},
        {"at 00:00 UTC: found, although its clock value is 0", 337.6, 0, " AOS 0000 El--> 45  "},
        {"search cut short", 337.6, -1, ""},
        {"already risen: the text stays", 337.4, 1234, "earlier"},
    };
    for (const Case& c : cases) {
        StatusRig t;
        t.program.selection.CurrentName = "AO-7";
        t.program.selection.Slots = {"AO-7", "FO-29"};
        t.program.selection.TwoSatelliteMode = true;
        t.program.status.OtherAosText = "earlier";
        PassSlot& other = t.program.passes.Slots[1];
        other.AosDay = c.aosDay;
        other.AosClock = c.aosClock;
        // Exactly half, to fix the rounding: 44.5 must show as 45, where rounding to the nearest
        // even number would give 44.
        other.PassPeak = 44.5;
        ASSERT_EQ(t.Write(0), 0) << c.what;
        EXPECT_EQ(t.program.status.OtherNameText, " 2. FO-29" + std::string(11, ' ')) << c.what;
        EXPECT_EQ(t.program.status.OtherAosText, c.expected) << c.what;
        // The field is filled to 20 columns, so a shorter or empty text wipes out what stood
        // there. No expected text may be longer than 20, or the unsigned subtraction would wrap
        // round.
        EXPECT_EQ(t.s.TextAt(5, 12, 20), c.expected + std::string(20 - c.expected.size(), ' ')) << c.what;
    }
}

TEST(StatusDisplay, TheMinutesLeftCountDownToZero) {
    struct Case {
        double losAfterMinutes;
        bool losFound;
        const char* text;
    };
    // 12.3 minutes show as 12, and a setting one minute ago shows 0, not -1. Without a found
    // setting the field is twelve blanks, which erase an older count.
    const Case cases[] = {
        {12.3, true, "QSO   12 min"}, {-1.0, true, "QSO    0 min"}, {12.3, false, "            "}};
    for (const Case& c : cases) {
        StatusRig t;
        t.program.selection.CurrentName = "FO-29";
        t.program.selection.Slots = {"AO-7", "FO-29"};
        t.program.passes.Slots[1].LosDay = t.CurrentDay() + c.losAfterMinutes / 1440;
        t.program.passes.LosFound = c.losFound;
        ASSERT_EQ(t.Write(0), 0);
        EXPECT_EQ(t.s.TextAt(18, 3, 12), c.text) << c.losAfterMinutes;
    }
}

TEST(StatusDisplay, KeyBarNamesTheKeysThatWork) {
    struct Case {
        bool antenna;
        double azSupervision, elSupervision;
        std::string parameter;
        const char* bar;
    };
    // F1 needs antenna control, and F7 needs a pair parameter. F8 needs antenna control together
    // with a supervision time on at least one axis: the third case has a time of 0.02 but no
    // antenna control, and so no F8.
    const Case cases[] = {
        {true, 0, 0.01, "", "    F1=SUUNTA  F5=SAT  F6=SATPARIT  F7=ALKUPARI  F8=ROTAATT  F10=EXIT"},
        {true, 0, 0, "3", "    F1=SUUNTA     F5=SAT     F6=SATPARIT     F7=ALKUPARI    F10=EXIT"},
        {false, 0.02, 0, "", "      F5=SAT                  F6=SATPARIT                  F10=EXIT"},
        {false, 0, 0, "3", "      F5=SAT        F6=SATPARIT        F7=ALKUPARI        F10=EXIT"},
    };
    for (const Case& c : cases) {
        StatusRig t;
        t.program.antenna.AntennaControlOn = c.antenna;
        t.program.configuration.AzSupervisionTime = c.azSupervision;
        t.program.configuration.ElSupervisionTime = c.elSupervision;
        t.program.start.PairParameter = c.parameter;
        ASSERT_EQ(t.Write(0), 0);
        // The bar is placed by pixel, so it is compared with the same text drawn on a second
        // screen. The full width of its eight pixel rows is checked, which also catches anything
        // left beside the text.
        Screen expected;
        expected.EnterGraphics();
        expected.SetColor(kLightRed);
        expected.OutTextXY(kKeyBarX, kKeyBarY, c.bar);
        for (int y = kKeyBarY; y < kKeyBarY + 8; ++y)
            for (int x = 0; x < kGraphicsWidth; ++x)
                ASSERT_EQ(t.s.screen().GetPixel(x, y), expected.GetPixel(x, y))
                    << c.bar << " at " << x << "," << y;
        // The bar is light red, but the drawing colour must be 14 after the pass, or later drawing
        // would come out in the bar's colour.
        EXPECT_EQ(t.s.screen().GetColor(), 14);
    }
}

}  // namespace
}  // namespace kiertola::testing
