// The antenna control of the whole program on the simulated card: the
// start-up detection, a pass of the ISS followed by the rotator, the control
// elevation, the long way, the corrections, manual mode, the supervision and
// its lock, on the demo station.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/tool.h"
#include "demo_run.h"
#include "session.h"
#include "watching_front.h"

namespace kiertola::testing {
namespace {

// The demo station, its set-up text changed by the replacements given.
void WriteStation(Session& s, const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    const std::filesystem::path setup = std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml";
    std::ifstream in(setup);
    std::string toml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : changes) {
        const std::size_t at = toml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        toml.replace(at, from.size(), to);
    }
    const data::BuildResult built = data::BuildFromSetupText(toml, setup);
    ASSERT_TRUE(built.ok());
    for (const auto& [name, bytes] : built.files) s.WriteFile(name, bytes);
}

// The demo station (its set-up text changed as given) on the simulated card
// (with the sim commands given), the ISS chosen at 16:26:30 local, half a
// minute before its pass of 14:27 UTC.
void StartIssPass(Session& s, const std::vector<std::pair<std::string, std::string>>& changes = {},
                  const std::vector<std::string>& sim = {}) {
    WriteStation(s, changes);
    s.SimCard(sim);
    StartDemoAt(s, "2026-11-25 16:26:30", 1, Antennas::Card);
}

// What one pass left: the satellite, the movement states, the status texts
// and where the simulated rotator stands.
struct PassView {
    double seconds = 0;  // virtual time of the run
    double elevation = 0, azimuth = 0;
    int azState = 0, elState = 0;
    std::string azText, elText;
    double azPosition = 0, azTarget = 0, elPosition = 0, elTarget = 0;
    double azCommand = 0;  // the converter value of the last azimuth command
    double controlElevation = 0;
    double azCorrection = 0, elCorrection = 0, antennaAzimuth = 0;
    bool autoAz = false, autoEl = false;
};

// The start-up and the tracking loop, a view of every paced pass kept.
int RunWatched(Session& s, Program& program, std::vector<PassView>& views) {
    return RunDemo(s, program, [&s, &views](const Program& pr, const Platform&, PassEnd end) {
        if (end != PassEnd::Paced) return;
        PassView v;
        v.seconds = static_cast<double>(s.ElapsedMicros()) / 1e6;
        v.elevation = pr.satellite.state.ElevationWhole;
        v.azimuth = pr.satellite.state.AzimuthWhole;
        v.azState = pr.supervision.AzState;
        v.elState = pr.supervision.ElState;
        v.controlElevation = pr.antenna.ControlElevation;
        v.azCorrection = pr.antenna.AzCorrection;
        v.elCorrection = pr.antenna.ElCorrection;
        v.antennaAzimuth = pr.antenna.AntennaAzimuth;
        v.azCommand = std::round(pr.antenna.LastAzValue);
        v.autoAz = pr.antenna.AutoAz;
        v.autoEl = pr.antenna.AutoEl;
        v.azText = s.TextAt(13, 15, 32);
        v.elText = s.TextAt(48, 15, 31);
        const SimAxis az = s.Sim()->Axis(0), el = s.Sim()->Axis(1);
        v.azPosition = az.position;
        v.azTarget = az.target;
        v.elPosition = el.position;
        v.elTarget = el.target;
        views.push_back(v);
    });
}

// The alarm tones of an axis in the tone log, one entry for each alarm (four
// tones of 300 ms back to back).
int Alarms(const Session& s, int low, int high) {
    int count = 0;
    const auto& tones = s.Tones();
    for (std::size_t i = 0; i + 3 < tones.size(); ++i) {
        bool alarm = true;
        for (std::size_t k = 0; k < 4; ++k)
            alarm = alarm && tones[i + k].hertz == (k % 2 == 0 ? low : high) &&
                    tones[i + k].lengthMicros == 300000;
        if (alarm) {
            ++count;
            i += 3;
        }
    }
    return count;
}
int AzAlarms(const Session& s) {
    return Alarms(s, 300, 600);
}
int ElAlarms(const Session& s) {
    return Alarms(s, 800, 1200);
}

const std::string kAzMoving = " Suunta: Muuttuu                ";
const std::string kAzReady = " Suunta: Ohjaus valmis          ";
const std::string kAzStopped = " Suunta: Ohjaus SEIS            ";
const std::string kElMoving = "Korkeus: Muuttuu               ";
const std::string kElReady = "Korkeus: Ohjaus valmis         ";

// The demo's start-up keys up to the antenna detection.
void ToDetection(Session& s) {
    s.Clock("2026-11-25 16:00:00");
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ").Key("e");
    s.Until("PC-ohjaus").Key("Space");
}

TEST(AntennaDetection, BothAxesOneAxisOrNoneOnTheSimulatedCard) {
    struct Case {
        std::vector<std::string> faults;
        std::string text;        // on message row 1 while an axis is missing
        int hertz;               // its tone of 2 s each round, 0 none
        std::string afterwards;  // "sim ..." to mend the card, or a key to press
        bool on;                 // antenna control in use at the end
    };
    const std::vector<Case> cases = {
        {{}, "", 0, "", true},
        {{"az manual"}, " Automaattinen suunnan ohjaus EI käytössä  ", 300, "sim az auto", true},
        {{"el manual"}, " Automaattinen korkeuden ohjaus EI käytössä", 800, "key F2", false},
        {{"card absent"}, " Suunta- ja korkeusohjaus POISSA käytöstä  ", 0, "key F2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Session s;
        WriteStation(s);
        s.SimCard(c.faults);
        ToDetection(s);
        const std::string shown = (s.Dir() / "shown.txt").string();
        if (!c.text.empty()) s.Until(c.text).Script("dump " + shown).WaitMs(4500).Script(c.afterwards);
        s.Until("vuorottelu seurannassa k/e ? ");
        s.RunFor(60);
        Program program;
        RunDemo(s, program);
        EXPECT_EQ(s.Outcome().exitCode, kExitScriptUsedUp) << s.Dump();
        EXPECT_NE(s.Dump().find("vuorottelu seurannassa k/e ?"), std::string::npos) << s.Dump();
        EXPECT_EQ(program.antenna.AntennaControlOn, c.on);
        EXPECT_FALSE(program.antenna.StartupDetection);
        if (c.text.empty()) {
            EXPECT_EQ(program.antenna.Calibration.AzSpan, 240);
        } else {
            const std::string row = DumpRow(s.ReadFile("shown.txt"), 19);  // the start-up's first message row
            EXPECT_EQ(row.find(c.text.substr(0, c.text.find_last_not_of(' ') + 1)), 18u) << row;
            EXPECT_EQ(program.antenna.Calibration.AzSpan, c.on ? 240 : 0) << "loaded only with both axes";
        }
        int tones = 0;
        for (const ToneRecord& t : s.Tones()) {
            if (t.hertz == 300 || t.hertz == 800) {
                EXPECT_EQ(t.hertz, c.hertz);
                EXPECT_EQ(t.lengthMicros, 2'000'000);
                ++tones;
            }
        }
        // The loop keeps measuring, with a tone each round, until mended or F2.
        if (c.hertz) {
            EXPECT_GE(tones, 2);
        } else {
            EXPECT_EQ(tones, 0);
        }
    }
}

TEST(AntennaDetection, TheScreenWhileOnlyTheElevationAnswers) {
    // The azimuth in manual mode: the detection keeps measuring, its message
    // rows in blinking white, yellow and light red.
    Session s;
    WriteStation(s);
    s.SimCard({"az manual"});
    ToDetection(s);
    s.RunFor(40);
    Program program;
    ASSERT_EQ(RunDemo(s, program), kExitBoundReached);
    EXPECT_TRUE(program.antenna.StartupDetection);
    EXPECT_TRUE(s.MatchesScreen("antenna-detection-elevation-only"));
}

// The angle between two azimuths, 0..180.
double AzimuthApart(double a, double b) {
    const double d = std::fabs(std::fmod(a - b, 360.0));
    return d > 180 ? 360 - d : d;
}

TEST(AntennaDetection, AComparatorThatNeverAnswersDrivesNeitherRotatorTowardTheFarEnd) {
    // Without a comparator window the detection's measurements find nothing;
    // the operator goes on without antenna control. The converters do not
    // stay at 255, where the measurements leave them, but neither rotator is
    // sent past the middle of its range, whatever the detection did.
    Session s;
    WriteStation(s);
    s.SimCard({"window 0", "az at 100.5"});
    StartDemoAt(s, "2026-11-25 16:26:30", 1, Antennas::None);
    s.RunFor(120);
    Program program;
    ASSERT_EQ(RunDemo(s, program), kExitBoundReached);
    EXPECT_FALSE(program.antenna.AntennaControlOn);
    for (const int axis : {0, 1}) {
        const SimAxis a = s.Sim()->Axis(axis);
        EXPECT_LE(a.target, 128) << axis;
        EXPECT_LE(a.position, 128.5) << axis;
    }
    EXPECT_GT(std::count_if(s.PortTrace().begin(), s.PortTrace().end(),
                            [](const PortAccess& x) { return x.note == "az=0xFF"; }),
              0)
        << "the measurements ran to 255";
}

TEST(AntennaPass, TheDemoRotatorFollowsAnIssPassInTheSouthWithoutTheLongWay) {
    // The ISS rises at 14:27 UTC in the south-west and sets at 14:37 in the
    // south-east; the demo rotator's range ends in the north, away from it.
    Session s;
    StartIssPass(s);
    s.RunFor(60 * 12);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);
    const CalibrationTables& k = program.antenna.Calibration;
    ASSERT_EQ(k.Azimuth.AzAtLow, 0);

    // No command jumps across the range; once the rotator has first reached
    // the satellite it points at it, within the threshold of a new command
    // and the turning behind it, until the satellite sets.
    std::size_t first = 0;
    for (std::size_t i = 1; i < views.size(); ++i) {
        EXPECT_LE(std::fabs(views[i].azTarget - views[i - 1].azTarget), 20) << views[i].seconds;
        if (!first && views[i].azText == kAzReady) first = i;
    }
    ASSERT_NE(first, 0u);
    double worst = 0;
    for (std::size_t i = first; i < views.size() && views[i].elevation >= 0; ++i)
        worst = std::max(worst, AzimuthApart(ConverterToAzimuth(k, views[i].azPosition), views[i].azimuth));
    EXPECT_LT(worst, 5);
    EXPECT_EQ(AzAlarms(s), 0);
    EXPECT_EQ(ElAlarms(s), 0);
}

TEST(AntennaPass, TheRotatorFollowsAnIssPassAndTakesTheLongWayAcrossARangeEndInTheSouth) {
    // A station whose rotator's range ends in the south, at 180°: the ISS
    // pass of the demo, from the south-west to the south-east, crosses it.
    Session s;
    StartIssPass(s, {{"azimuth_at_low = 0", "azimuth_at_low = 180"}});
    s.RunFor(60 * 12);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);
    ASSERT_GT(views.size(), 1000u);

