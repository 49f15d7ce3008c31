// The satellite selection through the headless front end: the numbered list
// before and on the map, the two-satellite question, wrong entries, the start
// pair, the F5, F6 and F7 keys and the names that RADAT.SAT does not hold.
#include "program/selection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "map/map_file.h"
#include "program/startup.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// The place in this list is the satellite's number on the screen, counted from 1, so inserting or
// moving a name changes which satellite the typed numbers in the tests below mean: 7 is QO-100, 19
// is JO-97. The last name is exactly 13 characters long.
const std::vector<std::string> kNames = {"ISS",     "AO-7",       "AO-10",  "FO-29",  "AO-73",
                                         "AO-91",   "QO-100",     "RS-44",  "SO-50",  "AO-27",
                                         "IO-86",   "LILACSAT-2", "CAS-4A", "CAS-4B", "XW-2A",
                                         "TEVEL-1", "TEVEL-2",    "PO-101", "JO-97",  "THIRTEEN CHRS"};

// Fills the first slots in the order of the names and leaves the rest of the 49 as default
// records. The mean motion rises by 0.01 a slot, so a test can tell from the loaded elements which
// slot they came from. More than 49 names would write beyond the vector.
std::vector<ElementsRecord> Elements(const std::vector<std::string>& names) {
    std::vector<ElementsRecord> slots(49);
    for (std::size_t k = 0; k < names.size(); ++k)
        slots[k] = StationFiles::Satellite(names[k], 14.0 + 0.01 * static_cast<double>(k));
    return slots;
}

// A selection as the tracking loop runs it: the program's state after the
// start-up, with a map file and an elements file of 20 satellites.
struct Rig {
    Session s;
    Program program;
    // A test may alter these records before the first Run, since they reach the file and the
    // catalogue only in WriteElements.
    std::vector<ElementsRecord> slots = Elements(kNames);
    // Goes up by one for each call of the reset callback: 1 after a first selection, 2 when a key
    // has led to another one.
    int resets = 0;

    // Gives the message rows distinct values, 5, 7 and 18, so that tests can see both a message
    // landing on row 18 and the rows moving once the list or the map is drawn.
    Rig() {
        s.WriteFile(kMapFile, EncodeMapFile(std::vector<MapRun>{{0, 50, 40, 60}}));
        program.configuration.MapColour = 2;
        SetMapGeometry(program.map, 24.9384);
        program.rows.Set(5, 7, 18);
    }
    // Writes the file and builds the catalogue from the same slots, so that the numbers offered
    // and the records on disk agree.
    void WriteElements() {
        s.WriteFile("RADAT.SAT", ElementsFileBytes(slots));
        program.catalogue = CatalogueOf(slots);
    }
    // Stores the records one after another in the order given. Each must be encodable, as the
    // result is used without asking for ok().
    void WritePairs(const std::vector<PairRecord>& records) {
        std::string bytes;
        for (const auto& r : records) {
            const EncodedRecord e = EncodePairRecord(r);
            bytes.append((*e).begin(), (*e).end());
        }
        s.WriteFile("PARIVAL.DTA", bytes);
    }
    // The callback holds a pointer to this rig, so it must not be called after the rig is gone.
    SatelliteChangeResetFn Reset() {
        return [this] { ++resets; };
    }
    // The first selection, then each key of poll B in turn.
    int Run(const std::vector<uint8_t>& keys = {}) {
        // Left until now so that changes a test makes to the slots still count. A catalogue that
        // already has entries is kept as it is.
        if (program.catalogue.Entries.empty()) WriteElements();
        return s.RunWith([&](Platform& p) {
            SelectSatellites(program, p, Reset());
            // SelectionKey only prepares the change and says whether one is due; SelectSatellites
            // then carries it out. A key that returns false leaves the current selection running.
            for (uint8_t key : keys)
                if (SelectionKey(program, p, key)) SelectSatellites(program, p, Reset());
        });
    }
    // Keys of a first selection of satellite n alone.
    void ChooseSingle(int n) {
        // Fits only the prompt before the map. On the map the prompt goes on with "(tai kierratys
        // 0)" and no k/e question comes first, so tests script that one themselves.
        s.Until("k/e ? ").Key("e").Until("Valitaan satelliitti * no ? ").Type(std::to_string(n)).Key("Enter");
    }
    const SelectionState& sel() const { return program.selection; }
};

