// The satellite selection: one satellite or a pair, chosen by number from the
// list of RADAT.SAT, taken from the start pair (PARIVAL.DTA at start-up, F7)
// or from a stored pair (F6), or a single satellite again (F5). The first
// selection draws the map. A selection ends with CurrentName and the slots
// set and the elements of CurrentName loaded, the day numbers of the run on
// the scale of their epoch year; the satellite set-up is next.
//
// A name that RADAT.SAT does not hold is never followed: a pair with such a
// name counts as not complete (the F6 browser passes it by), and a start pair
// or a chosen satellite loses the name, with a message naming it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "program/program.h"

namespace kiertola {

// The satellite change reset, which every selection runs first.
using SatelliteChangeResetFn = std::function<void()>;

// At the end of start-up and after F5, F6 and F7.
void SelectSatellites(Program& program, Platform& p, const SatelliteChangeResetFn& satelliteChangeReset);

// The numbered list: before the map the whole catalogue from column 1 of
// message row 1, four entries a line, message row 3 on the second row below
// it; on the map a page of eight on rows 1 and 2, the next page following.
void SatelliteList(Program& program, Platform& p);

// F6: the complete pairs of PARIVAL.DTA one after the other, to take (V), pass
// (M) or refuse (S). One walk over records 1..25 without a complete pair
// ends the browser as S does; records beyond the end of the file are not complete.
void PairBrowser(Program& program, Platform& p);

// Poll B's F5, F6 and F7: what the key does before the selection (F6 runs
// the pair browser). True when the selection is to follow; F7 does nothing
// without a third start parameter or with an empty start pair to return to.
bool SelectionKey(Program& program, Platform& p, uint8_t scanCode);

// At start-up, with a pair number 1..24: record pairNumber of PARIVAL.DTA
// becomes the start pair; a missing file or record leaves it empty.
void ReadStartPair(SelectionState& sel, Platform& p, int pairNumber);
// At the end of start-up: the start pair's copy, to which F7 returns; without
// followAtStart (the x option) the start pair itself is emptied.
void SaveStartPair(SelectionState& sel, bool followAtStart);

// The slot (0 or 1) becomes current: CurrentName takes its name.
void MakeSlotCurrent(SelectionState& sel, int slot);

// Equal slot names become "1-" and "2-" + the name, each cut to 13
// characters; CurrentName keeps its text.
void PrefixEqualSlotNames(SelectionState& sel);

// An elements file without any satellite leaves nothing to select: reported, and the program ends.
[[noreturn]] void ReportNoSatellites(Platform& p);

// The slots' initial tuning frequencies from the frequency list (a later entry
// of the same name overrides an earlier one; 0 without an entry).
std::array<double, 2> SlotStartFrequencies(const FrequencyList& list, const PairSlots& slots);

}  // namespace kiertola