    int moving = 0, ready = 0;
    for (std::size_t i = 1; i < views.size(); ++i) {
        // Moving shows "Muuttuu"; "Ohjaus valmis" stands only in position,
        // except in the pass that writes a new command, which writes no text.
        const PassView& v = views[i];
        EXPECT_TRUE(v.azState != kMoving || v.azText == kAzMoving) << v.seconds;
        EXPECT_TRUE(v.elState != kMoving || v.elText == kElMoving) << v.seconds;
        if (v.azTarget == views[i - 1].azTarget) {
            EXPECT_TRUE(v.azText != kAzReady ||
                        (v.azState == kIdle && std::fabs(v.azPosition - v.azTarget) <= 0.5))
                << v.seconds;
        }
        if (v.elTarget == views[i - 1].elTarget) {
            EXPECT_TRUE(v.elText != kElReady ||
                        (v.elState == kIdle && std::fabs(v.elPosition - v.elTarget) <= 0.5))
                << v.seconds;
        }
        moving += v.azText == kAzMoving;
        ready += v.azText == kAzReady;
    }
    EXPECT_GT(moving, 0);
    EXPECT_GT(ready, 0);

    // The commands are the calibration's converter values of the satellite's direction.
    const CalibrationTables& k = program.antenna.Calibration;
    const auto top = std::max_element(views.begin(), views.end(), [](const PassView& a, const PassView& b) {
        return a.elevation < b.elevation;
    });
    EXPECT_GE(top->elevation, 18);
    EXPECT_NEAR(top->elTarget, std::round(ElevationToConverter(k, top->elevation)), 2.5 * 2 + 0.5);