TEST(Selection, BeforeTheMapTheWholeCatalogueIsListedFourToALine) {
    Rig t;
    EXPECT_EQ(t.Run(), kExitScriptUsedUp);  // waits at the two-satellite question
    // Header on row 3, entries of 19 characters from row 5, the question two rows below the list.
    EXPECT_TRUE(t.s.MatchesScreen("selection-list-before-map"));
    // Twenty names at four to a line fill rows 5 to 9, and two rows further down is 11.
    EXPECT_EQ(t.program.rows.row3, 11);
    EXPECT_FALSE(t.program.map.shown);
}

TEST(Selection, OneSatelliteByNumberDrawsTheMapAndLoadsItsElements) {
    Rig t;
    t.ChooseSingle(7);
    ASSERT_EQ(t.Run(), 0) << t.s.Outcome().endReason;
    EXPECT_EQ(t.resets, 1);
    EXPECT_EQ(t.sel().CurrentName, "QO-100");
    EXPECT_EQ(t.sel().Slots.first, "QO-100");
    EXPECT_EQ(t.sel().Slots.second, "");
    EXPECT_FALSE(t.sel().TwoSatelliteMode);
    EXPECT_EQ(t.sel().Choice, 2);
    EXPECT_TRUE(t.program.map.shown);
    EXPECT_EQ(t.s.screen().mode(), Screen::Mode::Graphics);
    // Number 7 is slot 6 counted from zero, and that slot was given 14.0 + 0.01 * 6 = 14.06
    // revolutions a day.
    EXPECT_EQ(t.program.satellite.elements.rememberedSlot, 6);
    EXPECT_NEAR(t.program.satellite.elements.set.MeanMotion, 14.06, 1e-9);
    // With the map drawn the three message rows are 1, 2 and 3 instead of the rig's 5, 7 and 18.
    EXPECT_EQ(t.program.rows.row1, 1);
    EXPECT_EQ(t.program.rows.row2, 2);
    EXPECT_EQ(t.program.rows.row3, 3);
    EXPECT_EQ(t.s.TextAt(53, 13, 26), " KIERTOLA TUNNUS 08.03.94 ");
}

TEST(Selection, TwoSatellitesAreAskedForOneAfterTheOther) {
    Rig t;
    // The x is neither answer and must leave the question open for the k that follows.
    t.s.Until("Kahden satelliitin vuorottelu seurannassa k/e ? ").Key("x k");
    t.s.Until("Valitaan 1. satelliitti * no ? ").Type("3").Key("Enter");
    t.s.Until("Valitaan 2. satelliitti * no ? ").Type("9").Key("Enter");
    ASSERT_EQ(t.Run(), 0) << t.s.Outcome().endReason;
    EXPECT_TRUE(t.sel().TwoSatelliteMode);
    EXPECT_EQ(t.sel().CurrentName, "AO-10");
    EXPECT_EQ(t.sel().Slots.first, "AO-10");
    EXPECT_EQ(t.sel().Slots.second, "SO-50");
    EXPECT_EQ(t.program.satellite.elements.rememberedSlot, 2);
}

TEST(Selection, ANonNumberRepeatsThePromptAndZeroAsksTheQuestionAgain) {
    Rig t;
    // Were "abc" taken as 0, the question would swallow the "6" and the script would end.
    t.s.Until("k/e ? ").Key("e").Until("Valitaan satelliitti * no ? ").Type("abc").Key("Enter");
    // The 0 brings back the k/e question, which has to be answered again before a number counts.
    // The second "abc" is passed over like the first, and 6 then gives AO-91.
    t.s.Type("0").Key("Enter").Until("k/e ? ").Key("e").Type("abc").Key("Enter").Type("6").Key("Enter");
    ASSERT_EQ(t.Run(), 0) << t.s.Outcome().endReason;
    EXPECT_EQ(t.sel().CurrentName, "AO-91");
}

