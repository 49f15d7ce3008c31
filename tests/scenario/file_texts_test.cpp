// Texts that come from files, shown on the tracker's screen: table names and
// lines, pair names, mode names, satellite names. A control byte in them
// stands as its CP437 glyph: it neither sounds, nor moves the cursor, nor
// breaks a line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/pair_file.h"
#include "fixtures.h"
#include "orbit/attitude.h"
#include "orbit/catalogue.h"
#include "orbit/transponder_schedule.h"
#include "platform/sound.h"
#include "program/satellite_change.h"
#include "program/selection.h"
#include "radio/frequency_list.h"
#include "session.h"
#include "tables/table_browser.h"
#include "watching_front.h"

namespace kiertola::testing {
namespace {

// A bell and a line feed in a name.
const std::string kName = "A\a\nB";
// The glyphs of bytes 7 and 10 stand one for one, so the name keeps its four columns.
const std::string kShownName = "A•◙B";

// Counts the tones at the bell's pitch only. A bell byte that was obeyed would add one, so each
// test compares this with the beeps its own messages make.
int Beeps(const Session& s) {
    int beeps = 0;
    for (const ToneRecord& tone : s.Tones()) beeps += tone.hertz == kBeepHertz ? 1 : 0;
    return beeps;
}

TEST(FileTexts, ATablesNameAndLinesAreShownNotObeyed) {
    Session s;
    // The name holds the terminal sequence that clears the screen, then a bell. In the text, the
    // pairs CR LF end lines, while the lone CR and the backspace sit inside one.
    s.WriteFile("\x1b[2J\a.LOC",
                " UTC       Az   El\r\n------ * 5. 3.2024 ------\r\nbell\a cr\r bs\b end\r\n");
    // Obeyed, this name would break the list's row 4 and leave "B.LOC" on row 5, which is checked
    // to be empty.
    s.WriteFile("A\r\nB.LOC", "x\r\n");
    s.Until("Anna luettavan tiedoston No tai 0");
    // The list is dumped before the choice is typed, since the opened table takes its place on the
    // screen.
    s.Script("dump " + (s.Dir() / "list.txt").string());
    s.Type("1").Key("Enter").Until("bell");
    // No key leaves the browser, so the run ends when the script has no more keys.
    ASSERT_EQ(s.RunWith([](Platform& p) { BrowseTables(p, TableDay{5, 3}); }), kExitScriptUsedUp);
    // Both names on the list's first row, in their columns.
    const std::string list = DumpRow(s.ReadFile("list.txt"), 4);
    // Position 0 means that nothing stands before the first entry and that the escape byte took
    // one column of its own.
    EXPECT_EQ(list.find("No 1 ←[2J•.LOC    "), 0u) << list;
    EXPECT_NE(list.find("No 2 A♪◙B.LOC    "), std::string::npos) << list;
    EXPECT_EQ(DumpRow(s.ReadFile("list.txt"), 5), "");
    EXPECT_EQ(s.RowTrimmed(3), "bell• cr♪ bs◘ end");
    EXPECT_EQ(Beeps(s), 0);
}

TEST(FileTexts, APairNameThatTheElementsFileLacksIsShownNotObeyed) {
    Session s;
    s.WriteFile("RADAT.SAT", ElementsFileBytes(StationFiles::DefaultElements()));
    std::string pairs;
    // The empty record 0 goes first, so that each pair's number is its place in the file.
    for (const PairRecord& r : {PairRecord{0, "", ""}, PairRecord{1, "ISS (ZARYA)", kName},
                                PairRecord{2, "ISS (ZARYA)", "ES'HAIL 2"}}) {
        const EncodedRecord e = EncodePairRecord(r);
        pairs.append((*e).begin(), (*e).end());
    }
    s.WriteFile("PARIVAL.DTA", pairs);
    s.RunFor(1.0);  // within the message's 2 s
    Program program;
    ASSERT_EQ(s.RunWith([&](Platform& p) { SelectionKey(program, p, scan::F6); }), kExitBoundReached);
    EXPECT_EQ(s.RowTrimmed(program.rows.row3),
              "Pari no  1  " + kShownName + "  ratatiedot puuttuvat tiedostosta RADAT.SAT !");
    // A line feed that was obeyed would have carried the rest of the message to this row.
    EXPECT_EQ(s.RowTrimmed(program.rows.row3 + 1), "");
    EXPECT_EQ(Beeps(s), 1);  // the message's own bell
}

TEST(FileTexts, NamesFromTheElementsAndModeFilesAreShownNotObeyed) {
    const MessageRows rows;  // 5, 7, 18
    ModeSchedule phases;
    phases.ScheduleKind = ScheduleType::Phase;
    phases.PhaseCount = 1;
    phases.PhaseName[0] = "\a\n";
    phases.PhaseEnd[0] = 255;
    phases.PhaseRangeText = "  0-255";
    ModeSchedule periods;
    periods.ScheduleKind = ScheduleType::Time;
    periods.PeriodCount = 1;
    // The current day 100 lies inside this period. Its ends are shown as 1. 1. and 26.10., the
    // latter being day 300 of a leap year: 274 days to the end of September and 26 more.
    periods.PeriodStart[0] = 1.0;
    periods.PeriodEnd[0] = 300.0;
    // Obeyed, the backspace would step back over the last zero of the start time; the text
    // expected has its glyph between the two times.
    periods.PeriodMark[0] = "\b";
    TimeBase time;
    time.CurrentDay = 100;
    // One text and the call that shows it. A new case needs a call that sounds no bell and leaves
    // the row below its text blank, as the loop checks both.
    struct Case {
        const char* what;
        std::function<void(Platform&)> show;
        double runFor;  // seconds, within a message's pause; 0: no bound
        int row;
        std::string text;
    };
    const Case cases[] = {
        {"the attitude question", [&](Platform& p) { AskAttitude(p, rows, kName); }, 0, rows.row1,
         "   " + kShownName + " asentotiedot (ohjelmaselostus) annetaan k/e ?"},
        {"the missing frequency list",
         [&](Platform& p) {
             FrequencyList list;
             StartSatelliteFrequencies(list, p, rows, kName);
         },
         1.5, rows.row1, "    Satelliitti " + kShownName},
        {"a refused element set",
         [&](Platform& p) {
             ElementsState state;
             LoadElements(p, state, kName, rows);
         },
         1.0, rows.row1, "  " + kShownName + ": ratatiedot hylätty, eksentrisyys ei ole välillä 0..1"},
        {"the next-satellite file in test mode", [](Platform& p) { WriteNextSatelliteFile(p, kName, 30); }, 0,
         24, kShownName + ".NXT"},
        {"the summary's mode name", [&](Platform& p) { WriteScheduleSummary(p.screen, phases, rows, false); },
         0, rows.row2, "•◙:  0-255"},
        {"the current mode's name", [&](Platform& p) { ShowCurrentMode(p.screen, phases, 120, time); }, 0, 1,
         std::string(35, ' ') + "•◙   0-255"},
        {"a period's mark", [&](Platform& p) { ShowCurrentMode(p.screen, periods, 120, time); }, 0, 1,
         std::string(18, ' ') + " 1. 1. UTC 0000◘26.10. UTC 0000"},
    };
    for (const Case& c : cases) {
        // A new session for each case, so that no text or tone of an earlier one is counted.
        Session s;
        std::vector<ElementsRecord> slots = StationFiles::DefaultElements();
        // The eccentricity 1.5 lies outside 0..1, which makes the element set case end in its
        // refusal message.
        slots[0] = StationFiles::Satellite(kName, 15.5, 1.5);
        s.WriteFile("RADAT.SAT", ElementsFileBytes(slots));
        if (c.runFor > 0) s.RunFor(c.runFor);
        // The exit code is left unchecked: some cases are cut off by the time bound inside a
        // message's pause, others run without one.
        s.RunWith(c.show);
        EXPECT_EQ(s.RowTrimmed(c.row), c.text) << c.what;
        EXPECT_EQ(s.RowTrimmed(c.row + 1), "") << c.what;
        EXPECT_EQ(Beeps(s), 0) << c.what;
    }
}

}  // namespace
}  // namespace kiertola::testing
