// Cost of the world map: drawing the base map once (with its saved areas),
// bringing it back from the saved image, and the overlay work of the tracking
// loop: the footprint refresh (marker move, footprint erased and drawn anew)
// and what every pass does (direction line, elevation marker, station disc).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "map/base_map.h"
#include "map/overlays.h"
#include "orbit/geometry.h"

namespace {

using namespace kiertola;

constexpr double kRad = 1 / 57.295779;

std::vector<MapRun> DemoRuns() {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "demo" / "land-runs.txt";
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseLandRuns(text.str()).runs;
}

StationGeometry Helsinki() {
    return MakeStationGeometry(60.1699, 24.9384, 0);
}

MapState DemoMap() {
    MapState map;
    SetMapGeometry(map, 24.9384);
    map.runs = ShiftAndSplitRuns(DemoRuns(), map.shift).runs;
    map.landColour = 2;
    map.loaded = map.shown = true;
    return map;
}

// A low orbit's position, moving on by a refresh interval per call.
Vec3 Position(int k, double r) {
    const double lat = 50 * std::sin(0.02 * k) * kRad, lon = (-180 + std::fmod(1.5 * k, 360.0)) * kRad;
    return {r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon), r * std::sin(lat)};
}

void DrawBaseMapAndSaveAreas(benchmark::State& state) {
    MapState map = DemoMap();
    Screen s;
    s.EnterGraphics();
    for (auto _ : state) {
        s.ClearDevice();
        PaintBaseMap(map, s);
        SaveMapAreas(map, s);
        benchmark::DoNotOptimize(s.Framebuffer().data());
    }
    state.counters["runs"] = static_cast<double>(map.runs.size());
}
BENCHMARK(DrawBaseMapAndSaveAreas);

void RestoreWholeMap(benchmark::State& state) {
    MapState map = DemoMap();
    Screen s;
    s.EnterGraphics();
    PaintBaseMap(map, s);
    SaveMapAreas(map, s);
    for (auto _ : state) {
        RestoreMapArea(map, s, MapArea::WholeMap);
        benchmark::DoNotOptimize(s.Framebuffer().data());
    }
}
BENCHMARK(RestoreWholeMap);

// The refresh every 25.92 s: the old footprint erased, the marker moved, a new footprint drawn.
void FootprintRefresh(benchmark::State& state) {
    const double a = static_cast<double>(state.range(0));
    MapState map = DemoMap();
    Screen s;
    s.EnterGraphics();
    PaintBaseMap(map, s);
    OverlayState o;
    int k = 0;
    for (auto _ : state) {
        RefreshFootprint(o, map, s, 100.0 + 0.0003 * k, Position(k, a), a, a, true);
        ++k;
        benchmark::DoNotOptimize(s.Framebuffer().data());
    }
    state.counters["points"] = o.footprintCount;
}
BENCHMARK(FootprintRefresh)->Arg(6800)->Arg(42164)->ArgNames({"a_km"});

// Every pass without antenna control: the direction line ("k": drawn anew only
// when the whole-degree azimuth changes, here on every tenth pass), the
// elevation marker and the station disc.
void PassOverlays(benchmark::State& state) {
    MapState map = DemoMap();
    Screen s;
    s.EnterGraphics();
    PaintBaseMap(map, s);
    OverlayState o;
    const StationGeometry station = Helsinki();
    DrawStationMarker(o, map, s, station);
    int k = 0;
    for (auto _ : state) {
        UpdateDirectionLine(o, map, s, station, "k", static_cast<double>(k / 10 % 360));
        UpdateSatelliteElevationMarker(o, map, s, static_cast<double>(k / 10 % 90));
        RedrawStationDisc(o, s);
        ++k;
        benchmark::DoNotOptimize(s.Framebuffer().data());
    }
}
BENCHMARK(PassOverlays);

}  // namespace