TEST(Selection, ANumberAboveTheCountIsRefusedAndTheChoiceStartsAgainAlone) {
    Rig t;
    t.s.Until("k/e ? ").Key("k").Until("Valitaan 1. satelliitti * no ? ").Type("25").Key("Enter");
    // The refusal of 25, above the count of 20, leads back to the k/e question and not to the
    // prompt for the first satellite. Answering e this time shows that the earlier k leaves
    // neither the two-satellite mode nor a second name behind.
    t.s.Until("k/e ? ").Key("e").Until("Valitaan satelliitti * no ? ").Type("2").Key("Enter");
    ASSERT_EQ(t.Run(), 0) << t.s.Outcome().endReason;
    EXPECT_FALSE(t.sel().TwoSatelliteMode);
    EXPECT_EQ(t.sel().CurrentName, "AO-7");
    EXPECT_EQ(t.sel().Slots.second, "");
    ASSERT_EQ(t.s.Tones().size(), 1u);  // the bell
}

TEST(Selection, TheRefusalIsShownInLightRedForTwoSeconds) {
    Rig t;
    t.s.Until("k/e ? ").Key("k").Until("Valitaan 1. satelliitti * no ? ").Type("25").Key("Enter");
    // One second is half the time the message stands, so the run stops with it still on the
    // screen.
    t.s.RunFor(1.0);
    EXPECT_EQ(t.Run(), kExitBoundReached);
    EXPECT_EQ(t.s.RowTrimmed(11), "no 25  ratatiedot puuttuvat !");
    EXPECT_EQ(t.s.Cell(1, 11).fg, kLightRed);
    // The message's own cells are light red while the colour for the text to come is already 14
    // again.
    EXPECT_EQ(t.s.screen().TextAttrForeground(), 14);
}

TEST(Selection, OnTheMapZeroShowsTheNextPageOfEight) {
    struct Case {
        int zeros;
        int first, last;
    };
    // Twenty names make pages of 8, 8 and 4, and a third zero comes round to the first page.
    const Case cases[] = {{0, 1, 8}, {1, 9, 16}, {2, 17, 20}, {3, 1, 8}};
    for (const Case& c : cases) {
        Rig t;
        t.ChooseSingle(1);
        t.s.Until("Valitaan satelliitti * no (tai kierratys 0) ? ");
        for (int k = 0; k < c.zeros; ++k) t.s.Type("0").Key("Enter");
        EXPECT_EQ(t.Run({scan::F5}), kExitScriptUsedUp) << c.zeros;
        // Builds the page as it should read: the name right-aligned in 14 columns, " * " and the
        // number in two, 19 characters an entry and four entries a row. The "|" is not on the
        // screen; it only marks where row 1 ends and row 2 begins.
        std::string rows;
        for (int n = c.first; n <= c.last; ++n) {
            const std::string& name = kNames[static_cast<std::size_t>(n - 1)];
            if (n - c.first == 4) rows += "|";
            rows +=
                std::string(14 - name.size(), ' ') + name + " * " + (n < 10 ? " " : "") + std::to_string(n);
        }
        // The page 17 to 20 has four names, so last - first is 3 and row 2 is not read here; for
        // that page the stored screen is compared below.
        const std::string shown = t.s.RowTrimmed(1) + (c.last - c.first >= 4 ? "|" + t.s.RowTrimmed(2) : "");
        EXPECT_EQ(shown, rows) << c.zeros;
        EXPECT_EQ(t.s.RowTrimmed(3), "Valitaan satelliitti * no (tai kierratys 0) ?") << c.zeros;
        if (c.zeros == 2) {
            EXPECT_TRUE(t.s.MatchesScreen("selection-list-on-map"));
        }
    }
}

TEST(Selection, F5ChoosesOneSatelliteAfterSayingThatNoneAlternate) {
    Rig t;
    // The script can begin at the map's prompt because the start pair needs no keys; the 4 typed
    // there, FO-29, answers F5.
    t.program.selection.StartPair = {"ISS", "AO-7"};  // followed first, without questions
    t.s.Until("(tai kierratys 0) ? ").Type("4").Key("Enter");
    t.program.start.SavedStartOption = "r";
    // Any value other than 0 will do, so that the clearing of both pass slots can be seen at the
    // end.
    t.program.passes.Slots[1].AosClock = 1234;
    ASSERT_EQ(t.Run({scan::F5}), 0) << t.s.Outcome().endReason;
    EXPECT_EQ(t.resets, 2);
    EXPECT_EQ(t.program.tracking.SwitchState, Switching::Switched);
    EXPECT_EQ(t.sel().StartPair.first, "");
    EXPECT_EQ(t.program.start.StartOption, "r");
    EXPECT_EQ(t.sel().CurrentName, "FO-29");
    EXPECT_FALSE(t.sel().TwoSatelliteMode);
    for (const PassSlot& slot : t.program.passes.Slots) {
        EXPECT_EQ(slot.AosDay, 1.0);
        EXPECT_EQ(slot.AosClock, 0);
    }
}