    // Across 180° the command jumps from the low end of the range to the high
    // end: the rotator turns the long way round, which takes longer than the
    // allowance of a small step, with the full supervision time, no alarm.
    std::size_t jump = 0;
    for (std::size_t i = 1; i < views.size() && !jump; ++i)
        if (views[i].azTarget - views[i - 1].azTarget > k.AzSpan / 2) jump = i;
    ASSERT_NE(jump, 0u);
    EXPECT_LE(views[jump - 1].azTarget, 16);
    EXPECT_GE(views[jump].azTarget, 240);
    EXPECT_NEAR(views[jump].azimuth, 178, 2);
    std::size_t arrived = jump + 1;
    while (arrived < views.size() && views[arrived].azText != kAzReady) ++arrived;
    ASSERT_LT(arrived, views.size());
    const double travel = views[arrived].seconds - views[jump].seconds;
    EXPECT_GT(travel, 50);  // 228 units at 4 a second
    EXPECT_GT(travel / 3600, 2.5 * program.configuration.AzSupervisionTime / 360 + 0.002);
    EXPECT_EQ(AzAlarms(s), 0);
    EXPECT_EQ(ElAlarms(s), 0);

    // Every command is reached before the next one, but for the commands
    // that follow the long way while the rotator is on it.
    for (std::size_t i = 1; i < views.size(); ++i) {
        if (i > jump && i <= arrived) continue;
        if (views[i].azTarget != views[i - 1].azTarget) {
            EXPECT_NEAR(views[i - 1].azPosition, views[i - 1].azTarget, 0.5) << views[i].seconds;
        }
        if (views[i].elTarget != views[i - 1].elTarget) {
            EXPECT_NEAR(views[i - 1].elPosition, views[i - 1].elTarget, 0.5) << views[i].seconds;
        }
    }

