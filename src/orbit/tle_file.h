// RADAT.TLE: the TLE lines of each slot's element set, kept beside RADAT.SAT,
// whose records have no room for what SGP4 needs of a set (B*, the catalogue
// number, the set as it was fitted). kiertola-data writes it whenever it
// writes RADAT.SAT; the tracker reads it when SGP4 follows the satellites.
//
// The file is a TLE text (UTF-8, CR LF) of 49 entries of three lines, slot
// by slot: the slot's stored name, line 1 and line 2. A slot without lines
// (an empty slot, or one given by its values) is three empty lines, so that
// the entry of slot N is lines 3N+1..3N+3, and a TLE reader that passes over
// empty lines takes the file as it is. Lines after the 147th are not read; a
// file cut short holds no lines for the slots it lacks.
//
// An entry is a slot's only while the two files agree: its lines must give,
// under the slot's name, the very record RADAT.SAT stores there. Anything
// else (another satellite, another epoch, other values, lines with a fault)
// leaves the slot to the built-in model.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbit/elements_file.h"
#include "orbit/sgp4.h"
#include "orbit/tle.h"
#include "platform/fault.h"

namespace kiertola {

inline constexpr char kTleFile[] = "RADAT.TLE";
inline constexpr std::size_t kTleEntryLines = 3;
inline constexpr std::size_t kTleFileLines = kTleEntryLines * kElementsSlots;

// One slot's three lines as they stand in the file.
struct TleFileEntry {
    std::string Name;  // UTF-8
    std::string Line1, Line2;
    bool Empty() const { return Name.empty() && Line1.empty() && Line2.empty(); }
    bool operator==(const TleFileEntry&) const = default;
};

// The 49 entries of the file's lines (Files::ReadTextLines, SplitTextLines).
std::vector<TleFileEntry> TleFileEntries(const std::vector<std::string>& lines);
// The file's text: every entry's three lines, CR LF after each.
std::string TleFileText(const std::vector<TleFileEntry>& entries);
// The entry of a set stored under a name (CP437): the name and the set's own lines.
TleFileEntry TleEntryOf(std::string_view storedName, std::string_view line1, std::string_view line2);
// 49 empty entries.
std::vector<TleFileEntry> EmptyTleEntries();

// How a slot's entry stands to the slot's record.
enum class TleAgreement {
    Same,            // the lines give the record: SGP4 may follow the slot
    NoLines,         // an empty entry
    Faulty,          // lines that cannot be read (faults say why)
    OtherSatellite,  // the name line is not the slot's name
    OtherEpoch,      // the slot's name, but a set of another epoch
    OtherSet,        // the slot's name and epoch, but other values
};
struct SlotLines {
    TleAgreement agreement = TleAgreement::NoLines;
    std::optional<TwoLineElements> set;  // the entry's set (named as its name line) when it can be read
    std::vector<SourceFault> faults;     // Faulty: "RADAT.TLE:5: line 1 checksum ..."
};
// The entry of `slot` against the record RADAT.SAT holds there.
SlotLines CompareSlotLines(const ElementsRecord& record, const TleFileEntry& entry, int slot);

// Why SGP4 does not follow a satellite, or None when it does.
enum class Sgp4Unavailable {
    None,
    NoTleFile,  // RADAT.TLE is not there, or cannot be read
    NoLines,
    FaultyLines,
    OtherSatellite,
    OtherEpoch,
    OtherSet,
    ModelError,  // SGP4 cannot run the set (or fails at the instant asked)
};
struct Sgp4Choice {
    std::optional<Sgp4Model> model;  // when why is None
    Sgp4Unavailable why = Sgp4Unavailable::None;
    Sgp4Error error = Sgp4Error::None;  // with ModelError
};
// Why, in the data tool's words: "RADAT.TLE holds no lines for the slot".
std::string Sgp4UnavailableText(Sgp4Unavailable why, Sgp4Error error = Sgp4Error::None);

// SGP4's model for a slot from RADAT.TLE's entries (nothing: no file).
Sgp4Choice Sgp4ForSlot(const ElementsRecord& record, const std::optional<std::vector<TleFileEntry>>& entries,
                       int slot);

}  // namespace kiertola