// Queues the answers of the first selection in the constructor, so whatever a test adds to the
// script comes after them and goes to the pair browser.
struct BrowserRig : Rig {
    BrowserRig() {
        // 1 and 3 complete; 2 has one name; 4 names a satellite RADAT.SAT lacks; 5.. are beyond the end.
        WritePairs({{0, "", ""},
                    {1, "ISS", "SO-50"},
                    {2, "AO-7", ""},
                    {3, "RS-44", "AO-91"},
                    {4, "FO-29", "GONE-1"}});
        ChooseSingle(1);
    }
};

TEST(PairBrowserKeys, ShowsAPairAndWaitsForVMOrS) {
    BrowserRig t;
    t.s.Until("Valitaan <v> muu pari");
    EXPECT_EQ(t.Run({scan::F6}), kExitScriptUsedUp);
    EXPECT_EQ(t.s.RowTrimmed(1), "Tallennetut parit tiedostossa PARIVAL.DTA");
    EXPECT_EQ(t.s.RowTrimmed(2), "Pari no  1  Sat 1 =           ISS     Sat 2 =         SO-50");
    EXPECT_EQ(t.s.RowTrimmed(3), "Valitaan <v> muu pari <m> muu satelliitti <s>");
}

// The walk stops only at records with two known names. From 1, m goes past the half-filled 2 to 3;
// from 3 it goes past 4 and the end back to 1. Letters count in either case, and other keys are
// ignored.
TEST(PairBrowserKeys, VTakesThePairMGoesOnAndSRefusesThemAll) {
    struct Case {
        const char* keys;
        bool pair;
        std::string first, second;
    };
    const Case cases[] = {
        {"v", true, "ISS", "SO-50"},
        {"x m V", true, "RS-44", "AO-91"},
        // Record 4 is passed by with its message, 5..25 are not there, and the walk starts again at 1.
        {"m m v", true, "ISS", "SO-50"},
        {"m s", false, "JO-97", ""},
    };
    for (const Case& c : cases) {
        BrowserRig t;
        t.s.Until("Valitaan <v> muu pari").Key(c.keys);
        // Only s leads to a number prompt; after v the pair is followed with no further question.
        if (!c.pair) t.s.Until("(tai kierratys 0) ? ").Type("19").Key("Enter");
        ASSERT_EQ(t.Run({scan::F6}), 0) << c.keys << ": " << t.s.Outcome().endReason;
        EXPECT_EQ(t.sel().TwoSatelliteMode, c.pair) << c.keys;
        EXPECT_EQ(t.sel().Slots.first, c.first) << c.keys;
        EXPECT_EQ(t.sel().CurrentName, c.first) << c.keys;
        EXPECT_EQ(t.sel().Slots.second, c.second) << c.keys;
        EXPECT_EQ(t.program.tracking.SwitchState, Switching::Switched) << c.keys;
    }
}

TEST(PairBrowserKeys, APairNamingAMissingSatelliteIsPassedByWithItsName) {
    BrowserRig t;
    // Waiting for each pair's own first name keeps the second m from being sent before record 3 is
    // shown.
    t.s.Until("Sat 1 =           ISS").Key("m").Until("Sat 1 =         RS-44").Key("m");
    t.s.RunFor(1.0);  // within the message's 2 s
    EXPECT_EQ(t.Run({scan::F6}), kExitBoundReached);
    EXPECT_EQ(t.s.RowTrimmed(3), "Pari no  4  GONE-1  ratatiedot puuttuvat tiedostosta RADAT.SAT !");
}

