// TXTAAJ.TXT as the tracker reads it: lines cut at CR LF / LF / Ctrl-Z, a
// name in columns 1..13 and a data number in columns 15..18. A line written
// by FormatTransmitterLine reads back as its name and number.
#include "fuzz.h"
#include "platform/files.h"
#include "radio/transmitter_file.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const TransmitterLine& line : ParseTransmitterFile(SplitTextLines(fuzz::Text(data, size)))) {
        (void)line.DataByte();
        const std::string name = TransmitterName(line.name);
        const auto text = FormatTransmitterLine(name, line.data);
        if (!text) continue;
        const auto back = ParseTransmitterFile({*text});
        FUZZ_EXPECT(back.size() == 1 && back[0].name == name && back[0].dataRead && back[0].data == line.data,
                    "a written line \"" + *text + "\" reads back otherwise");
    }
    return 0;
}
