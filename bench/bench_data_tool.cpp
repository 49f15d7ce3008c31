// Cost of importing a large TLE file into RADAT.SAT: a catalogue of 68,000
// element sets (some 11 MB), read whole with the check for sets given twice
// (the import without a choice, which refuses more than 49 sets), and read to
// choose one satellite by its catalogue number. The TLE parser alone is
// measured on the same text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/tool.h"
#include "orbit/tle.h"

namespace {

namespace fs = std::filesystem;
using namespace kiertola;

constexpr int kSets = 68000;

std::string WithChecksum(std::string line) {
    line += static_cast<char>('0' + TleChecksum(line));
    return line;
}

// kSets sets of the ISS's elements under catalogue numbers 10000.., each with a name of its own.
std::string Catalogue() {
    const std::string l1 = "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  999";
    const std::string l2 = "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.4958174059670";
    std::string text;
    text.reserve(static_cast<std::size_t>(kSets) * 166);
    for (int k = 0; k < kSets; ++k) {
        const std::string number = std::to_string(10000 + k);
        text += "OBJECT " + number + std::string(17 - number.size(), ' ') + "\n";
        text += WithChecksum(l1.substr(0, 2) + number + l1.substr(7)) + "\n";
        text += WithChecksum(l2.substr(0, 2) + number + l2.substr(7)) + "\n";
    }
    return text;
}

struct CatalogueFile {
    fs::path dir = fs::temp_directory_path() / ("kiertola-bench-tle-" + std::to_string(::getpid()));
    fs::path file = dir / "catalogue.tle";
    std::size_t bytes = 0;
    CatalogueFile() {
        fs::create_directories(dir);
        const std::string text = Catalogue();
        bytes = text.size();
        std::ofstream(file, std::ios::binary) << text;
    }
    ~CatalogueFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const CatalogueFile& File() {
    static const CatalogueFile file;
    return file;
}

void BM_ImportEverySetOfACatalogue(benchmark::State& state) {
    const CatalogueFile& f = File();
    for (auto _ : state) {
        const data::BuildResult result = data::ImportTle({f.file.string()}, {});
        if (result.ok()) state.SkipWithError("a catalogue of 68000 sets must be refused");
        benchmark::DoNotOptimize(result.errors.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_ImportEverySetOfACatalogue)->Unit(benchmark::kMillisecond);

void BM_ImportOneSetOfACatalogue(benchmark::State& state) {
    const CatalogueFile& f = File();
    for (auto _ : state) {
        const data::BuildResult result =
            data::ImportTle({f.file.string()}, {data::ParseSelection("77999=LAST").value()});
        if (!result.ok()) state.SkipWithError("the last set must be found");
        benchmark::DoNotOptimize(result.files.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_ImportOneSetOfACatalogue)->Unit(benchmark::kMillisecond);

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string text = Catalogue();
    for (auto _ : state) {
        const TleParse parse = ParseTle(text, "catalogue.tle");
        benchmark::DoNotOptimize(parse.sets.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