    // Set: nothing is steered, the elevation place shows the control elevation, both axes idle.
    EXPECT_LT(views.back().elevation, 0);
    EXPECT_EQ(views.back().elText, "Ohjaus, kun korkeus >   0      ");
    EXPECT_EQ(views.back().azText.substr(1), std::string(31, ' '));
    EXPECT_EQ(views.back().azState, kIdle);
    EXPECT_EQ(views.back().elState, kIdle);
}

TEST(AntennaPass, SteeringStartsAtTheControlElevationAndGoesOnDownToTheHorizon) {
    // Control from 5°: nothing at 4° while the ISS rises, steering from 5°,
    // from 6° on down to the horizon; at 0° the control elevation is 5° again.
    Session s;
    StartIssPass(s, {{"control_from = 0", "control_from = 5"}});
    s.RunFor(60 * 12);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);
    ASSERT_FALSE(views.empty());

    const auto first = [&](auto pred) {
        return static_cast<std::size_t>(std::find_if(views.begin(), views.end(), pred) - views.begin());
    };
    const std::size_t atFive = first([](const PassView& v) { return v.elevation >= 5; });
    const std::size_t atSix = first([](const PassView& v) { return v.elevation >= 6; });
    const std::size_t peak = first([](const PassView& v) { return v.elevation >= 19; });
    ASSERT_LT(peak, views.size());
    std::size_t set = peak;
    while (set < views.size() && views[set].elevation > 0) ++set;
    ASSERT_LT(set, views.size());

    // Rising below 5°: the place shows the control elevation, the rotator is
    // not commanded (it stands where the start held it).
    const PassView& before = views[atFive - 1];
    EXPECT_EQ(before.elevation, 4);
    EXPECT_EQ(before.elText, "Ohjaus, kun korkeus >   5      ");
    EXPECT_EQ(before.controlElevation, 5);
    for (std::size_t i = 0; i < atFive; ++i) {
        EXPECT_EQ(views[i].azTarget, views[0].azTarget) << views[i].seconds;
        EXPECT_EQ(views[i].elTarget, views[0].elTarget) << views[i].seconds;
    }
    // At 5° both axes are commanded.
    const CalibrationTables& k = program.antenna.Calibration;
    EXPECT_EQ(views[atFive].elTarget, std::round(ElevationToConverter(k, 5)));
    EXPECT_EQ(views[atFive].azTarget, std::round(AzimuthToConverter(k, views[atFive].azimuth)));
    EXPECT_EQ(views[atFive].controlElevation, 5);
    EXPECT_EQ(views[atSix].controlElevation, 0);

    // Setting: at 1° still steered, at 0° the control elevation is back at 5°
    // and nothing more is commanded; the last movements end, no alarm.
    EXPECT_EQ(views[set - 1].elevation, 1);
    EXPECT_EQ(views[set - 1].controlElevation, 0);
    EXPECT_EQ(views[set - 1].elText, kElReady);  // the last command, 2°, is reached
    EXPECT_EQ(views[set].controlElevation, 5);
    EXPECT_EQ(views[set].elText, "Ohjaus, kun korkeus >   5      ");
    for (std::size_t i = set; i < views.size(); ++i) {
        EXPECT_EQ(views[i].azTarget, views[set].azTarget) << views[i].seconds;
        EXPECT_EQ(views[i].elTarget, views[set].elTarget) << views[i].seconds;
    }
    EXPECT_EQ(views.back().azState, kIdle);
    EXPECT_EQ(views.back().elState, kIdle);
    EXPECT_NEAR(views.back().elPosition, views.back().elTarget, 0.5);
    EXPECT_EQ(AzAlarms(s), 0);
    EXPECT_EQ(ElAlarms(s), 0);
}

// The first pass from `from` on that the predicate holds for, or views.size().
template <typename Pred>
std::size_t FirstFrom(const std::vector<PassView>& views, std::size_t from, Pred pred) {
    while (from < views.size() && !pred(views[from])) ++from;
    return from;
}

// Whether the axis reaches its target after pass i and shows it in position
// before the target changes again.
bool AzReaches(const std::vector<PassView>& views, std::size_t i) {
    for (std::size_t j = i + 1; j < views.size() && views[j].azTarget == views[i].azTarget; ++j)
        if (views[j].azText == kAzReady && std::fabs(views[j].azPosition - views[j].azTarget) <= 0.5)
            return true;
    return false;
}
bool ElReaches(const std::vector<PassView>& views, std::size_t i) {
    for (std::size_t j = i + 1; j < views.size() && views[j].elTarget == views[i].elTarget; ++j)
        if (views[j].elText == kElReady && std::fabs(views[j].elPosition - views[j].elTarget) <= 0.5)
            return true;
    return false;
}