TEST(Selection, F6WithoutACompletePairOrWithoutTheFileGoesToTheKeyboard) {
    // One walk over the records without a complete pair ends the browser as S does.
    for (bool file : {true, false}) {
        Rig t;
        // One record is empty, one lacks the second name and one the first, so none may be
        // offered.
        if (file) t.WritePairs({{0, "", ""}, {1, "ISS", ""}, {2, "", "AO-7"}});
        t.ChooseSingle(1);
        t.s.Until("(tai kierratys 0) ? ").Type("2").Key("Enter");
        ASSERT_EQ(t.Run({scan::F6}), 0) << file << ": " << t.s.Outcome().endReason;
        EXPECT_FALSE(t.sel().TwoSatelliteMode) << file;
        EXPECT_EQ(t.sel().CurrentName, "AO-7") << file;
        // An empty start pair shows that the browser left nothing to be followed in place of the
        // keyboard's choice.
        EXPECT_EQ(t.sel().StartPair.first, "") << file;
    }
}

TEST(Selection, F7ReturnsToTheStartPairOnlyWithAThirdParameter) {
    struct Case {
        std::string parameter;
        PairSlots saved;
        bool acts;
        std::string current, second;  // after the key
    };
    const Case cases[] = {
        {"3", {"RS-44", "AO-91"}, true, "RS-44", "AO-91"},
        {"", {"RS-44", "AO-91"}, false, "AO-73", ""},
        {"3", {"", ""}, false, "AO-73", ""},  // nothing to return to
        // A saved pair of one name, in either place: that satellite alone.
        {"3", {"RS-44", ""}, true, "RS-44", ""},
        {"3", {"", "AO-91"}, true, "AO-91", ""},
    };
    for (const Case& c : cases) {
        const std::string what = c.parameter + " " + c.saved.first + "/" + c.saved.second;
        Rig t;
        // AO-73 is in none of the saved pairs, so its name afterwards means that the key did
        // nothing.
        t.ChooseSingle(5);
        t.program.start.PairParameter = c.parameter;
        t.program.selection.SavedStartPair = c.saved;
        t.program.start.SavedStartOption = "r";
        bool acted = false;
        t.WriteElements();
        // Does the work of Run by hand because the answer of SelectionKey is checked too; that is
        // why the elements are written explicitly just before.
        ASSERT_EQ(t.s.RunWith([&](Platform& p) {
            SelectSatellites(t.program, p, t.Reset());
            acted = SelectionKey(t.program, p, scan::F7);
            if (acted) SelectSatellites(t.program, p, t.Reset());
        }),
                  0)
            << what;
        EXPECT_EQ(acted, c.acts) << what;
        EXPECT_EQ(t.resets, c.acts ? 2 : 1) << what;
        EXPECT_EQ(t.sel().CurrentName, c.current) << what;
        EXPECT_EQ(t.sel().Slots.first, c.current) << what;
        EXPECT_EQ(t.sel().Slots.second, c.second) << what;
        EXPECT_EQ(t.sel().TwoSatelliteMode, !c.second.empty()) << what;
        // The elements loaded are that satellite's: 14 revolutions a day and 0.01 more a place.
        const auto place = std::find(kNames.begin(), kNames.end(), c.current) - kNames.begin();
        // RS-44 is at place 7 and must show 14.07; AO-73, kept when the key does not act, is at
        // place 4 and must show 14.04.
        EXPECT_NEAR(t.program.satellite.elements.set.MeanMotion, 14.0 + 0.01 * static_cast<double>(place),
                    1e-6)
            << what;
        EXPECT_EQ(t.program.start.StartOption, c.acts ? "r" : "") << what;
        // Unlike F5 and F6, which leave Switched here, F7 leaves the state Normal whether it acts
        // or not.
        EXPECT_EQ(t.program.tracking.SwitchState, Switching::Normal) << what;
        // The rises of both slots are to be found again.
        if (c.acts) {
            EXPECT_EQ(t.program.passes.Slots[0].AosDay, kAosNotYetKnown) << what;
            EXPECT_EQ(t.program.passes.Slots[1].AosDay, kAosNotYetKnown) << what;
        }
    }
}

