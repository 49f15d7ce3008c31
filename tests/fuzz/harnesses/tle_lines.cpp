// RADAT.TLE as the tracker and kiertola-data read it: any text is 49
// entries of three lines, which write back as the same entries; an entry
// whose lines can be read agrees with the record they give under its name,
// and SGP4 then either takes that slot or names an error of its own, and
// runs on it without a fault of the program's.
#include "fuzz.h"
#include "orbit/tle_file.h"
#include "platform/cp437.h"
#include "platform/files.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<TleFileEntry> entries = TleFileEntries(SplitTextLines(fuzz::Text(data, size)));
    FUZZ_EXPECT(entries.size() == kElementsSlots, "not 49 entries");
    FUZZ_EXPECT(TleFileEntries(SplitTextLines(TleFileText(entries))) == entries,
                "the entries do not write back as themselves");
    for (int slot = 0; slot < static_cast<int>(entries.size()); ++slot) {
        const TleFileEntry& entry = entries[static_cast<std::size_t>(slot)];
        const SlotLines read = CompareSlotLines({}, entry, slot);
        if (!read.set || read.set->Name.size() > kElementsNameCapacity) continue;
        ElementsRecord record = ToElementsRecord(*read.set);
        record.Name = read.set->Name;
        FUZZ_EXPECT(CompareSlotLines(record, entry, slot).agreement == TleAgreement::Same,
                    "slot " + std::to_string(slot) + "'s lines do not agree with the record they give");
        const Sgp4Choice choice = Sgp4ForSlot(record, entries, slot);
        FUZZ_EXPECT(choice.model.has_value() == (choice.why == Sgp4Unavailable::None) &&
                        (choice.model || choice.why == Sgp4Unavailable::ModelError),
                    "slot " + std::to_string(slot) + ": SGP4 refuses lines that agree");
        if (choice.model)
            for (const double minutes : {-1440.0, 0.0, 1440.0}) (void)Sgp4Propagate(*choice.model, minutes);
    }
    return 0;
}
