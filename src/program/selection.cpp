/*
 * Chooses the satellite or pair to follow, from the start pair, from numbers typed against the
 * catalogue list, or from the stored pairs. The choice builds up in SelectionState:
 * SelectSatellites fills CurrentName and the second slot, checks the names against RADAT.SAT,
 * loads the elements, and only then settles the first slot and the tuning frequencies.
 * SelectionKey does not select by itself; F5, F6 and F7 only prepare the start pair and mode that
 * the next SelectSatellites reads. Messages go to the rows in program.rows, which move when the
 * map replaces the start-up screen.
 */
#include "program/selection.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/number_format.h"
#include "core/pair_file.h"
#include "core/text_out.h"
#include "map/base_map.h"
#include "orbit/catalogue.h"
#include "platform/cp437.h"
#include "program/satellite_change.h"
#include "program/status_display.h"
#include "program/tracking.h"

namespace kiertola {

namespace {

constexpr int kSelectionPauseMs = 2000;

// Whether RADAT.SAT holds a satellite of this name, as LoadElements finds it.
bool ElementsHold(const std::optional<std::vector<ElementsRecord>>& slots, const std::string& name) {
    // Without the file LoadElements reports it; nothing is refused here.
    if (!slots) return true;
    // Empty slots are skipped first, so whatever name such a record still carries cannot count as
    // a satellite.
    return std::any_of(slots->begin(), slots->end(),
                       [&](const ElementsRecord& r) { return !IsEmptySlot(r) && r.Name == name; });
}

std::string MissingElementsText(const std::string& name) {
    return name + std::string(cp437("  ratatiedot puuttuvat tiedostosta RADAT.SAT !"));
}

// A short message on message row 3: light red before the map, the bell, 2 s.
void SelectionMessage(const Program& program, Platform& p, const std::string& text) {
    // Before the map the text is light red, with the map shown it keeps the colour in force; in
    // both cases yellow is left behind for the prompts that follow. The wait holds up the whole
    // program.
    Screen& s = p.screen;
    ClearMessageRow(s, program.rows.row3);
    if (!program.map.shown) s.TextColor(kLightRed);
    s.WriteGlyphs(text);  // it names a satellite from a file
    s.TextColor(kYellow);
    s.Write("\a");
    p.Wait(kSelectionPauseMs);
    ClearMessageRow(s, program.rows.row3);
}

bool IsComplete(const PairSlots& pair) {
    return !pair.first.empty() && !pair.second.empty();
}

// The start pair, when it names a satellite at all. A pair with one
// name is that satellite alone, whichever place the name stands in.
bool TakeStartPair(SelectionState& sel) {
    // With only the second name given, say "" and "B", CurrentName becomes "B", the second slot
    // stays empty and the mode is single. The first slot is not set here, because DropMissingNames
    // may still change CurrentName; SelectSatellites fills it at the end. Any mode set earlier by
    // a key is overwritten from the names.
    const PairSlots& pair = sel.StartPair;
    if (pair.first.empty() && pair.second.empty()) return false;
    sel.CurrentName = pair.first.empty() ? pair.second : pair.first;
    sel.Slots.second = pair.first.empty() ? std::string() : pair.second;
    sel.TwoSatelliteMode = !sel.Slots.second.empty();
    return true;
}

// Drops the chosen names that RADAT.SAT does not hold, each with its message;
// false when no satellite is left to follow.
bool DropMissingNames(Program& program, Platform& p) {
    SelectionState& sel = program.selection;
    const auto slots = ReadElementSlots(p);
    // Both names are tested before the first message, and the messages come before the names are
    // altered, so each one shows the name that was chosen.
    const bool currentHeld = ElementsHold(slots, sel.CurrentName);
    const bool secondHeld = sel.Slots.second.empty() || ElementsHold(slots, sel.Slots.second);
    if (!currentHeld) SelectionMessage(program, p, MissingElementsText(sel.CurrentName));
    if (!secondHeld) SelectionMessage(program, p, MissingElementsText(sel.Slots.second));
    if (currentHeld && secondHeld) return true;
    // The second satellite moves up when only the first is missing: from "A" and "B" with "A"
    // unknown, "B" is followed alone. This must precede the clearing of the second slot, which
    // would otherwise lose the name. With both missing CurrentName ends empty and the result is
    // false.
    if (!currentHeld) sel.CurrentName = secondHeld ? sel.Slots.second : std::string();
    sel.Slots.second.clear();
    sel.TwoSatelliteMode = false;
    return !sel.CurrentName.empty();
}

// The keyboard selection begins again with one satellite.
void RestartInSingleMode(SelectionState& sel) {
    sel.Slots = {};
    sel.Choice = 1;
    sel.TwoSatelliteMode = false;
}

bool AskTwoSatellites(Platform& p) {
    WriteIn(p.screen, kYellow, cp437("Kahden satelliitin vuorottelu seurannassa k/e ? "));
    char key = 0;
    // Other keys are ignored without a message; the loop ends only on K or E.
    do key = ReadUpperKey(p.keyboard());
    while (key != 'K' && key != 'E');
    return key == 'K';
}

int ReadSatelliteNumber(const Program& program, Platform& p) {
    const SelectionState& sel = program.selection;
    Screen& s = p.screen;
    std::string prompt;
    if (program.map.shown)
        prompt = cp437("Valitaan satelliitti * no (tai kierratys 0) ? ");
    else if (sel.TwoSatelliteMode)
        prompt = "Valitaan " + std::to_string(sel.Choice) + std::string(cp437(". satelliitti * no ? "));
    else
        prompt = cp437("Valitaan satelliitti * no ? ");
    NumberRead typed;
    // Input that is not a number clears the row and repeats the prompt. Zero and negative numbers
    // are returned, and KeyboardSelection deals with them.
    do {
        ClearMessageRow(s, program.rows.row3);
        s.Write(prompt);
        typed = ReadWhole(p.keyboard(), s);
    } while (!typed.isNumber);
    return static_cast<int>(typed.value);
}

// Satellites chosen by number from the list.
void KeyboardSelection(Program& program, Platform& p) {
    SelectionState& sel = program.selection;
    Screen& s = p.screen;
    const bool beforeMap = !program.map.shown;
    s.TextColor(kYellow);
    if (beforeMap)
        WriteAt(s, 1, 3,
                cp437("Tiedostossa \"RADAT.SAT\" on seuraavien satelliittien ratatiedot:               "));
    // Each round picks one satellite. For a pair the first round leaves Choice at 1 and the mode
    // on, so the next round starts by setting Choice to 2 and its number fills the second slot.
    while (true) {
        if (sel.TwoSatelliteMode) sel.Choice = 2;
        int number = 0;
        do {
            // The list is drawn again before every question, and on the map screen each drawing
            // advances the page. Typing 0 there therefore turns to the next page, while before the
            // map it shows the same full list again.
            SatelliteList(program, p);
            ClearMessageRow(s, program.rows.row3);
            // Asked only before the map and only for the first satellite; on the map screen a pair
            // comes from the pair file or the start pair instead.
            if (beforeMap && sel.Choice == 1) sel.TwoSatelliteMode = AskTwoSatellites(p);
            number = ReadSatelliteNumber(program, p);
            ClearMessageRow(s, program.rows.row3);
        } while (number <= 0);
        if (number > program.catalogue.CatalogueCount) {
            // A number beyond the catalogue drops the whole choice, also when it was typed for the
            // second satellite. The next round begins with the first satellite again and, before
            // the map, with the question about two.
            sel.Choice = 1;
            sel.TwoSatelliteMode = false;
            SelectionMessage(program, p,
                             "no " + FormatWhole(number, 2) + std::string(cp437("  ratatiedot puuttuvat !")));
            continue;
        }
        // The number is from 1 to CatalogueCount here, so number - 1 is a valid index.
        const std::string& name = program.catalogue.Entries[static_cast<std::size_t>(number - 1)].name;
        if (sel.Choice == 1 || program.tracking.SwitchState == Switching::Switched) sel.CurrentName = name;
        // This must stand before the line that sets Choice to 2 in single mode, or a lone
        // satellite would be entered in the second slot as well.
        if (sel.Choice == 2) sel.Slots.second = name;
        if (!sel.TwoSatelliteMode) sel.Choice = 2;
        if (sel.Choice == 2) return;
    }
}

void ShowMap(Program& program, Platform& p) {
    DrawBaseMap(program.map, p, program.configuration.MapColour);
    BannerLine(p.screen, program.start.TestStep);
    // The start-up list pushed row 3 down the screen; with the map drawn, messages belong on the
    // top three rows.
    program.rows.Set(1, 2, 3);
}

std::optional<PairRecord> ReadPair(TypedFile& file, int k) {
    std::array<uint8_t, kPairRecordSize> bytes{};
    // A record that cannot be read in full counts as no pair, which also covers a number past the
    // end of the file.
    if (file.Read(static_cast<std::size_t>(k), bytes) != ReadStatus::Ok) return std::nullopt;
    return DecodePairRecord(bytes);
}

// The name right-aligned in `width` characters, after at least one space.
std::string PaddedName(const std::string& name, std::size_t width) {
    // With width 14, a name of 5 characters gets 9 spaces in front, and one of 14 or more gets a
    // single space and runs over the width. The size test also keeps the unsigned subtraction from
    // wrapping.
    return std::string(name.size() < width ? width - name.size() : 1, ' ') + name;
}

// The record as the browser shows it, or nothing when it is not a complete
// pair of satellites that RADAT.SAT holds.
std::optional<PairRecord> BrowsablePair(const Program& program, Platform& p, TypedFile& file, int k,
                                        const std::optional<std::vector<ElementsRecord>>& elementSlots) {
    const auto pair = ReadPair(file, k);
    if (!pair || !IsCompletePair(*pair)) return std::nullopt;
    for (const std::string* name : {&pair->FirstName, &pair->SecondName}) {
        // The first name not found ends the check, so a pair with two unknown names gives one
        // message and one pause.
        if (ElementsHold(elementSlots, *name)) continue;
        SelectionMessage(program, p,
                         "Pari no " + FormatWhole(pair->PairNumber, 2) + "  " + MissingElementsText(*name));
        return std::nullopt;
    }
    return pair;
}

std::string Prefixed(const char* prefix, const std::string& name) {
    // The result is cut to 13 characters, so a 13-character name loses its last two to the prefix.
    return (prefix + name).substr(0, 13);
}

// F5 and F6 alike: a new choice from the beginning.
void BeginNewChoice(Program& program) {
    MarkSwitched(program.tracking);
    // Emptying the start pair makes the next SelectSatellites ask at the keyboard, unless the pair
    // browser fills it again first.
    program.selection.StartPair = {};
    ResetNextRises(program.passes, true);
    RestoreStartOption(program.start);
    program.selection.Choice = 1;
}

void NoAlternation(Program& program, Platform& p) {
    Screen& s = p.screen;
    ClearMessageRow(s, program.rows.row2);
    ClearMessageRow(s, program.rows.row3);
    // Row 1 is cleared last because the text is written where the clearing leaves the cursor.
    ClearMessageRow(s, program.rows.row1);
    s.Write(cp437("Ei satelliittien vuorottelua"));
    p.Wait(kSelectionPauseMs);
    program.selection.TwoSatelliteMode = false;
}

}  // namespace

// Never returns: the exception ends the run with exit code 0. SelectSatellites calls it before
// anything else, so the code after it can count on at least one catalogue entry.
void ReportNoSatellites(Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    WriteAt(s, 10, 12, kLightRed, cp437("\aTiedostossa RADAT.SAT ei ole yhtään satelliittia"));
    s.WriteLn();
    s.TextColor(kYellow);
    s.WriteLn();
    s.Write(cp437("         Käytä ohjelmaa RATAVIE.COM"));
    s.GotoXY(79, 24);
    throw ProgramExit{0, "RADAT.SAT holds no satellite"};
}

void SatelliteList(Program& program, Platform& p) {
    Screen& s = p.screen;
    const SatelliteCatalogue& catalogue = program.catalogue;
    MessageRows& rows = program.rows;
    const bool beforeMap = !program.map.shown;
    // Before the map row 3 moves down with the list, so each drawing has to start from 3 again or
    // the prompt would sink further every time.
    rows.row3 = 3;
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row1);
    // Before the map the whole catalogue is listed; the map screen's page is kept for later.
    const ListRange page =
        beforeMap ? ListRange{1, catalogue.CatalogueCount}
                  : program.selection.ListWindow.value_or(ListRange{catalogue.ListFirst, catalogue.ListLast});
    int entry = 0;
    for (int n = page.first; n <= page.last; ++n) {
        // Four names fit on a line. Before the map the count restarts at 1 for each new line,
        // while on the map screen it runs on, so the jump to row 2 happens once and a page holds
        // at most two lines.
        if (++entry == 5) {
            if (beforeMap) {
                s.WriteLn();
                entry = 1;
                ++rows.row3;
            } else {
                s.GotoXY(1, rows.row2);
            }
        }
        WriteNameIn(s, kLightCyan, PaddedName(catalogue.Entries[static_cast<std::size_t>(n - 1)].name, 14));
        WriteIn(s, kYellow, " * " + FormatWhole(n, 2));
    }
    if (beforeMap) {
        // Ten satellites take three lines: the two line breaks have moved row 3 from 3 to 5, and
        // this puts it at 9, below the list.
        rows.row3 += 4;
        s.WriteLn();
    } else {
        // Prepares the page for the next call. With 20 satellites and a first page of 1 to 8, the
        // following pages are 9 to 16 and 17 to 20, and then 1 to 8 comes round again.
        program.selection.ListWindow =
            catalogue.CatalogueCount > page.last
                ? ListRange{page.first + 8, std::min(page.last + 8, catalogue.CatalogueCount)}
                : ListRange{1, std::min(8, catalogue.CatalogueCount)};
    }
    s.TextColor(kYellow);
}

