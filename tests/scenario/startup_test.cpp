// The start-up sequence through the headless front end: missing files,
// parameters, test mode, the start-up screen.
#include "program/startup.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/cp437.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// Keys that take an interactive start from the station choice to the end of the start-up.
void InteractiveStart(Session& s, const std::string& testAnswer = "e") {
    // These calls only queue the script; nothing happens until Run or RunWith, so the helper has
    // to come before them. The prompts stand in the order the program asks them. A "k" or "K" as
    // testAnswer brings up the question for the time step, which the caller must queue next.
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ").Key(testAnswer);
}

// The up/down notice, then no antenna control at the detection (no card answers).
void Notice(Session& s) {
    // Queue this after InteractiveStart and after the lines of a test step, since the notice
    // appears only when those questions are answered.
    s.Until("Up/Down ohjaus").Key("Space");
    s.Until("Ei antennien ohjausta <F2>").Key("F2");
}

// Runs only the start-up and keeps its state.
int StartUpOnly(Session& s, Program& program, std::vector<std::string> parameters = {}) {
    // The Program belongs to the caller and is captured by reference, so what StartUp stored in it
    // can still be examined after the run has ended.
    return s.RunWith([&](Platform& p) { StartUp(program, p, parameters); });
}

struct Colour {
    int column, row, fg;
};