TEST(Selection, AStartPairIsFollowedWithoutQuestionsAndLosesNamesNotInTheElementsFile) {
    struct Case {
        PairSlots start;
        std::vector<std::string> messages;
        std::string current, second;  // empty current: the keyboard selection follows
    };
    const Case cases[] = {
        {{"ISS", "SO-50"}, {}, "ISS", "SO-50"},
        {{"ISS", ""}, {}, "ISS", ""},
        {{"", "SO-50"}, {}, "SO-50", ""},
        {{"ISS", "GONE-2"}, {"GONE-2"}, "ISS", ""},
        {{"GONE-1", "SO-50"}, {"GONE-1"}, "SO-50", ""},
        {{"GONE-1", "GONE-2"}, {"GONE-1", "GONE-2"}, "", ""},
    };
    for (const Case& c : cases) {
        Rig t;
        t.program.selection.StartPair = c.start;
        // Only when both names are missing does the selection ask anything, so only then are keys
        // scripted.
        if (c.current.empty()) t.ChooseSingle(2);
        ASSERT_EQ(t.Run(), 0) << c.start.first << "/" << c.start.second << ": " << t.s.Outcome().endReason;
        EXPECT_EQ(t.sel().CurrentName, c.current.empty() ? "AO-7" : c.current) << c.start.first;
        // A single remaining name moves to the first slot even if it was the second of the pair,
        // as SO-50 does beside GONE-1.
        EXPECT_EQ(t.sel().Slots.first, t.sel().CurrentName);
        EXPECT_EQ(t.sel().Slots.second, c.second) << c.start.first;
        EXPECT_EQ(t.sel().TwoSatelliteMode, !c.second.empty()) << c.start.first;
        EXPECT_EQ(t.s.Tones().size(), c.messages.size()) << c.start.first;  // a bell each
        EXPECT_TRUE(t.program.map.shown);
    }
}

TEST(Selection, AMissingNameIsShownOnMessageRow3BeforeTheMap) {
    Rig t;
    t.program.selection.StartPair = {"ISS", "GONE-2"};
    // Stops the run while the message is still up, before the map is drawn, hence text mode and
    // the rig's row 18.
    t.s.RunFor(1.0);
    EXPECT_EQ(t.Run(), kExitBoundReached);
    EXPECT_EQ(t.s.RowTrimmed(18), "GONE-2  ratatiedot puuttuvat tiedostosta RADAT.SAT !");
    EXPECT_EQ(t.s.Cell(1, 18).fg, kLightRed);
    EXPECT_EQ(t.s.screen().mode(), Screen::Mode::Text);
}

TEST(Selection, AListedSatelliteThatCannotBeLoadedIsNotFollowed) {
    // A name never found is dropped before the map is drawn; a refused set is found out on the map.
    for (int number : {4, 5}) {
        Rig t;
        t.slots[3].Name = "FOURTEEN CHARS";  // listed cut to 13, a name LoadElements never finds
        t.slots[4].Eccentricity = 1.2;       // refused by LoadElements
        // Both records are spoilt in each round and only the number chosen differs. Number 4 fails
        // before the map, so the k/e question comes again; number 5 fails with the map drawn, so
        // the map's own prompt follows. Each round then ends with number 2, slot 1.
        t.ChooseSingle(number);
        if (number == 4)
            t.ChooseSingle(2);
        else
            t.s.Until("Valitaan satelliitti * no (tai kierratys 0) ? ").Type("2").Key("Enter");
        ASSERT_EQ(t.Run(), 0) << number << ": " << t.s.Outcome().endReason;
        EXPECT_EQ(t.sel().CurrentName, "AO-7") << number;
        EXPECT_EQ(t.program.satellite.elements.rememberedSlot, 1) << number;
    }
}

TEST(SelectionStart, AnElementsFileWithoutSatellitesEndsTheStartUp) {
    Session s;
    StationFiles files;
    // All 49 slots are default records: the file is there and has its full count, but names no
    // satellite.
    files.elements = std::vector<ElementsRecord>(49);
    files.WriteTo(s);
    Program program;
    // A result of 0 with no keys scripted shows that the start-up ends by itself; a wait for a key
    // would have given kExitScriptUsedUp.
    EXPECT_EQ(s.RunWith([&](Platform& p) { StartUp(program, p, {}); }), 0);
    EXPECT_EQ(s.Outcome().endReason, "RADAT.SAT holds no satellite");
    EXPECT_EQ(s.RowTrimmed(12), std::string(9, ' ') + "Tiedostossa RADAT.SAT ei ole yhtään satelliittia");
    EXPECT_EQ(s.RowTrimmed(14), "         Käytä ohjelmaa RATAVIE.COM");
}

}  // namespace
}  // namespace kiertola::testing