void SelectSatellites(Program& program, Platform& p, const SatelliteChangeResetFn& satelliteChangeReset) {
    if (program.catalogue.CatalogueCount == 0) ReportNoSatellites(p);
    SelectionState& sel = program.selection;
    // The reset runs before the new elements are loaded, while the previous satellite's data is
    // still in place.
    satelliteChangeReset();
    sel.Slots = {};
    bool byKeyboard = !TakeStartPair(sel);
    while (true) {
        if (byKeyboard) KeyboardSelection(program, p);
        // The start pair gets one attempt. If its names are missing or its elements are refused,
        // every further round asks at the keyboard; trying the same pair again would never end.
        byKeyboard = true;
        if (!DropMissingNames(program, p)) {
            RestartInSingleMode(sel);
            continue;
        }
        // The map is drawn once, after a name that RADAT.SAT holds has been found and before
        // loading, so LoadCurrentElements already gets the message rows of the map screen.
        if (!program.map.shown) ShowMap(program, p);
        if (LoadCurrentElements(program, p) == ElementsLoad::Loaded) break;
        // The refusal has been shown; another satellite is chosen.
        RestartInSingleMode(sel);
    }
    // Only now is CurrentName final, since a missing first name may have been replaced by the
    // second. The frequencies are looked up by slot name and so have to follow.
    sel.Slots.first = sel.CurrentName;
    sel.SlotStartFrequency = SlotStartFrequencies(program.frequencies, sel.Slots);
    program.rows.row3 = 3;
}