TEST(AntennaPass, AMovementCommandedAtTheHorizonEndsBelowIt) {
    // At 0° while the ISS sets, F1 turns the azimuth 150° away: 25 s of
    // turning, most of it after the satellite has gone below the control
    // elevation, where nothing is steered but the movement still ends.
    Session s;
    StartIssPass(s);
    // Nine minutes on, near the set: at the rise the arrow may point down at
    // 0° for the first second, from the set-up's reference of 0°.
    s.WaitMs(9 * 60000).Until("El ↓   0 ").WaitMs(22000).Key("F1");
    s.Until("Suuntakorjaus (on   0) ? ").Type("150").Key("Enter");
    s.Until("Korkeuskorjaus (on   0) ? ").Type("0").Key("Enter");
    s.RunFor(60 * 14);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);

    const std::size_t corrected =
        FirstFrom(views, 0, [](const PassView& v) { return v.azCorrection == 150; });
    ASSERT_LT(corrected, views.size());
    EXPECT_EQ(views[corrected].elevation, 0);
    const std::size_t below = FirstFrom(views, corrected, [](const PassView& v) { return v.elevation < 0; });
    ASSERT_LT(below, views.size());
    EXPECT_EQ(views[below].azState, kMoving) << "still turning when the satellite goes below";
    const std::size_t ended = FirstFrom(views, below, [](const PassView& v) { return v.azState == kIdle; });
    ASSERT_LT(ended, views.size());
    EXPECT_LT(views[ended].elevation, 0);
    EXPECT_NEAR(views[ended].azPosition, views[ended].azTarget, 0.5);
    EXPECT_EQ(views[ended].azTarget, views[corrected].azTarget);
    EXPECT_GT(views.back().seconds - views[ended].seconds, 100) << "long after, still no alarm";
    EXPECT_EQ(views.back().azState, kIdle);
    EXPECT_EQ(AzAlarms(s), 0);
}

TEST(AntennaPass, F1CorrectionsAreAskedAndTheRotatorTurnsByThemWithTheFullSupervisionTime) {
    // 30 s after the rise: an azimuth correction of 150° (after an answer that
    // is not a number) takes the command past 360°; 10° of elevation.
    Session s;
    StartIssPass(s);
    const std::string question = (s.Dir() / "question.txt").string();
    const std::string again = (s.Dir() / "again.txt").string();
    s.Until(kAzReady).WaitMs(30000).Key("F1").Until("Suuntakorjaus (on   0) ? ");
    s.Type("x").Key("Enter").Type("150").Key("Enter");
    s.Until("Korkeuskorjaus (on   0) ? ").Script("dump " + question).Type("10").Key("Enter");
    s.WaitMs(60000).Key("F1").Until("Suuntakorjaus (on 150) ? ").Type("0").Key("Enter");
    s.Until("Korkeuskorjaus (on  10) ? ").Script("dump " + again).Type("0").Key("Enter");
    s.RunFor(60 * 5);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached) << s.Dump();

    // Both questions on row 14; the second shows the corrections in force.
    const std::string asked = s.ReadFile("question.txt");
    const auto columns14To47 = [](const std::string& text) {
        return text + std::string(34 - text.size(), ' ');
    };
    EXPECT_EQ(DumpRow(asked, 14), std::string(13, ' ') + columns14To47("Suuntakorjaus (on   0) ? 150") +
                                      "Korkeuskorjaus (on   0) ?");
    EXPECT_EQ(
        DumpRow(s.ReadFile("again.txt"), 14),
        std::string(13, ' ') + columns14To47("Suuntakorjaus (on 150) ? 0") + "Korkeuskorjaus (on  10) ?");
    // The questions end by clearing columns 4 to 73; the echo of the last
    // answer, at column 74, stays.
    EXPECT_EQ(s.TextAt(1, 14, 73), std::string(73, ' '));

    const std::size_t corrected =
        FirstFrom(views, 0, [](const PassView& v) { return v.azCorrection == 150; });
    ASSERT_LT(corrected, views.size());
    EXPECT_EQ(views[corrected].elCorrection, 10);
    // The pass after the questions commands both axes anew, the azimuth at
    // the corrected direction past 360° (drawn at 0..360), the elevation 10° up.
    const CalibrationTables& k = program.antenna.Calibration;
    const PassView& sent = views[corrected];
    EXPECT_GT(sent.azimuth + 150, 360);
    EXPECT_EQ(sent.azTarget, std::round(AzimuthToConverter(k, sent.azimuth + 150)));
    EXPECT_NEAR(sent.antennaAzimuth, sent.azimuth + 150 - 360, 1e-9);
    EXPECT_EQ(sent.elTarget, std::round(ElevationToConverter(k, sent.elevation + 10)));
    // 140 converter units, the long way round (210° through the south, as the
    // range ends in the north), 35 s of turning while the satellite moves on:
    // more than the 7.2 s a forced command of no change would get, so the
    // full time is given, no alarm.
    EXPECT_GT(std::fabs(sent.azTarget - views[corrected - 1].azTarget), 90);
    const std::size_t turned = FirstFrom(views, corrected + 1, [](const PassView& v) {
        return v.azText == kAzReady && std::fabs(v.azPosition - v.azTarget) <= 0.5;
    });
    ASSERT_LT(turned, views.size());
    EXPECT_EQ(views[turned].azCorrection, 150);
    EXPECT_GT(views[turned].seconds - sent.seconds, 30);
    EXPECT_TRUE(ElReaches(views, corrected));
    EXPECT_EQ(AzAlarms(s), 0);
    EXPECT_EQ(ElAlarms(s), 0);
    // Back to no correction: the rotator turns back to the satellite.
    const std::size_t cleared =
        FirstFrom(views, corrected, [](const PassView& v) { return v.azCorrection == 0; });
    ASSERT_LT(cleared, views.size());
    EXPECT_EQ(views[cleared].elCorrection, 0);
    EXPECT_EQ(views[cleared].azTarget, std::round(AzimuthToConverter(k, views[cleared].azimuth)));
    const std::size_t there = FirstFrom(views, cleared + 1, [](const PassView& v) {
        return v.azText == kAzReady && std::fabs(v.azPosition - v.azTarget) <= 0.5;
    });
    EXPECT_LT(there, views.size());
}