// Each case takes one file out of an otherwise complete set, so the report can come only from that
// file.
TEST(StartUpMissingFiles, EachReportShowsItsTextAndEndsWithCodeZero) {
    // remove works on a fresh StationFiles before it is written out. column and row give the place
    // of the first character of text, counted from 1.
    struct Case {
        const char* name;
        std::function<void(StationFiles&)> remove;
        std::vector<std::string> parameters;
        int column, row;
        const char* text;
        int colour;
    };
    // ARVOT.TXT stands here twice: with the parameter "?" the report must still come, which shows
    // that the file is checked before the help is offered. The texts are compared character for
    // character, so the endings "virheellien" and "virheellinen" are not interchangeable.
    const Case cases[] = {
        {"ARVOT.TXT",
         [](StationFiles& f) { f.rit.reset(); },
         {},
         1,
         3,
         "Tiedosto ARVOT.TXT puuttuu tai on virheellien",
         kLightRed},
        {"ARVOT.TXT with ?",
         [](StationFiles& f) { f.rit.reset(); },
         {"?"},
         1,
         3,
         "Tiedosto ARVOT.TXT puuttuu tai on virheellien",
         kLightRed},
        {"ASETUS.DTA",
         [](StationFiles& f) { f.configuration.reset(); },
         {},
         1,
         8,
         "Tiedosto ASETUS.DTA puuttuu.",
         kLightRed},
        {"RADAT.SAT",
         [](StationFiles& f) { f.elements.reset(); },
         {},
         10,
         12,
         "Tiedosto RADAT.SAT puuttuu tai on virheellinen",
         kLightRed},
        {"ZAD.DTA",
         [](StationFiles& f) { f.stations.reset(); },
         {},
         10,
         12,
         "Tiedosto ZAD.DTA puuttuu tai on virheellinen",
         kLightRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        StationFiles files;
        c.remove(files);
        files.WriteTo(s);
        // The report about ARVOT.TXT waits for a key, while the one about ASETUS.DTA ends by
        // itself. One Space is queued for every case, and where nobody reads it the run still ends
        // with code 0.
        s.Parameters(c.parameters).Key("Space");
        EXPECT_EQ(s.Run(), 0);
        // The length is taken in bytes, which equals the number of screen columns only because
        // these texts are plain ASCII. A text with "ä" in it would need its width given by hand.
        EXPECT_EQ(s.TextAt(c.column, c.row, static_cast<int>(std::string(c.text).size())), c.text)
            << s.Dump();
        EXPECT_EQ(s.Cell(c.column, c.row).fg, c.colour);
        // This is an ASSERT because the next line reads the first tone, which must not be done on
        // an empty list.
        ASSERT_FALSE(s.Tones().empty());  // the bell character
        EXPECT_EQ(s.Tones()[0].hertz, 800);
        EXPECT_FALSE(s.screen().Shows("RX- JA TX-OHJAUS"));  // never the help
        EXPECT_EQ(s.screen().WhereX(), 79);
        EXPECT_EQ(s.screen().WhereY(), 24);
    }
}

TEST(StartUpMissingFiles, TheFirstMissingFileInTheOrderIsTheOneReported) {
    Session s;
    StationFiles files;
    files.elements.reset();
    files.startCommand.reset();
    files.stations.reset();
    files.WriteTo(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(s.screen().Shows("Tiedosto RADAT.SAT puuttuu tai on virheellinen"));
    EXPECT_FALSE(s.screen().Shows("LIIKENNET.DTA"));
    EXPECT_EQ(s.RowTrimmed(14), "         Käytä ohjelmaa RATAVIE.COM");
    // RowTrimmed drops the blanks at the end of a row but keeps those at its start. Nine blanks
    // precede the text on row 14, so its first character is in column 10.
    EXPECT_EQ(s.Cell(10, 14).fg, kYellow);
}

// No key is queued, so the program stops while it waits for one and the help stays on the screen
// to be examined.
TEST(StartUpMissingFiles, RitHelpShowsTheColumnRulers) {
    Session s;
    StationFiles files;
    files.rit.reset();
    files.WriteTo(s);
    EXPECT_EQ(s.Run(), kExitScriptUsedUp);  // it waits for a key
    // The ruler counts fifteen columns for the table row below it: "184.6" fills columns 1 to 5,
    // and "10.250" fills columns 10 to 15. Both rows must start in column 1 for the ruler to be
    // right.
    EXPECT_EQ(s.RowTrimmed(8), "123456789012345");
    EXPECT_EQ(s.Cell(1, 8).fg, kLightGreen);
    EXPECT_EQ(s.RowTrimmed(9), "184.6    10.250");
    EXPECT_EQ(s.Cell(1, 9).fg, kYellow);
    EXPECT_EQ(s.RowTrimmed(13), "Lukua 123456789012345 ei taulukossa saa olla, se vain osoittaa tässä");
    // "Lukua " takes six columns, so the digits fill columns 7 to 21. Columns 6 and 22 are the
    // neighbours on each side, and checking them shows that the green covers the digits and
    // nothing more.
    EXPECT_EQ(s.Cell(6, 13).fg, kYellow);
    EXPECT_EQ(s.Cell(7, 13).fg, kLightGreen);
    EXPECT_EQ(s.Cell(22, 13).fg, kYellow);
    EXPECT_EQ(s.RowTrimmed(20), "Ohjelma laskee taulukon väliarvot interpoloimalla.");
}

TEST(StartUpMissingFiles, ConfigurationReportHasItsFourLines) {
    Session s;
    StationFiles files;
    files.configuration.reset();
    files.stations.reset();  // never reached
    files.WriteTo(s);
    // No key is queued here, so the code 0 also shows that this report does not wait for one.
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.RowTrimmed(10), "Käytä ohjelmaa ASETIN.EXE,jolla tallennataan joukko ohjelman tarvitsemia");
    EXPECT_EQ(s.RowTrimmed(13), "mapoikkeama, joka aiheuttaa antennien ohjauksen) jne.");
    EXPECT_EQ(s.Cell(1, 10).fg, kYellow);
}

TEST(StartUpMissingFiles, ShortConfigurationIsARuntimeError) {
    Session s;
    StationFiles files;
    files.WriteTo(s);
    // This must come after WriteTo, which has written a complete ASETUS.DTA that is now replaced
    // by one of twenty bytes. The file therefore exists and the missing-file report does not
    // apply; reading it fails instead, and the error number becomes the exit code.
    s.WriteFile("ASETUS.DTA", std::string(20, '\0'));
    EXPECT_EQ(s.Run(), 100);
    EXPECT_EQ(s.Outcome().runtimeErrorReport, "Runtime error 100 at LoadConfiguration");
    EXPECT_TRUE(s.screen().Shows("Runtime error 100 at LoadConfiguration"));
}

// Unlike the other files in this group, LIIKENNET.DTA is not needed for a start: its absence is
// explained, one key is awaited, and the usual questions follow.
TEST(StartUpMissingFiles, MissingModeFileIsExplainedAndTheStartGoesOn) {
    Session s;
    StationFiles files;
    files.startCommand.reset();
    files.WriteTo(s);
    // The dump has to stand between the prompt and the key. After Space the program goes on to
    // other screens, and the explanation could no longer be read from the final one.
    s.Until("Jatka painamlla välitankoa").Script("dump " + (s.Dir() / "explained.txt").string()).Key("Space");
    InteractiveStart(s);
    Notice(s);
    // Nothing is queued after this wait, so the run ends with kExitScriptUsedUp once the selection
    // is on the screen. That code is the proof that the start got this far.
    s.Until("Valitaan");  // the selection follows
    EXPECT_EQ(s.Run(), kExitScriptUsedUp);
    const std::string dump = s.ReadFile("explained.txt");
    EXPECT_NE(dump.find("Tiedosto LIIKENNET.DTA puuttuu."), std::string::npos) << dump;
    EXPECT_NE(dump.find("Käytä ohjelmaa LIKKENNE.EXE, jolla voi tallentaa satelliittien trans-"),
              std::string::npos);
    EXPECT_NE(dump.find("automaattisesti tiedoston ZAD.DTA asemapaikkatiedot positiosta no 1"),
              std::string::npos);
}

// This calls ReadStartParameters directly, without a session or files, because the result depends
// on the parameters alone.
TEST(StartUpParameters, FirstTwoCharactersAndConversions) {
    struct Case {
        std::vector<std::string> parameters;
        const char* mode;
        const char* option;
        int pair;
        const char* pairText;
    };
    // The mode keeps its case ("K" stays "K"), while the option becomes lower case ("R" gives
    // "r"). The third parameter is cut to two characters before it is converted: "123" becomes
    // "12" and then 12, and "abc" becomes "ab", which is no number and gives 0. A minus sign
    // counts as one of the two characters, so "-5" is kept whole.
    const Case cases[] = {
        {{}, "", "", 0, ""},
        {{"?"}, "?", "", 0, ""},
        {{"ks", "R", "24"}, "ks", "r", 24, "24"},
        {{"kk", "X", "25"}, "kk", "x", 25, "25"},
        {{"s", "rx", "0"}, "s", "rx", 0, "0"},
        {{"e", "x", "abc"}, "e", "x", 0, "ab"},
        {{"K", "q", "123"}, "K", "q", 12, "12"},
        {{"k", "r", "-5"}, "k", "r", -5, "-5"},
    };
    for (const auto& c : cases) {
        const StartParameters p = ReadStartParameters(c.parameters);
        EXPECT_EQ(p.StartMode, c.mode);
        EXPECT_EQ(p.StartOption, c.option);
        EXPECT_EQ(p.SavedStartOption, c.option);
        EXPECT_EQ(p.PairNumber, c.pair);
        EXPECT_EQ(p.PairParameter, c.pairText);
    }
}

TEST(StartUpParameters, PairNumbersChooseTheStartPair) {
    // There are twenty-six records so that a record's index equals its pair number. Record 0 stays
    // empty, and the names SAT1 to SAT25 tell which record was picked.
    std::vector<PairRecord> pairs(26);
    for (int k = 1; k <= 25; ++k)
        pairs[static_cast<std::size_t>(k)] = {static_cast<int16_t>(k), "SAT" + std::to_string(k), "OTHER"};
    // first is the pair followed at the start, savedFirst the one kept for later. They differ only
    // where the option "x" holds the pair back.
    struct Case {
        std::vector<std::string> parameters;
        std::string first, savedFirst;
    };
    // Record 25 is in the file, yet the number 25 selects nothing; 24 is the highest one here that
    // does. "123" is cut to "12" and so picks SAT12, not an empty pair.
    const Case cases[] = {
        {{"k", "", "24"}, "SAT24", "SAT24"},
        {{"k", "", "25"}, "", ""},
        {{"k", "", "0"}, "", ""},
        {{"k", "", "abc"}, "", ""},
        {{"k", "", "123"}, "SAT12", "SAT12"},
        {{"k", "X", "3"}, "", "SAT3"},  // not followed at start; F7 brings it back
    };
    for (const auto& c : cases) {
        Session s;
        StationFiles files;
        files.pairs = pairs;
        files.WriteTo(s);
        Program program;
        // The mode "k" asks neither the continue nor the test question, so the script goes
        // straight from the station to the antenna message.
        s.Until("Valinta ? ").Type("1").Key("Enter").Until("<F2>").Key("F2");
        EXPECT_EQ(StartUpOnly(s, program, c.parameters), 0) << s.Dump();
        // The message reads the third parameter, so every case in the table must have three.
        EXPECT_EQ(program.selection.StartPair.first, c.first) << c.parameters[2];
        EXPECT_EQ(program.selection.SavedStartPair.first, c.savedFirst) << c.parameters[2];
    }
    // A pair file too short for the number: no start pair, and the start goes on.
    {
        Session s;
        StationFiles files;
        // The file now ends after record 2, so number 24 lies beyond its end although it is a
        // number that can otherwise be chosen.
        files.pairs = std::vector<PairRecord>(pairs.begin(), pairs.begin() + 3);
        files.WriteTo(s);
        Program program;
        s.Until("Valinta ? ").Type("1").Key("Enter").Until("<F2>").Key("F2");
        EXPECT_EQ(StartUpOnly(s, program, {"k", "", "24"}), 0);
        EXPECT_EQ(program.selection.StartPair.first, "");
    }
    // Without PARIVAL.DTA a pair number selects nothing and nothing is said.
    Session s;
    StationFiles().WriteTo(s);
    Program program;
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("<F2>").Key("F2");
    EXPECT_EQ(StartUpOnly(s, program, {"k", "", "5"}), 0);
    EXPECT_EQ(program.selection.StartPair.first, "");
}

TEST(StartUpParameters, DirectStartSkipsTheStartUpScreenAndQuestions) {
    // Only the station answer and F2 are queued. If one of these modes still asked the continue or
    // test question, the script would run out and the code would not be 0.
    for (const char* mode : {"k", "s", "e"}) {
        Session s;
        StationFiles().WriteTo(s);
        Program program;
        s.Until("Valinta ? ").Type("2").Key("Enter").Until("<F2>").Key("F2");
        EXPECT_EQ(StartUpOnly(s, program, {mode}), 0) << s.Dump();
        EXPECT_EQ(program.start.StartMode, mode);
        EXPECT_EQ(program.station.StationName, "Oulu");
        EXPECT_EQ(program.start.TestStep, 0);
        EXPECT_EQ(program.rows.row1, 5);
        EXPECT_EQ(program.tracking.PulseInterval, 5);
        EXPECT_EQ(program.map.shift, -41);  // Oulu, 25.4651° E
        EXPECT_FALSE(program.map.shown);
    }
}

// The mode is compared as a whole: "ks" begins with the letter of a direct start but must still go
// through all the questions.
TEST(StartUpParameters, KsIsNotKAndShowsTheStartUpScreen) {
    Session s;
    StationFiles().WriteTo(s);
    s.Parameters({"ks"});
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    // The screen is dumped while the test question waits, because the selection that follows takes
    // its place before the run ends.
    s.Until("Ohjelman testaus k/e ? ").Script("dump " + (s.Dir() / "screen.txt").string()).Key("e");
    Notice(s);
    s.Until("Valitaan");  // the selection follows
    EXPECT_EQ(s.Run(), kExitScriptUsedUp);
    const std::string screen = s.ReadFile("screen.txt");
    EXPECT_NE(screen.find(" * KIERTOLA * "), std::string::npos) << screen;
    EXPECT_NE(screen.find("Antennien ohjauskynnys  3 astetta"), std::string::npos);
}

// "k" at the end of the third page starts the pages again from the first, and a capital "E" leaves
// them. After that the station is asked as usual, and "e" at the continue question ends the
// program with code 0.
TEST(StartUpParameters, HelpScreensRepeatUntilE) {
    Session s;
    StationFiles().WriteTo(s);
    s.Parameters({"?"});
    s.Until("RX- JA TX-OHJAUS D/A-MUUNTIMEN ANTAMALLA JÄNNITTEELLÄ").Key("Space");
    s.Until("VOIT KÄYNNISTÄÄ OHJELMAN PARAMETREILLÄ [1] [2] [3]").Key("Space");
    s.Until("Toisto k/e ? ").Script("dump " + (s.Dir() / "third.txt").string()).Key("k");
    s.Until("RX- JA TX-OHJAUS").Key("Space").Until("VOIT").Key("Space").Until("Toisto k/e ? ").Key("E");
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("e");
    EXPECT_EQ(s.Run(), 0);
    const std::string third = s.ReadFile("third.txt");
    EXPECT_NE(third.find("    Kohta A.  c:> kulkuri s         Kohta B.  c:> kulkuriv s r"), std::string::npos)
        << third;
    EXPECT_NE(third.find("    Huomaa parametreja erottava väli."), std::string::npos);
    EXPECT_NE(third.find("Ohjelman käyttöohjeet luettavissa, jollei paramterejä käytetä."),
              std::string::npos);
    // "?" does not show the station summary but asks to go on.
    EXPECT_FALSE(s.screen().Shows("Asemapaikka: "));
}

// No key answers the notice, so the run stops there with the whole start-up screen still in view.
TEST(StartUpScreen, LinesPositionsAndColours) {
    Session s;
    StationFiles().WriteTo(s);
    InteractiveStart(s);
    s.Until("Up/Down ohjaus").Script("dump " + (s.Dir() / "screen.txt").string());
    EXPECT_EQ(s.Run(), kExitScriptUsedUp);  // stops waiting at the notice
    // Every line's text, place and colour, the banner's grey bands and blue title.
    EXPECT_TRUE(s.MatchesScreen("startup-screen"));
    EXPECT_EQ(s.screen().WhereX(), 79);
    EXPECT_EQ(s.screen().WhereY(), 24);
}

// The wording depends on which of the two times is above zero and on the locks of those axes
// alone.
TEST(StartUpScreen, SupervisionLineVariants) {
    struct Case {
        double az, el;
        int azLock, elLock;
        int column;
        const char* text;
    };
    // A lock counts only when its own axis is supervised. With 90 and 0, azLock 0 and elLock 1,
    // the elevation lock is ignored and the line says "ei lukitusta"; with 0 and 0 both locks are
    // ignored. A negative time beside a positive one matches no wording and leaves the row blank.
    const Case cases[] = {
        {90, 60, 1, 1, 9, "AZ- ja EL-ohjausvalvonta. AZ- ja EL-ohjauslukitus, poisto <F8>"},
        {90, 60, 1, 0, 12, "AZ- ja EL-ohjausvalvonta.  AZ-ohjauslukitus, poisto <F8>"},
        {90, 60, 0, 1, 12, "AZ- ja EL-ohjausvalvonta.  EL-ohjauslukitus, poisto <F8>"},
        {90, 60, 0, 0, 18, "AZ- ja EL-ohjausvalvonta. Ei ohjauslukitusta"},
        {90, 0, 1, 0, 16, "AZ-ohjausvalvonta. AZ-ohjauslukitus, poisto <F8>"},
        {90, 0, 0, 1, 24, "AZ-ohjausvalvonta, ei lukitusta"},
        {0, 60, 0, 1, 16, "EL-ohjausvalvonta. EL-ohjauslukitus, poisto <F8>"},
        {0, 60, 1, 0, 24, "EL-ohjausvalvonta, ei lukitusta"},
        {0, 0, 1, 1, 26, "Ei antennien ohjausvalvontaa"},
        {-5, 60, 1, 1, 1, ""},
    };
    for (const auto& c : cases) {
        Session s;
        StationFiles files;
        // The configuration must be changed before WriteTo, which turns it into the file the
        // program reads. The arrow needs the configuration to be present, as it is in a new
        // StationFiles.
        files.configuration->AzSupervisionTime = c.az;
        files.configuration->ElSupervisionTime = c.el;
        files.configuration->AzLock = static_cast<uint8_t>(c.azLock);
        files.configuration->ElLock = static_cast<uint8_t>(c.elLock);
        files.configuration->RitBeep = 2;  // any non-zero byte is set
        files.WriteTo(s);
        InteractiveStart(s);
        EXPECT_EQ(s.Run(), kExitScriptUsedUp);
        const std::string row = s.RowTrimmed(13);
        // The expected row is column - 1 blanks and then the text. The column must be at least 1,
        // since the difference is converted to an unsigned size. The blank variant uses column 1
        // and so expects an empty row.
        EXPECT_EQ(row, std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.text) << c.text;
        // A blank row has no character whose colour could be checked.
        if (*c.text) {
            EXPECT_EQ(s.Cell(c.column, 13).fg, kLightRed);
        }
        EXPECT_TRUE(s.screen().Shows(" Antaa RIT-taajuutta ohjattaessa äänimerkin"));
    }
}

// The refusal comes only after the station and the continue question have been answered, and it
// ends the program with code 0 without waiting for another key.
TEST(StartUpScreen, AdapterOtherThanVgaIsRefused) {
    Session s;
    StationFiles().WriteTo(s);
    s.Adapter("EGA");
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?").Key("k");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.TextAt(5, 12, 56), "Ohjelma ei ole pystynyt tunnistamaan mikrosi grafiikkaa.");
    EXPECT_EQ(s.Cell(5, 12).fg, kLightRed);
    EXPECT_EQ(s.RowTrimmed(13), "");
    EXPECT_EQ(s.RowTrimmed(14), "    Käytä ohjelmaa VAHTI tai KAARRE ja sen lisänä apuohjelmaa VARJOKO,");
    EXPECT_EQ(s.RowTrimmed(15), "    jos mikrosi grafiikka on HERCULES.");
    EXPECT_EQ(s.screen().WhereX(), 79);
    EXPECT_EQ(s.screen().WhereY(), 24);
}

// The sign is dropped, the number is rounded, and the result is held to at most 59. The warning
// belongs to the limit, not to the rounding.
TEST(StartUpTestMode, StepsAreRoundedLimitedAndAskedAgain) {
    struct Case {
        std::vector<std::string> typed;  // lines typed at "Aika-askeleen lisäys sekuntia ? "
        int step;
        bool warning;
    };
    // "59.4" rounds to 59 and passes quietly, while "59.5" rounds to 60, is cut to 59 and warns.
    // "0" is accepted. "abc" and an empty line are no numbers, so the question returns and the
    // second line decides.
    const Case cases[] = {
        {{"-30"}, 30, false}, {{"59.4"}, 59, false},      {{"59.5"}, 59, true},
        {{"0"}, 0, false},    {{"abc", "12"}, 12, false}, {{"", "1e9"}, 59, true},
    };
    for (const auto& c : cases) {
        Session s;
        StationFiles().WriteTo(s);
        InteractiveStart(s, "K");
        // Each line waits for its own prompt. A line that is refused brings the prompt back, and
        // the next one is typed only then.
        for (const auto& line : c.typed) s.Until("Aika-askeleen lisäys sekuntia ? ").Type(line).Key("Enter");
        Notice(s);
        Program program;
        EXPECT_EQ(StartUpOnly(s, program), 0) << s.Dump();
        EXPECT_EQ(program.start.TestStep, c.step) << c.typed.back();
        // The configuration's 2 s pause, the receiver converter's 1 ms pulse, and the warning's 3 s.
        EXPECT_EQ(s.ElapsedMicros(), 2001000 + (c.warning ? 3000000 : 0)) << c.typed.back();
    }
}

TEST(StartUpTestMode, OtherKeysRepeatTheQuestion) {
    Session s;
    StationFiles().WriteTo(s);
    s.Until("Valinta ? ").Type("1").Key("Enter").Until("Jatkan k/e ?").Key("k");
    // A reader that took the second code of Left for a key of its own would see "K" and switch
    // test mode on. The step of 0 and the absent text below show that this does not happen.
    s.Until("Ohjelman testaus k/e ? ").Key("x F1 Enter Left");  // Left is 0 then 75, the code of "K"
    s.Until("Ohjelman testaus k/e ? ").Key("E");
    Notice(s);
    Program program;
    EXPECT_EQ(StartUpOnly(s, program), 0);
    EXPECT_EQ(program.start.TestStep, 0);
    EXPECT_FALSE(s.screen().Shows("Jos haluat testata"));
}

TEST(StartUpTestMode, WarningPlaceColourAndPause) {
    Session s;
    StationFiles().WriteTo(s);
    InteractiveStart(s, "k");
    s.Until("Aika-askeleen lisäys sekuntia ? ").Type("59.5").Key("Enter");
    s.RunFor(3.5);  // the configuration's 2 s pause, then into the warning's 3 s
    Program program;
    // The run is cut off at 3.5 s, about halfway through the warning, so that the warning is still
    // on the screen when it is examined.
    EXPECT_EQ(StartUpOnly(s, program), kExitBoundReached);
    // The width is 74 screen columns. The text has one byte more than that, because "ä" takes two
    // bytes in UTF-8.
    EXPECT_EQ(s.TextAt(4, 19, 74),
              "Jos haluat testata, anna aika-askeleen lisäys, joka on suurempi kuin nolla");
    EXPECT_EQ(s.RowTrimmed(20), std::string(25, ' ') + "Laskenta-ajan muutos nopeutuu");
    EXPECT_EQ(s.RowTrimmed(21),
              "    Taajuuspulssien anto hidastuu <F3> painettuna, nopeutuu <F2> painettuna");
    EXPECT_EQ(s.RowTrimmed(22), std::string(22, ' ') + "Askel enintäin 59 sekuntia");
    EXPECT_EQ(s.Cell(23, 22).fg, kLightCyan);
    EXPECT_EQ(s.screen().WhereX(), 79);
    EXPECT_EQ(s.screen().WhereY(), 24);
    // The step has already been limited and stored while the warning is still showing.
    EXPECT_EQ(program.start.TestStep, 59);
}

}  // namespace
}  // namespace kiertola::testing

