// The satellites of RADAT.SAT, listed once at start-up, and the loading of one
// satellite's elements by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/file_date.h"
#include "core/message_rows.h"
#include "orbit/element_set.h"
#include "orbit/elements_file.h"
#include "platform/platform.h"

namespace kiertola {

struct CatalogueEntry {
    std::string name;  // the slot's name cut to 13 characters
    int number = 0;    // its own place in the list, from 1
};

struct SatelliteCatalogue {
    std::vector<CatalogueEntry> Entries;
    int CatalogueCount = 0;
    int ListFirst = 1, ListLast = 0;  // the first page of the list display
    FileDateText ElementsFileDate;
};

// The catalogue of a whole elements file (49 slots; missing slots count as empty).
SatelliteCatalogue CatalogueOf(const std::vector<ElementsRecord>& slots);

// Lists RADAT.SAT; a missing file is reported and ends the program.
SatelliteCatalogue LoadCatalogue(Platform& p);

// The 49 slots of RADAT.SAT, or nothing when the file cannot be opened.
// Slots the file is too short to hold read as empty.
std::optional<std::vector<ElementsRecord>> ReadElementSlots(Platform& p);

// The current satellite's elements and the slot they came from, which
// outlives satellite changes (record 0 before the first load).
struct ElementsState {
    int rememberedSlot = 0;
    ElementSet set;
    ElementsRecord record;  // the slot as RADAT.SAT stores it, for the TLE lines beside it
    bool loaded = false;
};

enum class ElementsLoad {
    Loaded,
    Refused,  // the slot's values cannot be used (e >= 1, or no orbit size); a message says why
};

// Loads the elements of the satellite with this full stored name: the last
// slot of that name wins; with none, the remembered slot is loaded again.
// RADAT.SAT gone since the start is reported as at start-up and ends the program.
ElementsLoad LoadElements(Platform& p, ElementsState& state, const std::string& name,
                          const MessageRows& rows);

// Whether a slot's values can be used; the fault says why not, in the
// program's own words (CP437).
Result<void> CheckElements(const ElementSet& set);

// The epoch line at column 3 of message row 1, for 2 s, with the age note
// of an old set (ElementAgeText) after it in light red and the orbit model's
// note after that; then rows 2, 3 and 1 are cleared.
void ShowEpochLine(Platform& p, const MessageRows& rows, const std::string& name, const ElementSet& set,
                   std::string_view ageNote = {}, std::string_view modelNote = {});

}  // namespace kiertola
