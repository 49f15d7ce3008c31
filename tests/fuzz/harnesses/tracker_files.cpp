// The tracker's own reading of its data files: the demo station's working
// directory with one file replaced by the input (the first byte picks which),
// and the program run headless with the keys an operator gives: through the
// start-up and the selection into ten seconds of tracking AO-10. Whatever the file holds, the program ends as
// it may: with its report of a faulty or missing file, a run-time error report, or at the end of the keys or
// of its virtual time; never with a sanitizer's report or an exception it does not handle.
#include <fstream>
#include <iterator>
#include <map>

#include "fuzz.h"
#include "session.h"

using namespace kiertola;

namespace {
const char* const kFiles[] = {"ASETUS.DTA",   "ZAD.DTA",      "LIIKENNE.DTA", "PARIVAL.DTA",
                              "AALTOLUE.DTA", "SUUNTINA.DTA", "SUUNTINE.DTA", "ARVOT.TXT",
                              "TXTAAJ.TXT",   "LOCSATS.DTA",  "RADAT.SAT",    "KARPISTE.DTA"};

// The demo station the build makes, read once.
const std::map<std::string, std::string>& DemoFiles() {
    static const auto files = [] {
        std::map<std::string, std::string> out;
        for (const char* name : kFiles) {
            std::ifstream in(std::filesystem::path(KIERTOLA_BINARY_DIR) / "demo" / name, std::ios::binary);
            FUZZ_EXPECT(in.good(),
                        std::string("the demo station has no ") + name + " (build the demo target)");
            out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return files;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The one byte 0xFF replaces nothing: the demo itself, which must get through to tracking.
    const bool demoItself = size == 1 && data[0] == 0xFF;
    const auto input = fuzz::Select(data, size, std::size(kFiles));
    kiertola::testing::Session s;
    for (const auto& [name, bytes] : DemoFiles()) s.WriteFile(name, bytes);
    if (!demoItself)
        s.WriteFile(kFiles[input.which], std::string(fuzz::Text(input.rest.data(), input.rest.size())));
    s.Clock("2026-11-25 14:00:00");
    s.Until("Valinta ? ").Type("1").Key("Enter");
    s.Until("Jatkan k/e ?").Key("k");
    s.Until("Ohjelman testaus k/e ? ").Key("e");
    s.Until("PC-ohjaus").Key("Space");
    s.Until("Ei antennien ohjausta <F2>").Key("F2");
    s.Until("vuorottelu seurannassa k/e ? ").Key("e");
    s.Until("Valitaan satelliitti").Type("3").Key("Enter");  // AO-10, on its long ellipse
    s.Until("asentotiedot (ohjelmaselostus) annetaan k/e ?").Key("e");
    s.WaitMs(10000).Key("F10");
    s.RunFor(30).MaxPasses(600);
    const int code = s.Run();
    FUZZ_EXPECT(
        !demoItself || (code == 0 && s.Passes() >= 150),
        "the demo station does not reach ten seconds of tracking: the keys above need updating\n" + s.Dump());
    return 0;
}
