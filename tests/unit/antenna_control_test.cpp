#include "antenna/antenna_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "antenna_rig.h"
#include "core/number_format.h"
#include "orbit/time_base.h"

namespace kiertola {
namespace {

using testing::AntennaRig;
using testing::ExampleAzimuth;
using testing::ExampleElevation;

// The converter values latched for an axis ("az" or "el") since trace index
// `from`, measurements included.
std::vector<int> Latches(const AntennaRig& rig, const std::string& axis, std::size_t from = 0) {
    std::vector<int> out;
    const auto& accesses = rig.trace.Accesses();
    for (std::size_t i = from; i < accesses.size(); ++i)
        if (accesses[i].note.rfind(axis + "=", 0) == 0)
            out.push_back(std::stoi(accesses[i].note.substr(3), nullptr, 16));
    return out;
}

int AzValue(double azimuth) {
    return static_cast<int>(RoundHalfAway(AzimuthToConverter(testing::ExampleCalibration(), azimuth)));
}

// --- the start-up detection --------------------------------------------------------------

struct DetectionCase {
    const char* what;
    std::vector<std::string> sim;
    const char* text;  // at column 19 of message row 1
    int colour;
    bool blink;
    std::vector<int> tones;  // of the first round
};

TEST(DetectAntennas, OneOrNoAxisAnsweringWaitsForF2) {
    const DetectionCase cases[] = {
        {"only the elevation", {"az manual"}, " Automaattinen suunnan ohjaus EI käytössä  ", 15, true, {300}},
        {"only the azimuth", {"el manual"}, " Automaattinen korkeuden ohjaus EI käytössä", 15, true, {800}},
        {"no card", {"card absent"}, " Suunta- ja korkeusohjaus POISSA käytöstä  ", 15, false, {}},
    };
    for (const DetectionCase& c : cases) {
        AntennaRig rig("wait 2500\nkey F2\n", c.sim);
        rig.screen.TextMode();
        rig.a = AntennaState{};
        DetectAntennas(rig.a, rig.card, rig.p, 19, 20, 21);
        EXPECT_FALSE(rig.a.AntennaControlOn) << c.what;
        EXPECT_FALSE(rig.a.StartupDetection) << c.what;
        EXPECT_EQ(rig.Text(19, 19, 43), c.text) << c.what;
        EXPECT_EQ(rig.screen.Cell(20, 19).fg, c.colour) << c.what;
        EXPECT_EQ(rig.screen.Cell(20, 19).blink, c.blink) << c.what;
        EXPECT_EQ(rig.Text(15, 20, 50), "Ei antennien ohjausta <F2>   Jos antennien ohjaus,") << c.what;
        EXPECT_EQ(rig.Text(15, 21, 49), "kytke VASTA NYT sekä Az- että El-automaattiohjaus") << c.what;
        EXPECT_EQ(rig.screen.Cell(22, 21).fg, kLightRed) << c.what;  // VASTA NYT
        EXPECT_EQ(rig.screen.Cell(32, 21).fg, kYellow) << c.what;
        // A tone of 2 s on each round while one axis is missing.
        std::vector<int> tones;
        for (const ToneRecord& t : rig.front.Tones()) {
            tones.push_back(t.hertz);
            EXPECT_EQ(t.lengthMicros, 2000000) << c.what;
        }
        // One on each round until F2 is read.
        if (c.tones.empty()) {
            EXPECT_TRUE(tones.empty()) << c.what;
        } else {
            EXPECT_GE(tones.size(), 2u) << c.what;
            EXPECT_EQ(tones, std::vector<int>(tones.size(), c.tones[0])) << c.what;
        }
    }
}

TEST(DetectAntennas, BothAxesAnsweringTurnTheControlOnAndLoadTheCalibration) {
    // The operator switches the azimuth to automatic during the first round.
    AntennaRig rig("wait 1000\nsim az auto\n", {"az manual"});
    rig.dir.WriteCalibration(ExampleAzimuth(), ExampleElevation());
    rig.screen.TextMode();
    rig.a = AntennaState{};
    DetectAntennas(rig.a, rig.card, rig.p, 10, 12, 14);
    EXPECT_TRUE(rig.a.AntennaControlOn);
    EXPECT_FALSE(rig.a.StartupDetection);
    EXPECT_EQ(rig.a.DetectionTags, "AZEL");
    EXPECT_EQ(rig.a.Calibration.AzSpan, 240);
    EXPECT_EQ(rig.a.ControlElevation, 5);
    ASSERT_FALSE(rig.front.Tones().empty());  // 300 Hz while only the elevation answered
    EXPECT_EQ(rig.front.Tones().back().hertz, 300);
    // Each axis measured where it stands: the detection holds both rotators.
    EXPECT_NEAR(rig.Position(0), 128, 1.5);
    EXPECT_NEAR(rig.Position(1), 20, 1.5);
}

// A comparator that never answers runs each measurement up to 255; the
// converter is not left there, which would drive the rotator to the far end
// of its range. Nothing tells where the rotator stands, and the converter was
// never written: it goes to the middle of its range, away from both ends.
TEST(DetectAntennas, AComparatorThatNeverAnswersDrivesNeitherRotatorToAnEnd) {
    // Rotators standing between two converter values, a comparator without a window.
    AntennaRig rig("wait 20000\nkey F2\n", {"window 0", "az at 100.5", "el at 20.5", "az stall", "el stall"});
    rig.screen.TextMode();
    rig.a = AntennaState{};
    DetectAntennas(rig.a, rig.card, rig.p, 19, 20, 21);
    EXPECT_FALSE(rig.a.AntennaControlOn);
    EXPECT_EQ(rig.Text(19, 19, 43), " Suunta- ja korkeusohjaus POISSA käytöstä  ");
    // Each round ran both converters up to 255 and put them back.
    const std::vector<int> az = Latches(rig, "az"), el = Latches(rig, "el");
    EXPECT_GT(std::count(az.begin(), az.end(), 255), 10);
    EXPECT_GT(std::count(el.begin(), el.end(), 255), 10);
    for (const int axis : {0, 1}) {
        EXPECT_EQ(rig.sim.Card().AxisConverter(axis), 128) << axis;
        EXPECT_EQ(rig.sim.Axis(axis).target, 128) << axis;
    }
}

TEST(DetectAntennas, F10EndsTheProgram) {
    AntennaRig rig("key F10\n", {"card absent"});
    rig.screen.TextMode();
    try {
        DetectAntennas(rig.a, rig.card, rig.p, 19, 20, 21);
        ADD_FAILURE() << "the detection returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(rig.screen.mode(), Screen::Mode::Text);
    EXPECT_FALSE(rig.screen.Shows("POISSA"));
}

// --- steering --------------------------------------------------------------------------------

TEST(AntennaCycle, APassIsFollowedCommandByCommand) {
    AntennaRig rig;
    bool sawMoving = false, sawReady = false;
    double firstSteered = -1, lastSteered = -1;
    // Two minutes: the azimuth from 190 to 290 degrees, up to 40 degrees of
    // elevation; steered from 5 degrees up and on down to 1.
    const int passes = 2400;
    for (int i = 0; i <= passes; ++i) {
        const double t = static_cast<double>(i) / passes;
        const double az = WholeDegrees(190 + 100 * t);
        const double el = WholeDegrees(42 * std::sin(3.14159265 * t) - 2);
        if (el >= 5 && firstSteered < 0) firstSteered = az;
        if (el >= 1 && firstSteered >= 0) lastSteered = az;
        rig.Pass(az, el);
        const std::string status = rig.Text(13, 15, 32);
        sawMoving |= status == " Suunta: Muuttuu                ";
        sawReady |= status == " Suunta: Ohjaus valmis          ";
    }
    // A command at every 3 degrees (a change above the threshold of 2).
    std::vector<int> expected;
    for (double az = firstSteered; az <= lastSteered; az += 3) expected.push_back(AzValue(az));
    EXPECT_EQ(Latches(rig, "az"), expected);
    EXPECT_TRUE(sawMoving);
    EXPECT_TRUE(sawReady);
    EXPECT_TRUE(rig.front.Tones().empty());  // every movement within its allowance
    EXPECT_EQ(rig.sup.AzState, kIdle);
    EXPECT_EQ(rig.sup.ElState, kIdle);
    // The rotators stand at the last commands.
    EXPECT_NEAR(rig.Position(0), expected.back(), 0.5);
    EXPECT_NEAR(rig.Position(1), rig.card.AxisValue[1], 0.5);
    EXPECT_EQ(rig.a.ControlElevation, 5);  // set again: waiting for the next rise
    // The map: the antenna's direction line and both elevation markers.
    EXPECT_EQ(rig.overlay.lastAzimuth, 290);  // the line follows the command on every pass
    EXPECT_TRUE(rig.overlay.antennaElevationShown);
}

TEST(AntennaCycle, ACommandNeedsAChangeAboveTheThreshold) {
    AntennaRig rig;
    rig.Pass(100, 30);
    ASSERT_EQ(Latches(rig, "az"), std::vector<int>{AzValue(100)});
    const std::size_t from = rig.trace.Accesses().size();
    rig.Pass(102, 30);
    EXPECT_TRUE(Latches(rig, "az", from).empty());
    EXPECT_EQ(rig.a.LastAzTarget, 100);
    rig.Pass(103, 30);
    EXPECT_EQ(Latches(rig, "az", from), std::vector<int>{AzValue(103)});
    EXPECT_EQ(rig.a.LastAzTarget, 103);
}

TEST(AntennaCycle, SteeringStartsAtTheControlElevationAndGoesOnDownToTheHorizon) {
    AntennaRig rig;
    struct Step {
        double el;
        bool commanded;
        double controlElevation;
    };
    // Commands need a change of 3 degrees or more: 5, 9 and 3 get one.
    const Step steps[] = {{4, false, 5}, {4, false, 5}, {5, true, 5},  {9, true, 0},  {3, true, 0},
                          {1, false, 0}, {0, false, 5}, {1, false, 5}, {-3, false, 5}};
    for (const Step& s : steps) {
        const std::size_t from = rig.trace.Accesses().size();
        rig.Pass(200, s.el);
        EXPECT_EQ(!Latches(rig, "el", from).empty(), s.commanded) << s.el;
        EXPECT_EQ(rig.a.ControlElevation, s.controlElevation) << s.el;
        // While nothing is steered the elevation place shows the threshold
        // (from the second pass, when both axes are known to be automatic).
        if (&s == &steps[1]) {
            EXPECT_EQ(rig.Text(48, 15, 30), "Ohjaus, kun korkeus >   5     ");
        }
    }
}

TEST(AntennaCycle, CorrectionsAreAddedAndTheElevationLimited) {
    AntennaRig rig;
    rig.a.ElCorrection = -3;
    rig.Pass(200, 6);
    EXPECT_EQ(Latches(rig, "el"), std::vector<int>{26});  // 3 degrees
    rig.a.ForceEl = true;
    rig.Pass(200, 2);  // steering goes on down to the horizon: 2 - 3 gives 0
    EXPECT_EQ(Latches(rig, "el").back(), 20);
    rig.a.ElCorrection = 0;
    rig.Pass(200, 88);
    EXPECT_EQ(Latches(rig, "el").back(), 180);  // ElMax 80
    // A converter value beyond the byte is held at 255, not wrapped round to the bottom.
    rig.a.Calibration.Elevation.ElZero = 100;
    rig.a.ForceEl = true;
    rig.Pass(200, 88);
    EXPECT_EQ(Latches(rig, "el").back(), 255);
}

// The long way round: from 179 degrees (225.4) to 180 (16) the converter
// crosses more than half the range; the movement gets the time of the whole range.
TEST(AntennaCycle, TheLongWayRoundGetsTheTimeOfTheWholeRange) {
    AntennaRig rig({}, {"az at 225"});
    rig.config.AzLock = true;
    rig.config.AntennaThreshold = 0.5;
    rig.a.ForceAz = true;
    rig.Pass(179, 30);
    EXPECT_EQ(Latches(rig, "az").back(), 225);
    rig.Hold(179, 30, 2);
    rig.Pass(180, 30);
    EXPECT_EQ(Latches(rig, "az").back(), 16);
    EXPECT_TRUE(rig.sup.AzLongWay);
    // The range spans 400 degrees: the time of these, 100 s.
    EXPECT_NEAR(rig.sup.AzAllowance * 3600, 100, 1e-9);
    rig.Hold(180, 30, 60);  // 209 units at 4 a second: 52 s
    EXPECT_TRUE(rig.front.Tones().empty());
    EXPECT_NEAR(rig.Position(0), 16, 0.5);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus valmis          ");
}

// A jump of the command by less than half the range is no long way: from 200
// degrees (22) to 350 (112) the movement gets the time of its 150 degrees,
// 44.7 s, and a stalled rotator is overdue then, not after a full turn.
TEST(AntennaCycle, AJumpOfLessThanHalfTheRangeIsNoLongWay) {
    AntennaRig rig;
    rig.Hold(200, 30, 30);
    ASSERT_NEAR(rig.Position(0), 22, 0.5);
    rig.sim.Apply("az stall");
    const int64_t start = rig.front.ElapsedMicros();
    rig.Pass(350, 30);
    EXPECT_EQ(Latches(rig, "az").back(), 112);
    EXPECT_FALSE(rig.sup.AzLongWay);
    ASSERT_TRUE(rig.PassUntil(
        350, 30, [&] { return rig.sup.AzState == kOverdue; }, 60));
    // The PC clock gives whole seconds.
    const double overdue = static_cast<double>(rig.front.ElapsedMicros() - start) / 1e6;
    EXPECT_GT(overdue, 44);
    EXPECT_LT(overdue, 47);
}

// The time a command gets when the rotator may stand anywhere (back from
// manual mode, after F1 or F8, the first movement after a satellite change)
// is that of the axis's whole calibrated range: 450 degrees of azimuth and
// 180 of elevation on a rotator of that kind, never less than the 360 and 90
// degrees the supervision times are given for. Each rotator here turns just
// as fast as the supervision time says, and is sent from one end of its range
// to the other.
TEST(AntennaCycle, ACommandFromAnywhereGetsTheTimeOfTheWholeRange) {
    struct Case {
        const char* what;
        int axis;
        double azPerDegree;  // units a degree of the azimuth calibration (240 units)
        double elPerDegree, elMax;
        std::string start;  // where the rotator stands, by hand or left there
        bool satelliteChange;
        double azimuth, elevation;  // the satellite
        int command;                // the converter value commanded
        double seconds;             // the travel takes this long
    };
    const Case cases[] = {
        {"azimuth 450 degrees, back from manual", 0, 240.0 / 450, 2, 80, "az manual 250", false, 180, 5, 16,
         234 / (192 / 90.0)},
        {"azimuth 360 degrees, back from manual", 0, 240.0 / 360, 2, 80, "az manual 250", false, 180, 5, 16,
         234 / (240 / 90.0)},
        {"elevation 0..180, back from manual", 1, 0.6, 1.2, 180, "el manual 236", false, 200, 5, 26,
         210 / (108 / 60.0)},
        {"elevation 0..80, back from manual: the time of 90 degrees", 1, 0.6, 2, 80, "el manual 230", false,
         200, 10, 40, 190 / (180 / 60.0)},
        {"azimuth 450 degrees, a satellite change", 0, 240.0 / 450, 2, 80, "az at 250", true, 180, 5, 16,
         234 / (192 / 90.0)},
        {"elevation 0..180, a satellite change", 1, 0.6, 1.2, 180, "el at 236", true, 200, 5, 26,
         210 / (108 / 60.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rotator's speed: what its supervision time gives for 360 or 90 degrees.
        const double speed = c.axis == 0 ? 360 * c.azPerDegree / 90 : 90 * c.elPerDegree / 60;
        const std::string other = c.axis == 0 ? "el at 30" : "az at 16";
        AntennaRig rig({},
                       {c.start, other, (c.axis == 0 ? "az speed " : "el speed ") + std::to_string(speed)});
        rig.config.AzLock = rig.config.ElLock = true;
        rig.a.Calibration.Azimuth.AzPerDegree = c.azPerDegree;
        rig.a.Calibration.Azimuth.AzAtLow = 180;
        rig.a.Calibration.Elevation.ElPerDegree = c.elPerDegree;
        rig.a.Calibration.Elevation.ElMax = c.elMax;
        rig.a.Calibration.Elevation.ElZero = 20;
        if (c.satelliteChange) {
            ResetAntennaControl(rig.a, rig.sup, rig.card, rig.p);
        } else {
            rig.Hold(c.azimuth, c.elevation, 1);
            ASSERT_FALSE(c.axis == 0 ? rig.a.AutoAz : rig.a.AutoEl);
            rig.sim.Apply(c.axis == 0 ? "az auto" : "el auto");
            rig.Pass(c.azimuth, c.elevation);  // back in automatic mode: commanded in the next pass
            EXPECT_EQ(rig.Text(c.axis == 0 ? 13 : 48, 15, 31), std::string(31, ' '));
        }
        const int64_t start = rig.front.ElapsedMicros();
        rig.Pass(c.azimuth, c.elevation);
        ASSERT_EQ(rig.sim.Card().AxisConverter(c.axis), c.command);
        const std::string ready =
            c.axis == 0 ? " Suunta: Ohjaus valmis          " : "Korkeus: Ohjaus valmis         ";
        const int column = c.axis == 0 ? 13 : 48;
        const int length = static_cast<int>(ready.size());
        ASSERT_TRUE(rig.PassUntil(
            c.azimuth, c.elevation, [&] { return rig.Text(column, 15, length) == ready; }, c.seconds + 10));
        const double took = static_cast<double>(rig.front.ElapsedMicros() - start) / 1e6;
        EXPECT_NEAR(took, c.seconds, 1);
        EXPECT_NEAR(rig.Position(c.axis), c.command, 0.5);
        EXPECT_TRUE(rig.front.Tones().empty());
    }
}

// A corrected azimuth of 350 + 20 stands on the map at 10 degrees.
TEST(AntennaCycle, TheDirectionLineTakesTheAzimuthWithinACircle) {
    AntennaRig rig;
    rig.a.AzCorrection = 20;
    rig.Pass(350, 30);
    EXPECT_EQ(rig.a.AzCommand, 370);
    EXPECT_EQ(rig.a.AntennaAzimuth, 10);
    EXPECT_EQ(rig.overlay.lastAzimuth, 10);
    EXPECT_EQ(Latches(rig, "az"), std::vector<int>{AzValue(10)});
}

// --- F1 ------------------------------------------------------------------------------------------

TEST(AskCorrection, AsksEachAutomaticAxisUntilANumberAndCommandsAnew) {
    AntennaRig rig(
        "until Suuntakorjaus (on   0) ? \ntype 2.6\nkey Enter\n"
        "until Korkeuskorjaus (on   0) ? \ntype abc\nkey Enter\ntype 1e999\nkey Enter\ntype -10\nkey Enter\n"
        "until Suuntakorjaus (on   3) ? \ntype 0\nkey Enter\ntype 5\nkey Enter\n");
    rig.Pass(200, 30);
    AskCorrection(rig.a, rig.p);
    EXPECT_DOUBLE_EQ(rig.a.AzCorrection, 2.6);
    EXPECT_DOUBLE_EQ(rig.a.ElCorrection, -10);
    EXPECT_TRUE(rig.a.ForceAz);
    EXPECT_TRUE(rig.a.ForceEl);
    EXPECT_EQ(rig.Text(4, 14, 70), std::string(70, ' '));
    rig.Pass(200, 5);
    EXPECT_EQ(Latches(rig, "az").back(), AzValue(202.6));
    EXPECT_EQ(Latches(rig, "el").back(), 20);  // 5 - 10 is below 0
    AskCorrection(rig.a, rig.p);               // the "until" above sees the rounded 2.6
    EXPECT_EQ(rig.a.AzCorrection, 0);
    EXPECT_EQ(rig.a.ElCorrection, 5);
}

// A correction is an offset of a few degrees: an answer beyond a whole turn
// either way (a slip of the keys, 1e300) is asked again, as a non-number is,
// so that the question's echo keeps its field and the command still follows
// the satellite.
TEST(AskCorrection, AnAnswerBeyondAWholeTurnIsAskedAgain) {
    AntennaRig rig(
        "until Suuntakorjaus (on   0) ? \ntype 1e300\nkey Enter\ntype -1e19\nkey Enter\n"
        "type 360.5\nkey Enter\ntype -360\nkey Enter\n"
        "until Korkeuskorjaus (on   0) ? \ntype -400\nkey Enter\ntype 12\nkey Enter\n"
        "until Suuntakorjaus (on -360) ? \ntype 360\nkey Enter\n"
        "until Korkeuskorjaus (on  12) ? \ntype -360\nkey Enter\n");
    rig.Pass(200, 30);
    AskCorrection(rig.a, rig.p);
    EXPECT_EQ(rig.a.AzCorrection, -360);
    EXPECT_EQ(rig.a.ElCorrection, 12);
    rig.Pass(200, 30);
    EXPECT_EQ(Latches(rig, "az").back(), AzValue(200));  // a whole turn back is the satellite's azimuth
    EXPECT_EQ(Latches(rig, "el").back(), 104);           // 30 + 12 degrees, 2 units a degree from 20
    AskCorrection(rig.a, rig.p);
    EXPECT_EQ(rig.a.AzCorrection, 360);
    EXPECT_EQ(rig.a.ElCorrection, -360);
    EXPECT_EQ(rig.Text(1, 14, 80), std::string(80, ' '));
}

TEST(AskCorrection, ManualAxesAreNotAsked) {
    AntennaRig rig({}, {"az manual 100", "el manual 100"});
    rig.Pass(200, 30);
    rig.a.AzCorrection = 7;
    AskCorrection(rig.a, rig.p);  // a question would wait for keys the script has not
    EXPECT_EQ(rig.a.AzCorrection, 7);
    EXPECT_TRUE(rig.a.ForceAz);
    EXPECT_TRUE(rig.a.ForceEl);
}

// --- manual mode ---------------------------------------------------------------------------------

TEST(ManualMode, TheAxisIsMeasuredShownAndCommandedAnewWhenBack) {
    AntennaRig rig(
        "wait 1000\nsim az manual 100\nwait 2000\nsim az manual 2\nwait 1000\nsim az manual 200\n"
        "wait 1000\nsim az auto\n");
    rig.config.AzLock = true;
    rig.Hold(200, 30, 1.5);
    EXPECT_FALSE(rig.a.AutoAz);
    EXPECT_DOUBLE_EQ(rig.a.AntennaAzimuth, 330);  // (100 - 10) / 0.6 + 180 - 360
    EXPECT_EQ(rig.Text(13, 15, 31), " Käsinohjaus Suunta: 330       ");
    EXPECT_EQ(rig.overlay.lastAzimuth, 330);
    EXPECT_EQ(rig.sup.AzState, kIdle);
    // A reading of 3 or below keeps the azimuth shown.
    rig.Hold(200, 30, 2);
    EXPECT_EQ(rig.Text(13, 15, 31), " Käsinohjaus Suunta: 330       ");
    // Turned by hand by more than 100 degrees, to 200, and back to automatic:
    // a forced command, with the whole supervision time for the 178 units
    // (44.5 s) back to 22.
    rig.Hold(200, 30, 2);
    EXPECT_TRUE(rig.a.AutoAz);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Muuttuu                ");
    rig.Hold(200, 30, 50);
    EXPECT_EQ(Latches(rig, "az").back(), AzValue(200));
    EXPECT_TRUE(rig.front.Tones().empty());
    EXPECT_NEAR(rig.Position(0), AzValue(200), 0.5);
}

// Back in automatic mode an axis stands where the hand left it, at the value
// its measurement left in the converter: it is not shown ready, and its
// command follows in the next pass.
TEST(ManualMode, BackInAutomaticModeAnAxisIsNotShownReadyBeforeItsCommand) {
    struct Case {
        const char* axis;
        int column, length, command;
        const char* moving;
    };
    const Case cases[] = {{"az", 13, 32, AzValue(200), " Suunta: Muuttuu                "},
                          {"el", 48, 31, 80, "Korkeus: Muuttuu               "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        AntennaRig rig({}, {std::string(c.axis) + " manual 100"});
        rig.Hold(200, 30, 1);
        rig.sim.Apply(std::string(c.axis) + " auto");
        rig.Pass(200, 30);
        EXPECT_EQ(rig.Text(c.column, 15, c.length), std::string(static_cast<std::size_t>(c.length), ' '));
        rig.Pass(200, 30);
        EXPECT_EQ(Latches(rig, c.axis).back(), c.command);
        rig.Pass(200, 30);
        EXPECT_EQ(rig.Text(c.column, 15, c.length), c.moving);
    }
}

TEST(ManualMode, ElevationReadingAndAComparatorThatNeverAnswers) {
    AntennaRig rig({}, {"el manual 100", "window 0.1", "az manual 100.5"});
    rig.Pass(200, 30);
    EXPECT_EQ(rig.Text(48, 15, 30), "Käsinohjaus Korkeus:  40      ");
    EXPECT_TRUE(rig.overlay.antennaElevationShown);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: ???                    ");
}

TEST(ManualMode, ADisconnectedAxisIsShownAndSkipped) {
    AntennaRig rig({}, {"az disconnect", "el disconnect"});
    rig.Pass(200, 30);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ei ohjausta            ");
    EXPECT_EQ(rig.Text(48, 15, 31), "Korkeus: Ei ohjausta           ");
    EXPECT_TRUE(Latches(rig, "az").empty());
}

// --- supervision and the lock ------------------------------------------------------------------

// The rotator is first brought to azimuth 290 (converter 76) and elevation
// 25 (70); then the passes ask for 300 (82) and 30 (80): 10 degrees of
// azimuth, 9.7 s allowed, and 5 of elevation, 10.5 s.
struct StallTest : ::testing::Test {
    static void Settle(AntennaRig& rig) {
        rig.a.ForceAz = rig.a.ForceEl = true;
        rig.Hold(290, 25, 20);
        ASSERT_TRUE(rig.front.Tones().empty());
        ASSERT_NEAR(rig.Position(0), 76, 0.5);
        ASSERT_NEAR(rig.Position(1), 70, 0.5);
    }
    static int64_t Now(AntennaRig& rig) { return rig.front.ElapsedMicros(); }
};

TEST_F(StallTest, AStalledAzimuthWithTheLockIsStoppedOnceAndSteeredAgain) {
    AntennaRig rig;
    rig.config.AzLock = true;
    Settle(rig);
    rig.sim.Apply("az stall");
    const int64_t start = Now(rig);
    rig.Hold(300, 30, 9.5);
    EXPECT_TRUE(rig.TonesSince(start).empty());
    EXPECT_EQ(rig.sup.AzState, kMoving);
    ASSERT_TRUE(rig.PassUntil(
        300, 30, [&] { return rig.sup.AzState == kOverdue; }, 1.5));
    EXPECT_EQ(rig.TonesSince(start), (std::vector<int>{300, 600, 300, 600}));  // in the pass that found it
    rig.Pass(300, 30);                                                         // the stop
    EXPECT_EQ(rig.sup.AzState, kIdle);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus SEIS            ");
    EXPECT_EQ(rig.card.AxisValue[0], 76);  // held where it stands
    // Held there, the comparator finds the axis at its converter value, but
    // the antenna points 10 degrees away from the command: it is not ready.
    rig.Hold(300, 30, 20);
    EXPECT_EQ(rig.TonesSince(start).size(), 4u);  // no further alarm
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus SEIS            ");
    // Freed, it is steered with the next command and shown ready when there.
    rig.sim.Apply("az free");
    rig.Pass(303, 30);
    EXPECT_EQ(Latches(rig, "az").back(), AzValue(303));
    rig.Pass(303, 30);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Muuttuu                ");
    rig.Hold(303, 30, 5);
    EXPECT_NEAR(rig.Position(0), AzValue(303), 0.5);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus valmis          ");
    EXPECT_EQ(rig.TonesSince(start).size(), 4u);
}

// F8 releases what the lock holds or the alarm is sounding for: the axis is
// commanded anew at once, with the time of its whole travel.
TEST_F(StallTest, F8SteersAHeldOrOverdueAzimuthAgainAtOnce) {
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "held by the lock" : "overdue without the lock");
        AntennaRig rig;
        rig.config.AzLock = lock;
        Settle(rig);
        rig.sim.Apply("az stall");
        const int64_t start = Now(rig);
        ASSERT_TRUE(rig.PassUntil(
            300, 30, [&] { return rig.sup.AzState == kOverdue; }, 12));
        rig.Hold(300, 30, 3);
        EXPECT_EQ(rig.card.AxisValue[0], lock ? 76 : 82);
        if (lock)
            EXPECT_EQ(rig.TonesSince(start).size(), 4u);
        else
            EXPECT_GE(rig.TonesSince(start).size(), 8u);

        ReleaseAntennaLock(rig.a, rig.sup);
        EXPECT_EQ(rig.sup.AzState, kIdle);
        const std::size_t from = rig.trace.Accesses().size();
        const int64_t released = Now(rig);
        rig.Pass(300, 30);
        EXPECT_EQ(Latches(rig, "az", from), std::vector<int>{82}) << "commanded anew at once";
        // Still stalled: a new movement, allowed the time of the whole range.
        rig.Hold(300, 30, 30);
        EXPECT_TRUE(rig.TonesSince(released).empty());
        EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Muuttuu                ");
        rig.sim.Apply("az free");
        rig.Hold(300, 30, 5);
        EXPECT_TRUE(rig.TonesSince(released).empty());
        EXPECT_NEAR(rig.Position(0), 82, 0.5);
        EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus valmis          ");
    }
}

TEST_F(StallTest, WithoutTheLockTheAlarmSoundsUntilTheAxisArrives) {
    AntennaRig rig;
    Settle(rig);
    rig.sim.Apply("az stall");
    const int64_t start = Now(rig);
    rig.Hold(300, 30, 14);
    EXPECT_GE(rig.TonesSince(start).size(), 8u);  // an alarm on every pass from 10 s
    EXPECT_EQ(rig.sup.AzState, kOverdue);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Muuttuu                ");
    rig.sim.Apply("az free");
    rig.Hold(300, 30, 3);
    EXPECT_EQ(rig.sup.AzState, kIdle);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus valmis          ");
    const int64_t arrived = Now(rig);
    rig.Hold(300, 30, 5);
    EXPECT_TRUE(rig.TonesSince(arrived).empty());
}

// The elevation stays stopped, its alarm on every pass, until F8 releases it
// or it is switched to manual mode, which measures and shows it.
TEST_F(StallTest, AStalledElevationStaysStoppedUntilF8OrManualMode) {
    for (const bool byF8 : {true, false}) {
        SCOPED_TRACE(byF8 ? "F8" : "manual mode");
        AntennaRig rig;
        rig.config.ElLock = true;
        Settle(rig);
        rig.sim.Apply("el stall");
        const int64_t start = Now(rig);
        ASSERT_TRUE(rig.PassUntil(
            300, 30, [&] { return rig.sup.ElState == kOverdue; }, 12));
        EXPECT_GE(Now(rig) - start, 10500000);
        rig.Pass(300, 30);
        EXPECT_EQ(rig.sup.ElState, kStopped);
        EXPECT_EQ(rig.Text(48, 15, 32), "Korkeus: Ohjaus SEIS            ");
        EXPECT_EQ(rig.card.AxisValue[1], 70);
        int64_t from = Now(rig);
        rig.Hold(300, 30, 5);
        const std::vector<int> tones = rig.TonesSince(from);
        EXPECT_GE(tones.size(), 8u);
        EXPECT_EQ(tones.size() % 4, 0u);
        EXPECT_EQ(tones[0], 800);
        EXPECT_EQ(rig.sup.ElState, kStopped);

        if (byF8) {
            rig.sim.Apply("el free");
            ReleaseAntennaLock(rig.a, rig.sup);
            EXPECT_EQ(rig.sup.ElState, kIdle);
            EXPECT_TRUE(rig.a.ForceEl);
            rig.Hold(300, 30, 5);  // 10 units at 5 a second
            EXPECT_EQ(rig.Text(48, 15, 31), "Korkeus: Ohjaus valmis         ");
            EXPECT_NEAR(rig.Position(1), 80, 0.5);
        } else {
            rig.sim.Apply("el manual");
            rig.Pass(300, 30);
            EXPECT_EQ(rig.sup.ElState, kIdle);
            EXPECT_EQ(rig.Text(48, 15, 30), "Käsinohjaus Korkeus:  25      ");
        }
        from = Now(rig);
        rig.Hold(300, 30, 2);
        EXPECT_TRUE(rig.TonesSince(from).empty());
    }
}

// When the lock's measurement finds nothing, the converter goes back to the
// command instead of staying at 255, which would drive the rotator to the
// far end of its range.
TEST_F(StallTest, AStopWhoseMeasurementFindsNothingLeavesTheCommand) {
    AntennaRig rig;
    rig.config.AzLock = true;
    Settle(rig);
    rig.Hold(300, 30, 0.3);
    rig.sim.Apply("az stall");  // between two converter steps
    rig.sim.Apply("window 0");
    ASSERT_TRUE(rig.PassUntil(
        300, 30, [&] { return rig.sup.AzStopCount == 1; }, 12));
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: ???                    ");
    EXPECT_EQ(rig.card.AxisValue[0], 82);
    EXPECT_EQ(rig.sim.Card().AxisConverter(0), 82);
}

// A card that is gone reads every status line set, the manual one too; it is
// an axis not connected, and the lock ends its overdue movement as any other.
TEST_F(StallTest, ACardGoneDuringAMovementIsNotConnectedAndTheLockEndsTheAlarm) {
    AntennaRig rig;
    rig.config.AzLock = true;
    Settle(rig);
    rig.Pass(300, 25);  // the azimuth alone is commanded
    rig.Pass(300, 25);
    ASSERT_EQ(rig.sup.AzState, kMoving);
    rig.sim.Apply("card absent");
    const int64_t start = Now(rig);
    ASSERT_TRUE(rig.PassUntil(
        300, 25, [&] { return rig.sup.AzState == kOverdue; }, 12));
    rig.Pass(300, 25);  // the stop
    EXPECT_EQ(rig.sup.AzState, kIdle);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ei ohjausta            ");
    rig.Hold(300, 25, 20);
    EXPECT_EQ(rig.TonesSince(start).size(), 4u) << "one alarm, in the pass that found it overdue";
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ei ohjausta            ");
    // The card back: the azimuth turns on to its command.
    rig.sim.Apply("card present");
    rig.Hold(300, 25, 5);
    EXPECT_NEAR(rig.Position(0), 82, 0.5);
    EXPECT_EQ(rig.Text(13, 15, 32), " Suunta: Ohjaus valmis          ");
    EXPECT_EQ(rig.TonesSince(start).size(), 4u);
}

// The elevation stopped by the lock while the card is gone was not measured:
// once the card is back it shows stopped, not a measurement that failed.
TEST_F(StallTest, AnElevationStoppedWhileTheCardIsGoneShowsStoppedWhenItIsBack) {
    AntennaRig rig;
    rig.config.ElLock = true;
    Settle(rig);
    rig.Pass(290, 30);  // the elevation alone is commanded
    rig.Pass(290, 30);
    ASSERT_EQ(rig.sup.ElState, kMoving);
    rig.sim.Apply("card absent");
    ASSERT_TRUE(rig.PassUntil(
        290, 30, [&] { return rig.sup.ElState == kOverdue; }, 12));
    rig.Pass(290, 30);  // the stop
    EXPECT_EQ(rig.sup.ElState, kStopped);
    rig.sim.Apply("card present");
    rig.Hold(290, 30, 2);
    EXPECT_EQ(rig.sup.ElState, kStopped);
    EXPECT_EQ(rig.Text(48, 15, 32), "Korkeus: Ohjaus SEIS            ");
}

// A movement commanded just before the satellite sets ends when it arrives,
// though nothing is steered below the control elevation.
TEST(Setting, AMovementEndsBelowTheControlElevationToo) {
    AntennaRig rig;
    rig.Hold(200, 6, 5);
    rig.Pass(260, 1);  // 36 units, 9 s
    rig.Pass(260, 0);
    EXPECT_EQ(rig.a.ControlElevation, 5);
    EXPECT_EQ(rig.sup.AzState, kMoving);
    rig.Hold(260, -1, 60);
    EXPECT_EQ(rig.sup.AzState, kIdle);
    EXPECT_TRUE(rig.front.Tones().empty());
}

TEST(Setting, NothingIsWrittenAgainBelowTheControlElevationWithOneAxisManual) {
    AntennaRig rig("wait 100\nsim el manual 40\n");
    rig.Hold(200, 6, 0.5);
    ASSERT_FALSE(rig.a.AutoEl);
    rig.Pass(210, 6);  // SendAz set in this pass
    const std::size_t from = rig.trace.Accesses().size();
    rig.Hold(215, -1, 3);
    EXPECT_FALSE(rig.a.AutoEl);
    EXPECT_TRUE(Latches(rig, "az", from).empty());
}

// The pass clock of test mode runs far ahead of the PC clock; movements are
// timed on the PC clock alone, so they are not all overdue at once.
TEST(TestMode, MovementsAreTimedOnThePcClock) {
    AntennaRig rig;
    TimeBase time;
    const ClockSettings settings{rig.config.TimeDifference, 30};
    ReadClockAt(time, rig.p.clock().Now(), settings, ElementSet{}, -10, true);
    rig.Pass(200, 30);
    for (int i = 0; i < 60; ++i) {
        ReadClockAt(time, rig.p.clock().Now(), settings, ElementSet{}, -10, false);  // 150 s a pass
        rig.Pass(200, 30);
    }
    EXPECT_GT(HoursSince(PcUtcHours(rig.p.clock().Now(), 2), time.UtcHours), 2.0);
    EXPECT_TRUE(rig.front.Tones().empty());
    EXPECT_EQ(rig.sup.AzState, kMoving);  // 106 units take the rotator 26 s
}

// --- the satellite change -----------------------------------------------------------------------

TEST(ResetAntennaControl, TheNextMovementsGetTheFullTimeAndTheAxisIsHeld) {
    AntennaRig rig;
    rig.Pass(200, 30);
    rig.a.ControlElevation = 0;
    const std::size_t from = rig.trace.Accesses().size();
    ResetAntennaControl(rig.a, rig.sup, rig.card, rig.p);
    EXPECT_EQ(rig.a.ControlElevation, 5);
    EXPECT_EQ(rig.a.FirstElevation, 200);
    EXPECT_TRUE(rig.a.ForceAz && rig.a.ForceEl);
    EXPECT_TRUE(rig.sup.AzLongWay && rig.sup.ElLongWay);
    EXPECT_FALSE(Latches(rig, "el", from).empty());  // the elevation, selected last, measured
    rig.Pass(201, 30);
    // The time of the whole range: 400 degrees of azimuth, the 90 of elevation
    // its supervision time is given for (the range goes up to 80).
    EXPECT_NEAR(rig.sup.AzAllowance * 3600, 100, 1e-9);
    EXPECT_DOUBLE_EQ(rig.sup.ElAllowance, rig.config.ElSupervisionTime);

    // Without antenna control the rotator is not touched.
    rig.a.AntennaControlOn = false;
    const std::size_t before = rig.trace.Accesses().size();
    ResetAntennaControl(rig.a, rig.sup, rig.card, rig.p);
    EXPECT_EQ(rig.trace.Accesses().size(), before);
}

}  // namespace
}  // namespace kiertola
