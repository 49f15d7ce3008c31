// The land-runs text kiertola-data builds KARPISTE.DTA from. The runs it
// reads, written out again, read back as the same runs without errors, and
// their file holds them exactly.
#include "fuzz.h"
#include "map/map_file.h"

using namespace kiertola;

namespace {
bool SameRuns(const std::vector<MapRun>& a, const std::vector<MapRun>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MapRun& x, const MapRun& y) {
        return x.row == y.row && x.first == y.first && x.last == y.last;
    });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LandRuns parsed = ParseLandRuns(fuzz::Text(data, size));
    FUZZ_EXPECT(parsed.lines.size() == parsed.runs.size(), "a run without its source line");
    const LandRuns again = ParseLandRuns(FormatLandRuns(parsed.runs));
    FUZZ_EXPECT(again.errors.empty() && SameRuns(again.runs, parsed.runs),
                "runs written as text read back otherwise");
    FUZZ_EXPECT(SameRuns(DecodeMapFile(fuzz::Bytes(EncodeMapFile(parsed.runs))), parsed.runs),
                "runs stored in KARPISTE.DTA read back otherwise");
    return 0;
}
