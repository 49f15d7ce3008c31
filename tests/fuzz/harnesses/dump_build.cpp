// Any bytes as one data file, dumped to a set-up and built again. The first
// byte picks the file. When a dump builds, the dump of what it built builds
// the same bytes again. A file that check passes builds from its dump, and
// what it built dumps the same (but for notes on the file's size). Check's
// report grows with the file, not with its square: a name repeated a
// thousand times is a thousand reports, not half a million.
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

// A line of a text file (or a record) has a few faults at most, and a line is
// at least a byte and its end.
constexpr std::size_t kReportsPerByte = 4, kReportsOfAFile = 16;

// A dump without its comment lines (the folder it came from, notes on the file's size).
std::string WithoutNotes(const std::string& setup) {
    std::string out;
    std::size_t at = 0;
    while (at < setup.size()) {
        std::size_t end = setup.find('\n', at);
        end = end == std::string::npos ? setup.size() : end + 1;
        if (setup[at] != '#') out.append(setup, at, end - at);
        at = end;
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = fuzz::Select(data, size, std::size(kFiles));
    const std::string name = kFiles[input.which];
    const std::string bytes(fuzz::Text(input.rest.data(), input.rest.size()));
    const auto scratch = fuzz::ScratchDirectory();

    const Cycle first = DumpAndBuild(scratch / "1", name, bytes);
    bool checkPasses = true;
    const data::CheckResult check = data::CheckDirectory(scratch / "1" / "in");
    for (const auto& problem : check.problems)
        if (problem.file == name) checkPasses = false;
    FUZZ_EXPECT(
        check.problems.size() + check.warnings.size() <= kReportsPerByte * bytes.size() + kReportsOfAFile,
        name + ": check gives " + std::to_string(check.problems.size() + check.warnings.size()) +
            " reports for " + std::to_string(bytes.size()) + " bytes");
    const auto built = first.build.files.find(name);
    const bool rebuilt = first.build.ok() && built != first.build.files.end();
    FUZZ_EXPECT(rebuilt || !checkPasses, name + " passes check but its dump does not build it:" +
                                             fuzz::Describe(first.build) + "\n" + first.dump.setup);
    if (!rebuilt) return 0;

    const Cycle second = DumpAndBuild(scratch / "2", name, built->second);
    const auto again = second.build.files.find(name);
    FUZZ_EXPECT(second.build.ok() && again != second.build.files.end() && again->second == built->second,
                name + " built from its dump, dumped and built again, differs:" +
                    fuzz::Describe(second.build) + "\n" + second.dump.setup);
    if (!checkPasses) return 0;
    FUZZ_EXPECT(WithoutNotes(second.dump.setup) == WithoutNotes(first.dump.setup) &&
                    second.dump.sideFiles == first.dump.sideFiles,
                name + " passes check but what its dump builds dumps otherwise:\n" + first.dump.setup +
                    "\n---\n" + second.dump.setup);
    return 0;
}