TEST(AntennaPass, ManualModeShowsTheMeasuredDirectionAndTheReturnIsCommandedAnew) {
    // Both axes switched to manual and turned by hand to 100 and 40, the
    // azimuth then read as 2 (a comparator answering at the bottom), then
    // both back to automatic.
    Session s;
    StartIssPass(s);
    const std::string manual = (s.Dir() / "manual.txt").string();
    s.Until(kAzReady).WaitMs(30000).Script("sim az manual 100\nsim el manual 40");
    s.WaitMs(2000).Script("dump " + manual);
    s.Script("sim az manual 2").WaitMs(2000).Script("dump " + (s.Dir() / "low.txt").string());
    s.Script("sim az auto\nsim el auto");
    s.RunFor(60 * 3);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);

    // 100 units is 135°, 40 units 10°; the map's line follows the hand.
    const std::string azimuth = std::string(12, ' ') + " Käsinohjaus Suunta: 135       ";
    EXPECT_EQ(DumpRow(s.ReadFile("manual.txt"), 15), azimuth + "    Käsinohjaus Korkeus:  10");
    EXPECT_EQ(DumpRow(s.ReadFile("low.txt"), 15), azimuth + "    Käsinohjaus Korkeus:  10");
    const std::size_t byHand = FirstFrom(views, 0, [](const PassView& v) { return !v.autoAz; });
    ASSERT_LT(byHand, views.size());
    EXPECT_NEAR(views[byHand].antennaAzimuth, 135, 0.1);
    EXPECT_EQ(views[byHand].azState, kIdle);
    EXPECT_EQ(views[byHand].elState, kIdle);
    // Back in automatic mode both axes are commanded at once and turned from
    // where the hand left them, with the full supervision time: no alarm. The
    // azimuth turns 170 units from the bottom, while the satellite moves on.
    const std::size_t back = FirstFrom(views, byHand, [](const PassView& v) { return v.autoAz && v.autoEl; });
    ASSERT_LT(back, views.size());
    const CalibrationTables& k = program.antenna.Calibration;
    const std::size_t sent = FirstFrom(views, back, [&](const PassView& v) { return v.azTarget != 2; });
    ASSERT_LT(sent, views.size());
    EXPECT_LE(sent, back + 1);
    EXPECT_EQ(views[sent].azTarget, std::round(AzimuthToConverter(k, views[sent].azimuth)));
    const std::size_t turned = FirstFrom(views, sent + 1, [](const PassView& v) {
        return v.azText == kAzReady && std::fabs(v.azPosition - v.azTarget) <= 0.5;
    });
    ASSERT_LT(turned, views.size());
    EXPECT_GT(views[turned].seconds - views[sent].seconds, 40);
    EXPECT_TRUE(ElReaches(views, sent));
    EXPECT_EQ(AzAlarms(s), 0);
    EXPECT_EQ(ElAlarms(s), 0);
}

// The passes that show the azimuth ready while the rotator is not at the
// converter value of its command, as "seconds" of the run; but for the pass
// that writes a new command, which writes no text.
std::vector<double> ReadyAwayFromTheCommand(const std::vector<PassView>& views) {
    std::vector<double> out;
    for (std::size_t i = 1; i < views.size(); ++i) {
        const PassView& v = views[i];
        if (v.azCommand == views[i - 1].azCommand && v.azText == kAzReady &&
            std::fabs(v.azPosition - v.azCommand) > 0.5)
            out.push_back(v.seconds);
    }
    return out;
}

