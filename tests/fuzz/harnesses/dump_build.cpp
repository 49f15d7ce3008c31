// Any bytes as one data file, dumped to a set-up and built again. The first
// byte picks the file. A file that check passes builds from its dump; when a
// dump builds, the dump of what it built builds the same bytes.
#include <iterator>

#include "data_tool.h"
#include "fuzz.h"

using namespace kiertola;

namespace {
const char* const kFiles[] = {"ASETUS.DTA",   "ZAD.DTA",      "LIIKENNE.DTA", "PARIVAL.DTA",
                              "AALTOLUE.DTA", "SUUNTINA.DTA", "SUUNTINE.DTA", "ARVOT.TXT",
                              "TXTAAJ.TXT",   "LOCSATS.DTA",  "RADAT.SAT",    "KARPISTE.DTA"};

struct Cycle {
    data::DumpResult dump;
    data::BuildResult build;
};

// bytes as `name` in dir/in, dumped, and the dump built in dir/out.
Cycle DumpAndBuild(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    Cycle c;
    c.dump = fuzz::DumpIn(dir / "in", {{name, bytes}});
    c.build = fuzz::BuildIn(dir / "out", c.dump.setup, c.dump.sideFiles);
    return c;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = fuzz::Select(data, size, std::size(kFiles));
    const std::string name = kFiles[input.which];
    const std::string bytes(fuzz::Text(input.rest.data(), input.rest.size()));
    const auto scratch = fuzz::ScratchDirectory();

    const Cycle first = DumpAndBuild(scratch / "1", name, bytes);
    const auto built = first.build.files.find(name);
    const bool rebuilt = first.build.ok() && built != first.build.files.end();
    if (!rebuilt) {
        // A file check passes must come back from its dump; others may be refused or left out.
        for (const auto& problem : data::CheckDirectory(scratch / "1" / "in").problems)
            if (problem.file == name) return 0;
        fuzz::Fail(__FILE__, __LINE__,
                   name + " passes check but its dump does not build it:" + fuzz::Describe(first.build) + "\n" +
                       first.dump.setup);
    }

    const Cycle second = DumpAndBuild(scratch / "2", name, built->second);
    const auto again = second.build.files.find(name);
    FUZZ_EXPECT(second.build.ok() && again != second.build.files.end() && again->second == built->second,
                name + " built from its dump, dumped and built again, differs:" + fuzz::Describe(second.build) +
                    "\n" + second.dump.setup);
    return 0;
}