void ReadStartPair(SelectionState& sel, Platform& p, int pairNumber) {
    TypedFile file = p.files.OpenTyped(kPairFile, kPairRecordSize);
    // Without the pair file, or when the record cannot be read, StartPair keeps what it had.
    if (!file.IsOpen()) return;
    if (const auto pair = ReadPair(file, pairNumber)) sel.StartPair = {pair->FirstName, pair->SecondName};
}

void SaveStartPair(SelectionState& sel, bool followAtStart) {
    // The copy is taken before the pair may be emptied, so F7 can bring it back even when it is
    // not followed at the start.
    sel.SavedStartPair = sel.StartPair;
    if (!followAtStart) sel.StartPair = {};
}

void MakeSlotCurrent(SelectionState& sel, int slot) {
    sel.CurrentName = slot == 0 ? sel.Slots.first : sel.Slots.second;
}

// Leaves a single satellite and two different names alone. Two slots both named "ABC" become
// "1-ABC" and "2-ABC", so that a comparison by name can tell them apart.
void PrefixEqualSlotNames(SelectionState& sel) {
    PairSlots& slots = sel.Slots;
    if (!slots.first.empty() && slots.first == slots.second) {
        slots.first = Prefixed("1-", slots.first);
        slots.second = Prefixed("2-", slots.second);
    }
}