TEST(AntennaSupervision, AStalledAzimuthSoundsItsAlarmAndIsStoppedUnderTheLock) {
    // The azimuth stalls 20 s after the rise and is freed a minute later.
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "lock" : "no lock");
        Session s;
        StartIssPass(s, {{"az_lock = true", lock ? "az_lock = true" : "az_lock = false"}});
        s.Until(kAzReady).WaitMs(20000).Script("sim az stall").WaitMs(60000).Script("sim az free");
        s.RunFor(60 * 3);
        Program program;
        std::vector<PassView> views;
        ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);

        std::vector<std::size_t> overdue;
        for (std::size_t i = 0; i + 1 < views.size(); ++i)
            if (views[i].azState == kOverdue) overdue.push_back(i);
        ASSERT_FALSE(overdue.empty());
        // One alarm in each pass that finds the axis overdue, none for the elevation.
        EXPECT_EQ(AzAlarms(s), static_cast<int>(overdue.size()));
        EXPECT_EQ(ReadyAwayFromTheCommand(views), std::vector<double>{});
        EXPECT_EQ(ElAlarms(s), 0);
        if (lock) {
            // The next pass stops it where it stands, shows the stop and the
            // axis is idle again: each stalled movement sounds once.
            for (std::size_t i : overdue) {
                EXPECT_EQ(views[i + 1].azText, " Suunta: Ohjaus SEIS            ") << views[i + 1].seconds;
                EXPECT_EQ(views[i + 1].azState, kIdle);
                EXPECT_NEAR(views[i + 1].azTarget, views[i + 1].azPosition, 1) << views[i + 1].seconds;
                EXPECT_NE(views[i + 2].azState, kOverdue);
            }
        } else {
            // Overdue until the freed rotator arrives, an alarm on every pass.
            EXPECT_GE(overdue.size(), 10u);
            for (std::size_t k = 1; k < overdue.size(); ++k) EXPECT_EQ(overdue[k], overdue[k - 1] + 1);
            const PassView& after = views[overdue.back() + 1];
            EXPECT_EQ(after.azState, kIdle);
            EXPECT_EQ(after.azText, kAzReady);
            for (const PassView& v : views) EXPECT_NE(v.azText, " Suunta: Ohjaus SEIS            ");
        }
        // Freed, the rotator follows again without alarms.
        EXPECT_EQ(views.back().azState, kIdle);
        EXPECT_LT(views[overdue.back()].seconds, views.back().seconds - 60);
        EXPECT_TRUE(AzReaches(views, FirstFrom(views, overdue.back() + 2, [&](const PassView& v) {
                                  return v.azTarget != views[overdue.back() + 1].azTarget;
                              })));
    }
}

TEST(AntennaSupervision, AStalledAzimuthIsNeverShownReadyWhileItPointsAway) {
    // The azimuth stalled from the start, the lock on: every movement is
    // overdue, stopped, and held where the rotator stands, far from the
    // satellite; the comparator finds it at its converter value, and yet it
    // is not where the command wants it.
    Session s;
    StartIssPass(s, {}, {"az stall"});
    s.RunFor(60 * 12);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);
    ASSERT_TRUE(program.configuration.AzLock);

    EXPECT_EQ(ReadyAwayFromTheCommand(views), std::vector<double>{});
    const auto shown = [&](const std::string& text) {
        return std::count_if(views.begin(), views.end(), [&](const PassView& v) { return v.azText == text; });
    };
    EXPECT_GT(shown(kAzStopped), 100) << "held, it shows its stop";
    EXPECT_GT(shown(kAzMoving), 100);
    EXPECT_GT(AzAlarms(s), 3);
    for (const PassView& v : views) EXPECT_NEAR(v.azPosition, 128, 1e-9) << "stalled where it stood";
}

TEST(AntennaSupervision, TheLockPutsBackTheConverterWhenTheMeasurementFindsNothing) {
    // A comparator without a window answers only at the exact position: the
    // azimuth stalls between two converter values on its first movement, and
    // the stop's measurement runs to 255 without an answer.
    Session s;
    StartIssPass(s);
    s.Until(kAzMoving).Script("sim window 0").WaitMs(3030).Script("sim az stall");
    s.RunFor(60 * 3);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);

    const std::size_t overdue = FirstFrom(views, 0, [](const PassView& v) { return v.azState == kOverdue; });
    ASSERT_LT(overdue + 1, views.size());
    const PassView& stop = views[overdue + 1];
    EXPECT_NE(stop.azPosition, std::round(stop.azPosition)) << "stalled between two values";
    EXPECT_EQ(stop.azText, " Suunta: ???                    ");
    EXPECT_EQ(stop.azState, kIdle);
    // The converter is back at the command, not at the end of the range.
    EXPECT_EQ(stop.azTarget, views[overdue].azTarget);
    EXPECT_LT(stop.azTarget, 200);
}

TEST(AntennaSupervision, ACardGoneDuringAnAzimuthMovementIsNotConnectedAndAlarmsOnce) {
    // The card goes while the azimuth turns, the lock on: the movement is
    // overdue once and stopped; the axis then shows that it is not connected.
    Session s;
    StartIssPass(s);
    s.Until(kAzReady).Until(kAzMoving).Script("sim card absent");
    s.RunFor(60 * 4);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);
    ASSERT_TRUE(program.configuration.AzLock);

    const std::size_t overdue = FirstFrom(views, 0, [](const PassView& v) { return v.azState == kOverdue; });
    ASSERT_LT(overdue + 1, views.size());
    EXPECT_EQ(AzAlarms(s), 1);
    for (std::size_t i = overdue + 1; i < views.size(); ++i) {
        EXPECT_EQ(views[i].azState, kIdle) << views[i].seconds;
        EXPECT_EQ(views[i].azText, " Suunta: Ei ohjausta            ") << views[i].seconds;
    }
    EXPECT_GT(views.back().seconds - views[overdue].seconds, 60);
}

