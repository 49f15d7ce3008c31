// The TOML set-up through kiertola-data's builders, with the source files it
// names (see SplitSetupInput). Whatever the set-up, build returns; when it
// builds, check finds nothing wrong with what it wrote that build did not warn
// of, and the dump of those files builds the same bytes again. Build's
// errors and warnings grow with the set-up, not with its square.
#include <algorithm>

#include "data_tool.h"
#include "fuzz.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::SetupInput input = fuzz::SplitSetupInput(fuzz::Text(data, size));
    const auto scratch = fuzz::ScratchDirectory();
    const data::BuildResult built = fuzz::BuildIn(scratch / "setup", input.setup, input.sources);
    // An entry of a set-up takes a line or more, and has a few faults at most.
    constexpr std::size_t kReportsPerByte = 4, kReportsOfASetUp = 64;
    FUZZ_EXPECT(built.errors.size() + built.warnings.size() <= kReportsPerByte * size + kReportsOfASetUp,
                "build gives " + std::to_string(built.errors.size() + built.warnings.size()) +
                    " reports for a set-up of " + std::to_string(size) + " bytes");
    if (!built.ok()) return 0;

    const auto out = scratch / "out";
    fuzz::WriteFiles(out, built.files);
    // Build and check hold one rule per field: what check finds in a built
    // file, build refused or (for what the tracker handles) warned of, at the
    // same key ("frequency[2].name: ...") or in the same words.
    for (const auto& problem : data::CheckDirectory(out).problems) {
        if (!built.files.count(problem.file)) continue;
        const std::string key = "." + problem.field + ":";
        const bool warned =
            std::any_of(built.warnings.begin(), built.warnings.end(), [&](const SourceFault& w) {
                return w.message.find(problem.message) != std::string::npos ||
                       (!problem.field.empty() && w.message.find(key) != std::string::npos);
            });
        FUZZ_EXPECT(warned,
                    "check finds fault with a file build wrote without a warning: " + FormatFault(problem));
    }

    const data::DumpResult dumped = data::DumpDirectory(out);
    const data::BuildResult again = fuzz::BuildIn(scratch / "again", dumped.setup, dumped.sideFiles);
    FUZZ_EXPECT(again.ok(),
                "the dump of built files does not build:" + fuzz::Describe(again) + "\n" + dumped.setup);
    for (const auto& [name, bytes] : built.files) {
        const auto it = again.files.find(name);
        FUZZ_EXPECT(it != again.files.end() && it->second == bytes,
                    name + " built from its own dump differs\n" + dumped.setup);
    }
    return 0;
}