// A name not in the list leaves its frequency at 0, and of several entries with one name the last
// counts. The two tests are independent, so one entry can serve both slots.
std::array<double, 2> SlotStartFrequencies(const FrequencyList& list, const PairSlots& slots) {
    std::array<double, 2> start{};
    for (const FrequencyRecord& entry : list.entries) {
        if (entry.SatelliteName == slots.first) start[0] = entry.InitialTuning;
        if (entry.SatelliteName == slots.second) start[1] = entry.InitialTuning;
    }
    return start;
}

void PairBrowser(Program& program, Platform& p) {
    ResetNextRises(program.passes, false);
    TypedFile file = p.files.OpenTyped(kPairFile, kPairRecordSize);
    if (!file.IsOpen()) return;
    Screen& s = p.screen;
    const MessageRows& rows = program.rows;
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
    ClearMessageRow(s, rows.row1);
    s.Write(cp437("Tallennetut parit tiedostossa PARIVAL.DTA"));
    const auto elementSlots = ReadElementSlots(p);
    int k = kFirstPairRecord;
    // One walk over every record without a pair to show ends the browser as S does.
    for (int passedBy = 0; passedBy < kLastPairRecord; k = k == kLastPairRecord ? kFirstPairRecord : k + 1) {
        const auto pair = BrowsablePair(program, p, file, k, elementSlots);
        if (!pair) {
            ++passedBy;
            continue;
        }
        passedBy = 0;
        ClearMessageRow(s, rows.row2);
        s.WriteGlyphs("Pari no " + FormatWhole(pair->PairNumber, 2) + "  Sat 1 = " +
                      PaddedName(pair->FirstName, 13) + "     Sat 2 = " + PaddedName(pair->SecondName, 13));
        char key = 0;
        do {
            WriteAt(s, 1, 3, cp437("Valitaan <v> muu pari <m> muu satelliitti <s>"));
            key = ReadUpperKey(p.keyboard());
        } while (key != 'V' && key != 'M' && key != 'S');
        // Only V stores the pair. S leaves StartPair as it was, which after F6 means empty, and M
        // goes on to the next record.
        if (key == 'V') program.selection.StartPair = {pair->FirstName, pair->SecondName};
        if (key != 'M') break;
    }
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
    ClearMessageRow(s, rows.row1);
}

bool SelectionKey(Program& program, Platform& p, uint8_t scanCode) {
    SelectionState& sel = program.selection;
    switch (scanCode) {
        case scan::F5:
            BeginNewChoice(program);
            NoAlternation(program, p);
            break;
        case scan::F6:
            BeginNewChoice(program);
            PairBrowser(program, p);
            // The start pair was emptied before the browser ran, and the browser stores only
            // complete pairs, so this tells whether one was chosen.
            if (IsComplete(sel.StartPair)) {
                sel.TwoSatelliteMode = true;
                ResetNextRises(program.passes, false);
            } else {
                NoAlternation(program, p);
            }
            break;
        case scan::F7:
            // Both refusals come before any change, so an F7 with nothing to return to leaves the
            // current selection untouched.
            if (program.start.PairParameter.empty()) return false;
            if (sel.SavedStartPair.first.empty() && sel.SavedStartPair.second.empty()) return false;
            // Provisional for a saved pair with one name: TakeStartPair sets the mode again from
            // the names, and such a pair is followed as a single satellite.
            sel.TwoSatelliteMode = true;
            sel.StartPair = sel.SavedStartPair;
            ResetNextRises(program.passes, true);
            RestoreStartOption(program.start);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace kiertola
