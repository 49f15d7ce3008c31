// TLE files as import-tle and the [elements] set-up read them. Every set the
// parser accepts must store as an elements slot, and the lines written from
// its fields must read back as a set that writes the same lines again.
#include "orbit/tle.h"

#include "fuzz.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TleParse parse = ParseTle(fuzz::Text(data, size), "fuzz.tle");
    for (const TwoLineElements& set : parse.sets) {
        const EncodedRecord stored = EncodeElementsRecord(ToElementsRecord(set));
        FUZZ_EXPECT(stored.ok(), "an accepted set does not store: " + stored.fault().message);
        const auto lines = FormatTleLines(set);
        if (!lines) continue;
        const TleParse again = ParseTle("SET\n" + lines->line1 + "\n" + lines->line2 + "\n", "again.tle");
        FUZZ_EXPECT(again.sets.size() == 1 && again.faults.empty(),
                    "lines written from a set do not read back:\n" + lines->line1 + "\n" + lines->line2);
        const auto rewritten = FormatTleLines(again.sets[0]);
        FUZZ_EXPECT(rewritten && rewritten->line1 == lines->line1 && rewritten->line2 == lines->line2,
                    "a set read back writes other lines:\n" + lines->line1 + "\n" + lines->line2);
    }
    return 0;
}