TEST(AntennaSupervision, AStalledElevationStaysStoppedUnderTheLockUntilF8) {
    Session s;
    StartIssPass(s, {{"el_lock = false", "el_lock = true"}});
    s.Until(kAzReady).WaitMs(5000).Script("sim el stall").Until("Korkeus: Ohjaus SEIS").WaitMs(10000);
    s.Script("sim el free").Key("F8");
    s.RunFor(60 * 4);
    Program program;
    std::vector<PassView> views;
    ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);

    const std::size_t overdue = FirstFrom(views, 0, [](const PassView& v) { return v.elState == kOverdue; });
    ASSERT_LT(overdue + 1, views.size());
    const std::size_t released =
        FirstFrom(views, overdue, [](const PassView& v) { return v.elState == kIdle; });
    ASSERT_LT(released, views.size());
    // Stopped in the pass after, and it stays so, its alarm on every pass.
    EXPECT_GE(released - overdue, 8u);
    for (std::size_t i = overdue + 1; i < released; ++i) {
        EXPECT_EQ(views[i].elState, kStopped) << views[i].seconds;
        EXPECT_EQ(views[i].elText, "Korkeus: Ohjaus SEIS           ") << views[i].seconds;
    }
    EXPECT_EQ(ElAlarms(s), static_cast<int>(released - overdue));
    EXPECT_EQ(AzAlarms(s), 0);
    // F8 releases it: commanded anew at once, the freed rotator arrives.
    const CalibrationTables& k = program.antenna.Calibration;
    EXPECT_EQ(views[released].elTarget, std::round(ElevationToConverter(k, views[released].elevation)));
    EXPECT_TRUE(ElReaches(views, released));
    EXPECT_EQ(views.back().elState, kIdle);
}

TEST(AntennaSupervision, AMovementAcrossMidnightAndMovementsInTestModeAreNotOverdue) {
    // QO-100 stands still in the south, at converter value 129. The run starts at 23:58:00 UTC; the
    // rotator, at rest, is pushed 40 units off at 23:59:55 and turns back
    // over 00:00 UTC. In test mode (a step of 60 s a pass) the pass clock
    // runs hours ahead while the rotator turns its first movement and one
    // more after a push.
    struct Case {
        int testStep;
        const char* push;
    };
    for (const Case& c : {Case{0, "az at 89 @115"}, Case{60, "az at 89 @60"}}) {
        SCOPED_TRACE(c.testStep);
        Session s;
        WriteStation(s);
        s.SimCard({c.push});
        StartDemoAt(s, "2026-11-26 01:58:00", 7, Antennas::Card, c.testStep);
        s.RunFor(60 * 3);
        Program program;
        std::vector<PassView> views;
        ASSERT_EQ(RunWatched(s, program, views), kExitBoundReached);
        ASSERT_FALSE(views.empty());
        EXPECT_GT(views[0].elevation, 15);

        const double pushedAt = c.testStep ? 60 : 115;
        const std::size_t pushed =
            FirstFrom(views, 0, [&](const PassView& v) { return v.seconds > pushedAt; });
        ASSERT_LT(pushed, views.size());
        EXPECT_EQ(views[pushed - 1].azText, kAzReady) << "at rest before the push";
        const std::size_t arrived =
            FirstFrom(views, pushed, [](const PassView& v) { return v.azText == kAzReady; });
        ASSERT_LT(arrived, views.size());
        EXPECT_EQ(views[pushed].azState, kMoving);
        EXPECT_GT(views[arrived].seconds - views[pushed].seconds, 8);  // 40 units or more at 4 a second
        if (!c.testStep) {
            EXPECT_LT(views[pushed].seconds, 120);
            EXPECT_GT(views[arrived].seconds, 120);
            EXPECT_NEAR(program.supervision.AzMoveStart, 23 + 59.0 / 60 + 55.0 / 3600, 2.0 / 3600);
        } else {
            const TestOffset& offset = program.satellite.time.Test;
            EXPECT_GE(offset.Hours, 1) << "the pass clock ran hours ahead";
        }
        for (std::size_t i = pushed; i < arrived; ++i)
            EXPECT_EQ(views[i].azState, kMoving) << views[i].seconds;
        EXPECT_EQ(views[arrived].azState, kIdle);
        EXPECT_EQ(AzAlarms(s), 0);
        EXPECT_EQ(ElAlarms(s), 0);
    }
}

}  // namespace
}  // namespace kiertola::testing
