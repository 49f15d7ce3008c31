// Cost of kiertola-data passes: the list of 20 satellites over 48 hours
// from Helsinki (the demo's nine and eleven more low orbits made from its
// sets with other nodes and anomalies), every pass found by the tracker's
// own pass search as its loop runs it, with the range end and the modes;
// the list written as text and as CSV; and --plot FILE.png: the first
// pass's sky plot and the two day charts, drawn and written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/pass_pictures.h"
#include "data/passes_command.h"
#include "data/tool.h"
#include "orbit/elements_file.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using namespace kiertola;

constexpr int kSatellites = 20;

struct Station20 {
    fs::path dir = fs::temp_directory_path() / ("kiertola-bench-passes-" + std::to_string(::getpid()));
    Station20() {
        fs::create_directories(dir);
        const data::BuildResult demo =
            data::BuildFromSetupFile(fs::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
        if (!demo.ok() || !data::WriteFileSet(dir, demo.files).ok()) std::abort();
        // The demo's sets, then low orbits from them on other planes.
        std::vector<ElementsRecord> sets;
        TypedFile file = Files(dir).OpenTyped(kElementsFile, kElementsRecordSize);
        std::array<uint8_t, kElementsRecordSize> bytes{};
        for (std::size_t k = 0; file.Read(k, bytes) == ReadStatus::Ok; ++k)
            if (const ElementsRecord r = DecodeElementsRecord(bytes); !IsEmptySlot(r)) sets.push_back(r);
        std::vector<ElementsRecord> low;
        for (const ElementsRecord& r : sets)
            if (r.MeanMotion > 11) low.push_back(r);
        for (int k = 0; sets.size() < kSatellites; ++k) {
            ElementsRecord r = low[static_cast<std::size_t>(k) % low.size()];
            r.Name = "LEO-" + std::to_string(k + 1);
            r.Node = std::fmod(r.Node + 47.0 * (k + 1), 360.0);
            r.MeanAnomalyAtEpoch = std::fmod(r.MeanAnomalyAtEpoch + 131.0 * (k + 1), 360.0);
            sets.push_back(r);
        }
        std::string out;
        sets.resize(kElementsSlots);
        for (const ElementsRecord& r : sets) {
            const EncodedRecord e = EncodeElementsRecord(r);
            out.append((*e).begin(), (*e).end());
        }
        std::ofstream(dir / kElementsFile, std::ios::binary) << out;
    }
    ~Station20() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    data::PassesOptions Options() const {
        data::PassesOptions o;
        o.dir = dir;
        o.hours = 48;
        o.from = LocalDateTime{2026, 11, 25, 14, 0, 0, 0};
        return o;
    }
};

const Station20& Station() {
    static const Station20 station;
    return station;
}

void BM_PassList20Satellites48Hours(benchmark::State& state) {
    const Station20& s = Station();
    std::size_t passes = 0, steps = 0;
    for (auto _ : state) {
        const data::PassList list = data::MakePassList(s.Options(), {});
        if (!list.ok() || list.satellites.size() != kSatellites) state.SkipWithError("the list is not made");
        passes = list.passes.size();
        steps = 0;
        for (const data::ListedPass& p : list.passes) steps += p.track.size();
        benchmark::DoNotOptimize(passes);
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["track steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_PassList20Satellites48Hours)->Unit(benchmark::kMillisecond);

void BM_PassListTextAndCsv(benchmark::State& state) {
    const data::PassList list = data::MakePassList(Station().Options(), {});
    for (auto _ : state) {
        const std::string text = data::PassListText(list), csv = data::PassListCsv(list);
        benchmark::DoNotOptimize(text.size() + csv.size());
    }
}
BENCHMARK(BM_PassListTextAndCsv)->Unit(benchmark::kMicrosecond);

void BM_PlotFileSkyPlotAndTwoDayCharts(benchmark::State& state) {
    data::PassesOptions o = Station().Options();
    o.select = {"AO-7"};
    const data::PassList list = data::MakePassList(o, {});
    const fs::path file = Station().dir / "plot.png";
    for (auto _ : state) {
        const data::PicturesResult r = data::WritePassPictures(list, file.string());
        if (!r.errors.empty()) state.SkipWithError("the picture is not written");
    }
}
BENCHMARK(BM_PlotFileSkyPlotAndTwoDayCharts)->Unit(benchmark::kMillisecond);

}  // namespace
