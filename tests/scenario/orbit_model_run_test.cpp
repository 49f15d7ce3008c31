// The tracker under SGP4 (--orbit sgp4, or the station's RATAMALL.TXT): the
// demo station followed pass by pass by SGP4 on RADAT.TLE's lines, the line
// that says which model follows a satellite at its start, and the built-in
// model taking over where SGP4 cannot follow.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "demo_run.h"
#include "fixtures.h"
#include "orbit/propagation.h"
#include "orbit/tle.h"
#include "orbit/tle_file.h"
#include "platform/files.h"
#include "session.h"
#include "tracking_rig.h"
#include "watching_front.h"

namespace kiertola::testing {
namespace {

constexpr char kIssEpoch[] = "  ISS  Ratatiedot 25.11.26";
constexpr char kIssBySgp4[] = "  ISS  Ratatiedot 25.11.26  SGP4";

// Message row 1 at each wait of a satellite's start: its epoch line, and
// the line after it that says why the built-in model follows it.
std::vector<std::string> StartLines(const Session& s) {
    std::vector<std::string> lines;
    for (const std::string& screen : s.ScreensAtWaits()) {
        const std::string row1 = DumpRow(screen, 1);
        if (row1.find("Ratatiedot") != std::string::npos ||
            row1.find("seuranta sisäisellä") != std::string::npos)
            lines.push_back(row1);
    }
    return lines;
}

// What a run saw: the model line at each satellite start, whether the
// satellite's constants held SGP4's model, and how many paced passes showed
// the position that SatelliteAt gives with those constants at the pass's
// instant (and how many did not).
struct Seen {
    std::vector<std::string> modelLines;
    bool sgp4 = false;
    int samePasses = 0, otherPasses = 0;
    std::string row3;  // of the last paced pass
    SatelliteState last;
};

// The demo at 16:00 local (14:00 UTC) on 25 November, the ISS followed for a
// minute of its pass search and tracking, then F10.
Seen RunIss(Session& s, std::optional<OrbitModel> orbit) {
    if (orbit) s.Orbit(*orbit);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
    s.WaitMs(60000).Key("F10");
    s.WatchWaits();
    Seen seen;
    Program program;
    std::optional<double> instant;  // the CurrentDay the next pass computes
    RunDemo(s, program, [&](const Program& p, const Platform& platform, PassEnd end) {
        const SatelliteSection& sat = p.satellite;
        seen.sgp4 = sat.constants.Sgp4.has_value();
        if (instant && end == PassEnd::Paced) {
            OrbitOrientation orientation = sat.orientation;
            const SatelliteState expected =
                SatelliteAt(sat.elements.set, sat.constants, orientation, p.station.Geometry, *instant);
            const bool same = expected.Range == sat.state.Range && expected.Azimuth == sat.state.Azimuth &&
                              expected.Elevation == sat.state.Elevation &&
                              expected.OrbitCount == sat.state.OrbitCount;
            (same ? seen.samePasses : seen.otherPasses)++;
            seen.last = sat.state;
            seen.row3 = platform.screen.RowText(3);
        }
        instant = sat.time.CurrentDay;
    });
    seen.modelLines = StartLines(s);
    return seen;
}

TEST(OrbitModelRun, Sgp4FollowsEveryPassAndTheStartSaysSo) {
    Session s;
    WriteDemoFiles(s);
    const Seen seen = RunIss(s, OrbitModel::Sgp4);
    EXPECT_EQ(seen.modelLines, std::vector<std::string>{kIssBySgp4});
    EXPECT_TRUE(seen.sgp4);
    EXPECT_GT(seen.samePasses, 100);
    EXPECT_EQ(seen.otherPasses, 0);
    // Row 3: the orbit phase and number of SGP4's count.
    const std::string phaseAndNumber = "Vaihe " + FormatWhole(seen.last.OrbitPhase, 3) + "/256  Kierros  " +
                                       FormatWhole(std::trunc(seen.last.OrbitCount), 7);
    EXPECT_NE(seen.row3.find(phaseAndNumber), std::string::npos) << seen.row3 << "\n" << phaseAndNumber;

    // The same run by the built-in model: no line, and other positions.
    Session builtIn;
    WriteDemoFiles(builtIn);
    const Seen plain = RunIss(builtIn, std::nullopt);
    EXPECT_EQ(plain.modelLines, std::vector<std::string>{kIssEpoch});
    EXPECT_FALSE(plain.sgp4);
    EXPECT_NE(plain.last.Range, seen.last.Range);
}

// The demo's files with RADAT.TLE's entry for the ISS (slot 0) changed.
void WriteDemoWithIssLines(Session& s, const std::function<void(TleFileEntry&)>& change) {
    WriteDemoFiles(s);
    std::vector<TleFileEntry> entries = TleFileEntries(SplitTextLines(s.ReadFile("RADAT.TLE")));
    change(entries[0]);
    s.WriteFile("RADAT.TLE", TleFileText(entries));
}

// A satellite that SGP4 cannot follow is followed by the built-in model,
// and its start says why.
TEST(OrbitModelRun, WhereSgp4CannotFollowTheBuiltInModelDoesAndTheLineSaysWhy) {
    TwoLineElements later = DemoSet("ISS (ZARYA)");
    later.EpochDay += 1;
    later = WithLinesWritten(later);
    struct Case {
        const char* what;
        std::function<void(Session&)> files;
        const char* line;
    };
    const Case cases[] = {
        {"no RADAT.TLE",
         [](Session& s) {
             WriteDemoFiles(s);
             std::filesystem::remove(s.Dir() / "RADAT.TLE");
         },
         "  SGP4: RADAT.TLE puuttuu - seuranta sisäisellä ratamallilla"},
        {"an empty entry", [](Session& s) { WriteDemoWithIssLines(s, [](TleFileEntry& e) { e = {}; }); },
         "  SGP4: ei TLE-rivejä RADAT.TLE:ssä - seuranta sisäisellä ratamallilla"},
        {"another satellite's lines",
         [](Session& s) { WriteDemoWithIssLines(s, [](TleFileEntry& e) { e.Name = "SO-50"; }); },
         "  SGP4: TLE-rivit toisen satelliitin - seuranta sisäisellä ratamallilla"},
        {"a set a day later",
         [&](Session& s) {
             WriteDemoWithIssLines(s, [&](TleFileEntry& e) { e = {"ISS", later.Line1, later.Line2}; });
         },
         "  SGP4: TLE-rivit toiselta epookilta - seuranta sisäisellä ratamallilla"},
        {"a faulty line 2",
         [](Session& s) { WriteDemoWithIssLines(s, [](TleFileEntry& e) { e.Line2.resize(60); }); },
         "  SGP4: TLE-rivit virheelliset - seuranta sisäisellä ratamallilla"},
    };
    for (const Case& c : cases) {
        Session s;
        c.files(s);
        const Seen seen = RunIss(s, OrbitModel::Sgp4);
        EXPECT_EQ(seen.modelLines, (std::vector<std::string>{kIssEpoch, c.line})) << c.what;
        EXPECT_FALSE(seen.sgp4) << c.what;
        EXPECT_GT(seen.samePasses, 100) << c.what;
        EXPECT_EQ(seen.otherPasses, 0) << c.what;
    }
}

// RATAMALL.TXT keeps a station's model; --orbit overrides it for a run.
TEST(OrbitModelRun, TheStationsFileChoosesUnlessTheOptionDoes) {
    struct Case {
        const char* file;
        std::optional<OrbitModel> option;
        bool sgp4;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"sgp4\r\n", std::nullopt, true, {kIssBySgp4}},
        {"SGP4\r\n", OrbitModel::BuiltIn, false, {kIssEpoch}},
        {"builtin\r\n", OrbitModel::Sgp4, true, {kIssBySgp4}},
        {"builtin\r\n", std::nullopt, false, {kIssEpoch}},
        {"sgp5\r\n",
         std::nullopt,
         false,
         {kIssEpoch, "  RATAMALL.TXT: tuntematon ratamalli - seuranta sisäisellä ratamallilla"}},
    };
    for (const Case& c : cases) {
        Session s;
        WriteDemoFiles(s);
        s.WriteFile("RATAMALL.TXT", c.file);
        const Seen seen = RunIss(s, c.option);
        EXPECT_EQ(seen.sgp4, c.sgp4) << c.file;
        EXPECT_EQ(seen.modelLines, c.lines) << c.file;
    }
}

// A set that SGP4 brings down a few minutes into the run: the built-in
// model takes the satellite over at that instant, the line stands on row 2
// for 3 s, and the satellite's next start says so without trying again.
TEST(OrbitModelRun, AnSgp4ErrorOnTheWayHandsTheSatelliteToTheBuiltInModel) {
    const TwoLineElements set = FallingSet();
    const ElementsRecord record = ToElementsRecord(set);
    Session s;
    WriteDemoFiles(s);
    s.WriteFile("RADAT.SAT", ElementsFileBytes({record}));
    std::vector<TleFileEntry> entries = EmptyTleEntries();
    entries[0] = TleEntryOf(record.Name, set.Line1, set.Line2);
    s.WriteFile("RADAT.TLE", TleFileText(entries));
    // SGP4 gives up on it between 04:05 and 04:20 UTC on the 26th.
    s.Orbit(OrbitModel::Sgp4);
    StartDemoAt(s, "2026-11-26 06:00:00", 1, Antennas::None);
    s.WaitMs(30 * 60000);
    ChangeToSatellite(s, 1);
    s.WaitMs(5000).Key("F10");
    s.WatchWaits();
    Program program;
    bool sgp4Seen = false, builtInAfter = false;
    RunDemo(s, program, [&](const Program& p, const Platform&, PassEnd) {
        if (p.satellite.constants.Sgp4)
            sgp4Seen = true;
        else if (sgp4Seen)
            builtInAfter = true;
    });
    EXPECT_TRUE(sgp4Seen);
    EXPECT_TRUE(builtInAfter);
    const std::string error = "  SGP4: virhe 1, eksentrisyys ei 0..1 - seuranta sisäisellä ratamallilla";
    int shown = 0;
    for (const std::string& screen : s.ScreensAtWaits())
        if (DumpRow(screen, 2) == error) ++shown;
    EXPECT_EQ(shown, 1);  // row 2, for the 3 s at the error
    // The next start of the same set says so after its epoch line without trying SGP4 again.
    EXPECT_EQ(StartLines(s), (std::vector<std::string>{"  FALLING  Ratatiedot 25.11.26  SGP4",
                                                       "  FALLING  Ratatiedot 25.11.26", error}));
    EXPECT_FALSE(program.satellite.constants.Sgp4.has_value());
}

}  // namespace
}  // namespace kiertola::testing