namespace kiertola::testing {
namespace {

// A station set up as kiertola-data's TOML, as later scenarios will write them.
TEST(StartUpFromSetUp, TheStartUpCommandTakesStationOneWithoutAsking) {
    Session s;
    // start_station_automatically makes the program take the first station, so the script below
    // begins at the continue question and has no answer to "Valinta ? ".
    s.Setup(R"(
        [configuration]
        map_colour = 14
        port = 2
        control_pulse_ms = 50
        pulse_step = 10
        time_difference_hours = -3
        antenna_threshold_degrees = 2.6
        [[station]]
        name = "Sodankylä"
        latitude = 67.367
        longitude = 26.629
        height_metres = 180
        [[station]]
        name = "Oulu"
        latitude = 65.0
        longitude = 25.5
        [transponder]
        start_station_automatically = true
        [elements]
        satellites = ["TEST-1"]
        [[elements.record]]
        name = "TEST-1"
        EpochYear = 26
        EpochDay = 329.5
        Inclination = 51.6
        Node = 0.0
        Eccentricity = 0.001
        Perigee = 0.0
        MeanAnomalyAtEpoch = 0.0
        MeanMotion = 15.5
        [rit]
        rows = [[184.6, 10.25], [183.1, 10.5]]
    )");
    s.Until("Jatkan k/e ?").Key("k");
    Program program;
    s.Until("Ohjelman testaus k/e ? ").Script("dump " + (s.Dir() / "screen.txt").string()).Key("e");
    // Enter goes on from the notice just as Space does in Notice.
    s.Until("Up/Down ohjaus").Key("Enter").Until("<F2>").Key("F2");
    EXPECT_EQ(s.RunWith([&](Platform& p) { StartUp(program, p, {}); }), 0) << s.Dump();
    EXPECT_TRUE(program.station.AutoStation);
    // The program holds the name in CP437, where "ä" is one byte, so the UTF-8 literal must be
    // converted before they can be compared.
    EXPECT_EQ(program.station.StationName, cp437("Sodankylä").str());
    // The set-up's port = 2 is the second parallel port, whose registers begin at 0x278. Its
    // control register lies two above the base, and 0x278 + 2 = 0x27A is the address expected
    // first in the trace below.
    EXPECT_EQ(program.card.PortBase, 0x278);
    EXPECT_EQ(program.catalogue.CatalogueCount, 1);
    EXPECT_EQ(program.catalogue.Entries[0].name, "TEST-1");
    const std::string screen = s.ReadFile("screen.txt");
    EXPECT_NE(screen.find("Aikaero -3 H * Lpt2 * ohjauspulssi  50 ms * väri=14"), std::string::npos)
        << screen;
    EXPECT_EQ(s.PortTrace().front().address, 0x27A);  // the card's first access, on the second port
}

}  // namespace
}  // namespace kiertola::testing

