/*
 * Takes the program from its command line to the point where a satellite can be selected. StartUp
 * fills the parts of the shared Program in a fixed order, since later steps use what earlier ones
 * loaded: the station needs the catalogue's file date, the map the station's longitude, the port
 * card the configured port. The start modes k, s and e pass over the start-up screen and the steps
 * that wait for the operator's answer. Message rows are set anew before each stage, to fit what is
 * on the screen then. A missing satellite or an adapter other than VGA ends the sequence early.
 */
#include "program/startup.h"

#include <cmath>

#include "antenna/supervision.h"
#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"
#include "program/help_screens.h"
#include "program/selection.h"
#include "program/tracking.h"

namespace kiertola {

// The limit is tested before rounding, so a huge number never reaches the cast to int. The sign is
// dropped: -12.4 gives step 12. 59.4 rounds to 59 and is not reported as limited, while 59.5 is;
// 0.4 gives 0, which is real time.
TestStepValue TestStepFromTyped(double typed) {
    const double magnitude = std::fabs(typed);
    if (magnitude >= 59.5) return {59, true};
    return {static_cast<int>(RoundHalfAway(magnitude)), false};
}

namespace {

// The texts placed here end at row 18 and leave rows 1, 2 and 11 to Banner. Rows 19 to 23 must
// stay free for the test question, the up/down notice and the message rows of the antenna
// detection.
void StartUpScreen(const Program& program, Screen& s) {
    WriteAt(s, 8, 4, kYellow, cp437("Antennien ohjaus * Kiertola-työryhmä * Taajuusohjaus RIT-jännitteellä"));
    ShowConfigurationSummary(s, program.configuration);
    WriteAt(s, 8, 8, kLightCyan, cp437("Sekä Rx- että Tx-ohjaus D/A-muuntimien antamalla 8 bitin datalla"));
    WriteAt(s, 7, 9, kLightCyan,
            cp437("D/A-muuntimen strobe-pulssit rinnakkaisportin liitännällä 14 tai 16"));
    WriteAt(s, 6, 12, kLightCyan,
            cp437("Käytä tukiohjelmia PARIVAL ASETUS AALTOLUE ZAD RATAVIE LIIKENNE SUUNTIN"));
    s.WriteLn();
    ShowSupervisionLine(s, program.configuration);
    WriteAt(s, 12, 14, kYellow, cp437("Suuntakorjaus antennin ohjauksessa <F1>  Keskeytys  <F10>"));
    WriteAt(s, 12, 15, kYellow, cp437("Yksittäisten satelliittien valinta <F5>  PARIVAL.DTA  <F6>"));
    WriteAt(s, 13, 16, kLightCyan, cp437("Paluu käynnistettäessä valittuun satelliittipariin <F7>"));
    WriteAt(s, 4, 17, kLightGreen,
            cp437("Kahden satelliitin seuranta voidaan valita itsetoimivasti vuorottelevaksi"));
    WriteAt(s, 3, 18, kLightGreen,
            cp437("Samanaikaisesti kuultavista  satelliiteista on prioriteetti ensin valitulla"));
}

// Leaves by throwing ProgramExit, so nothing after the adapter check in StartUp runs. The cursor
// is moved to the lower right first, away from the text.
[[noreturn]] void RefuseAdapter(Screen& s) {
    s.ClrScr();
    s.GotoXY(5, 12);
    s.TextColor(kLightRed);
    s.Write(cp437("Ohjelma ei ole pystynyt tunnistamaan mikrosi grafiikkaa."));
    s.WriteLn();
    s.WriteLn();
    s.WriteLn(cp437("    Käytä ohjelmaa VAHTI tai KAARRE ja sen lisänä apuohjelmaa VARJOKO,"));
    s.WriteLn(cp437("    jos mikrosi grafiikka on HERCULES."));
    s.GotoXY(79, 24);
    throw ProgramExit{0, "the display adapter is not VGA"};
}

// Spaces in grey on grey make the bar on both sides of the title. The first 33 reach column 33,
// where the 14-character title then starts; the other 28 follow it from column 47. The background
// must go back to black before the version line, or that line would be written on grey.
void Banner(Screen& s) {
    s.TextColor(kLightGray);
    s.TextBackground(kLightGray);
    WriteAt(s, 1, 1, std::string(33, ' '));
    s.TextColor(kWhite);
    s.TextBackground(kBlue);
    WriteAt(s, 33, 1, cp437(" * KIERTOLA * "));
    s.TextColor(kLightGray);
    s.TextBackground(kLightGray);
    s.Write(std::string(28, ' '));
    s.TextColor(kWhite);
    s.TextBackground(kBlack);
    WriteAt(s, 33, 2, std::string(kVersionText) + std::string(cp437(" TUNNUS")));
    WriteAt(s, 6, 11, kYellow, cp437("Tämä ohjelma kirjoittaa uuden .NXT-tiedoston satelliitin vaihtuessa"));
}

// Sets TestStep anew: 0 after E, the typed step after K. Any other key repeats the question. The
// rows used here are cleared at the end, because the up/down notice and the antenna detection
// write on them next.
void TestModeQuestion(Program& program, Platform& p) {
    Screen& s = p.screen;
    char key = 0;
    do {
        s.GotoXY(29, 19);
        s.ClrEol();
        s.Write(cp437("Ohjelman testaus k/e ? "));
        key = ReadUpperKey(p.keyboard());
    } while (key != 'K' && key != 'E');
    program.start.TestStep = 0;
    if (key == 'K') {
        s.GotoXY(4, 19);
        s.ClrEol();
        s.WriteLn(cp437("Jos haluat testata, anna aika-askeleen lisäys, joka on suurempi kuin nolla"));
        s.WriteLn(std::string(25, ' ') + std::string(cp437("Laskenta-ajan muutos nopeutuu")));
        s.WriteLn(
            std::string(4, ' ') +
            std::string(cp437("Taajuuspulssien anto hidastuu <F3> painettuna, nopeutuu <F2> painettuna")));
        NumberRead typed;
        do {
            s.GotoXY(25, 22);
            s.ClrEol();
            s.Write(cp437("Aika-askeleen lisäys sekuntia ? "));
            // Text that is not a number only repeats the question; every number is accepted, as
            // TestStepFromTyped brings it into 0..59.
            typed = ReadReal(p.keyboard(), s);
        } while (!typed.isNumber);
        const TestStepValue value = TestStepFromTyped(typed.value);
        program.start.TestStep = value.step;
        // The limit is already stored; the notice only tells the operator, and needs the wait
        // because row 22 is cleared straight after it.
        if (value.limited) {
            s.GotoXY(23, 22);
            s.ClrEol();
            WriteAt(s, 23, 22, kLightCyan, cp437("Askel enintäin 59 sekuntia"));
            s.TextColor(kYellow);
            s.GotoXY(79, 24);
            p.Wait(3000);
        }
    }
    for (int row : {19, 20, 21}) {
        s.GotoXY(1, row);
        s.ClrEol();
    }
    s.GotoXY(8, 22);
    s.ClrEol();
}

// Stays until a key is pressed, then clears both of its rows. The reference frequency is written
// with four decimals, as 435.1500.
void UpDownNotice(Platform& p) {
    Screen& s = p.screen;
    WriteAt(s, 8, 22,
            std::string(cp437("Up/Down ohjaus: ohjauspulssien summa = 0 taajuudella ")) +
                FormatFixed(kUpDownReference, 9, 4) + std::string(cp437(" MHz")));
    WriteAt(s, 5, 23, cp437("PC-ohjaus: ohjauspulssien summa = 0 satelliitin alkuviritystaajuudella"));
    s.GotoXY(79, 24);
    WaitForAnyKey(p.keyboard());
    for (int row : {22, 23}) {
        s.GotoXY(1, row);
        s.ClrEol();
    }
}

}  // namespace

void StartUp(Program& program, Platform& p, const std::vector<std::string>& parameters) {
    Screen& s = p.screen;
    // Text mode and the parameters.
    s.TextMode();
    s.TextColor(kYellow);
    // Replaces the whole structure, so TestStep is back at 0 here and stays there in a direct
    // start, which never asks for it.
    program.start = ReadStartParameters(parameters);
    // The RIT table is needed even for the help.
    program.rit = LoadRitTable(p, program.rows);
    if (program.start.StartMode == "?") ShowHelpScreens(p);
    // The configuration.
    s.ClrScr();
    program.configuration = LoadConfiguration(p);
    // The PC clock learns the time difference; a machine whose local time
    // is not UTC plus it is told of on message row 1 for the wait.
    p.clock().SetTimeDifference(program.configuration.TimeDifference);
    // Without a system clock reading there is nothing to compare, and the line is left out; the
    // wait below is the same in both cases.
    if (const auto system = p.clock().SystemClock())
        ShowTimeDifferenceLine(s, program.rows.row1, program.configuration.TimeDifference, *system);
    p.Wait(2000);
    s.ClrScr();
    // The catalogue and the start pair.
    program.catalogue = LoadCatalogue(p);
    // Does not return, so all steps below can count on at least one satellite in the catalogue.
    if (program.catalogue.CatalogueCount == 0) ReportNoSatellites(p);
    program.orbit = ReadOrbitModelChoice(p);
    // A third parameter such as 25, or a word (read as 0), skips the reading, and the program goes
    // on without a start pair from the file.
    if (program.start.PairNumber >= 1 && program.start.PairNumber <= 24)
        ReadStartPair(program.selection, p, program.start.PairNumber);
    // The station, with the first parameter as typed.
    const StationChoice choice{program.start.StartMode, IsDirectStartMode(program.start.StartMode),
                               ReadAutoStation(p)};
    // Comes after the catalogue, whose file date it is given, and before StartMode is emptied
    // below, since the choice is made from the text as typed.
    program.station = LoadStation(p, choice, program.catalogue.ElementsFileDate);
    // Run state and the port card. The test offset and the display
    // clock start empty with the time base; the Earth's year-start angle is
    // taken for each element set's epoch year when its elements are loaded.
    StartPulseInterval(program.tracking, program.configuration.PulseStep);
    SetMapGeometry(program.map, program.station.LongitudeDeg);
    program.rows.Set(5, 7, 18);
    s.ClrScr();
    InitPortCard(program.card, p, program.configuration.PortNumber);
    // The start-up screen, unless started straight into the antenna detection.
    const bool direct = IsDirectStartMode(program.start.StartMode);
    // The flag was taken before the mode is emptied, so the later branch on it still holds. k, s
    // and e stay in StartMode after start-up.
    if (!direct) {
        program.start.StartMode.clear();
        StartUpScreen(program, s);
    }
    // The start pair's copy; "x" leaves the start pair unfollowed.
    SaveStartPair(program.selection, program.start.StartOption != "x");
    // VGA only.
    if (p.adapter != "VGA") RefuseAdapter(s);
    // Banner, test mode, up/down notice.
    program.rows.Set(19, 20, 21);
    // A direct start has no start-up screen, so its messages can stand in the middle; otherwise
    // they go to rows 19 to 21, below the texts.
    if (direct) {
        program.rows.Set(10, 12, 14);
    } else {
        Banner(s);
        TestModeQuestion(program, p);
        UpDownNotice(p);
    }
    // The antenna detection.
    s.ClrEol();
    // Is handed the three rows set just above, so the rows must not be changed to those of the
    // selection until it has returned.
    DetectAntennas(program.antenna, program.card, p, program.rows.row1, program.rows.row2, program.rows.row3);
    // On to the satellite selection.
    program.rows.Set(5, 7, 18);
    s.ClrScr();
}

}  // namespace kiertola
