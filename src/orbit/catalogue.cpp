/*
 * Reads the records of RADAT.SAT, lists the used ones and turns one into the current orbit.
 * LoadCatalogue and LoadElements both go through ReadElementSlots, so each load reads the file
 * anew. LoadElements converts the chosen record and lets CheckElements judge it before the set in
 * ElementsState is replaced. ShowEpochLine only displays a set handed to it.
 */
#include "orbit/catalogue.h"

#include <algorithm>
#include <array>

#include "core/missing_file.h"
#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

std::optional<std::vector<ElementsRecord>> ReadElementSlots(Platform& p) {
    TypedFile file = p.files.OpenTyped("RADAT.SAT", kElementsRecordSize);
    if (!file.IsOpen()) return std::nullopt;
    std::vector<ElementsRecord> slots(kElementsSlots);
    for (std::size_t k = 0; k < kElementsSlots; ++k) {
        std::array<uint8_t, kElementsRecordSize> bytes{};
        // The first failed read ends the loop; the remaining slots keep their default values, so
        // the vector has its full length either way.
        if (file.Read(k, bytes) != ReadStatus::Ok) break;
        slots[k] = DecodeElementsRecord(bytes);
    }
    return slots;
}

SatelliteCatalogue CatalogueOf(const std::vector<ElementsRecord>& slots) {
    SatelliteCatalogue c;
    for (const auto& slot : slots) {
        if (IsEmptySlot(slot)) continue;
        // Numbers run without gaps and are not slot indices: with slots 0 and 2 used and 1 empty,
        // slot 2 gets number 2.
        const int number = static_cast<int>(c.Entries.size()) + 1;
        c.Entries.push_back({slot.Name.substr(0, 13), number});
    }
    c.CatalogueCount = static_cast<int>(c.Entries.size());
    c.ListFirst = 1;
    c.ListLast = std::min(c.CatalogueCount, 8);
    return c;
}

SatelliteCatalogue LoadCatalogue(Platform& p) {
    const auto slots = ReadElementSlots(p);
    if (!slots) ReportMissingFile(p, "RADAT.SAT", "RATAVIE.COM");
    SatelliteCatalogue c = CatalogueOf(*slots);
    if (const auto date = p.files.ModificationDate("RADAT.SAT"))
        c.ElementsFileDate = {date->day, date->month, date->year};
    return c;
}

Result<void> CheckElements(const ElementSet& set) {
    // The negated range also refuses a NaN, which fails every comparison.
    if (!(set.Eccentricity >= 0 && set.Eccentricity < 1))
        return Fault(std::string(cp437("eksentrisyys ei ole välillä 0..1")));
    if (set.MeanMotion > kMostRevolutionsPerDay)
        return Fault(std::string(cp437("yli 20 ratakierrosta vuorokaudessa")));
    if (!OrbitUsable(set))
        return Fault(std::string(cp437("ratakierrosaika ja isoakselin puolikas puuttuvat")));
    return {};
}

ElementsLoad LoadElements(Platform& p, ElementsState& state, const std::string& name,
                          const MessageRows& rows) {
    const auto slots = ReadElementSlots(p);
    if (!slots) ReportMissingFile(p, "RADAT.SAT", "RATAVIE.COM", ReportMode::LeaveGraphics);
    // The scan runs to the end: with the name in slots 3 and 10, 10 is kept. The slot is
    // remembered before the check, so a refused set moves it too, while set, record and loaded
    // stay as they were.
    for (std::size_t k = 0; k < slots->size(); ++k)
        if ((*slots)[k].Name == name) state.rememberedSlot = static_cast<int>(k);
    const ElementsRecord& record = (*slots)[static_cast<std::size_t>(state.rememberedSlot)];
    ElementSet set = ElementSetFromRecord(record);
    if (const Result<void> usable = CheckElements(set); !usable) {
        Screen& s = p.screen;
        ClearMessageRow(s, rows.row1);
        s.TextColor(kLightRed);
        WriteNameAt(s, 3, rows.row1,
                    record.Name + std::string(cp437(": ratatiedot hylätty, ")) + usable.fault().message);
        s.TextColor(kYellow);
        p.Wait(3000);
        ClearMessageRow(s, rows.row1);
        return ElementsLoad::Refused;
    }
    state.set = set;
    state.record = record;
    state.loaded = true;
    return ElementsLoad::Loaded;
}

void ShowEpochLine(Platform& p, const MessageRows& rows, const std::string& name, const ElementSet& set,
                   std::string_view ageNote, std::string_view modelNote) {
    Screen& s = p.screen;
    WriteNameAt(s, 3, rows.row1, EpochLineText(name, set));
    if (!ageNote.empty()) {
        // The colour is saved because modelNote and later text must not inherit the red of the age
        // note.
        const int colour = s.TextAttrForeground();
        s.TextColor(kLightRed);
        s.Write(ageNote);
        s.TextColor(colour);
    }
    if (!modelNote.empty()) s.Write(modelNote);
    p.Wait(2000);
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
    ClearMessageRow(s, rows.row1);
}

}  // namespace kiertola