namespace kiertola::testing {
namespace {

// Loading divides by 3600: 7200 s gives 2 h, 90 s gives 0.025 h and 36 s gives 0.01 h. Negative
// times are divided in the same way and keep their sign; they are not raised to zero.
TEST(StartUpConfiguration, SupervisionTimesAreStoredInSecondsAndHeldInHours) {
    struct Case {
        double azSeconds, elSeconds, azHours, elHours;
    };
    for (const Case& c :
         {Case{7200, 90, 2.0, 0.025}, Case{36, 0, 0.01, 0}, Case{-1, -3600, -1 / 3600.0, -1}}) {
        Session s;
        StationFiles files;
        files.configuration->AzSupervisionTime = c.azSeconds;
        files.configuration->ElSupervisionTime = c.elSeconds;
        files.WriteTo(s);
        Configuration loaded;
        // Only the loading runs here, without the rest of the start. It is an ASSERT because the
        // values below mean nothing if loading ended early.
        ASSERT_EQ(s.RunWith([&](Platform& p) { loaded = LoadConfiguration(p); }), 0);
        EXPECT_DOUBLE_EQ(loaded.AzSupervisionTime, c.azHours) << c.azSeconds;
        EXPECT_DOUBLE_EQ(loaded.ElSupervisionTime, c.elHours) << c.elSeconds;
    }
}

}  // namespace
}  // namespace kiertola::testing
