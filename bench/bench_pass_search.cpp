// Cost of one complete next-pass search as the tracking loop runs it, from
// the pass after the satellite set until the next set is found: every step's
// position, look angles and display clock, with and without the track point
// on the map. For the ISS (a low orbit) from its LOS to the next pass and
// across the hours without a pass, and for the elliptical AO-10, from
// Helsinki, by the built-in model and by SGP4; the counters give the steps
// of the search.
#include <benchmark/benchmark.h>

#include <string>

#include "map/overlays.h"
#include "orbit/element_set.h"
#include "orbit/geometry.h"
#include "orbit/pass_prediction.h"
#include "orbit/propagation.h"
#include "orbit/tle.h"
#include "orbit/tle_file.h"

namespace {

using namespace kiertola;

constexpr char kSets[] =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  9998\n"
    "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.49581740596707\n"
    "PHASE 3B (AO-10)\n"
    "1 14129U 83058B   26328.07876512 -.00000030  00000+0  00000+0 0  9990\n"
    "2 14129  26.0103 193.6298 5964937 159.2832 241.9464  2.05871000298789\n";

struct SearchBench {
    ElementSet elements;
    StationGeometry station = MakeStationGeometry(60.1699, 24.9384, 0.030);
    SatelliteConstants constants;
    TimeBase time;
    OrbitOrientation orientation;
    Screen screen;
    MapState map;
    OverlayState overlay;
    MessageRows rows;

    bool track = true;

    // sgp4: the satellite followed by SGP4 on its set's lines, as --orbit sgp4 has it.
    SearchBench(std::size_t which, bool withTrack, bool sgp4 = false) : track(withTrack) {
        const TwoLineElements set = ParseTle(kSets, "bench").sets.at(which);
        const ElementsRecord record = ToElementsRecord(set);
        elements = ElementSetFromRecord(record);
        AttitudeState attitude;
        attitude.AttitudeMode = elements.Eccentricity > 0.2;
        constants = PrepareSatellite(elements, elements.EpochDay, station, attitude);
        if (sgp4) {
            std::vector<TleFileEntry> lines = EmptyTleEntries();
            lines[0] = TleEntryOf(record.Name, set.Line1, set.Line2);
            constants.Sgp4 = Sgp4ForSlot(record, lines, 0).model;
        }
        rows.Set(1, 2, 3);
        screen.EnterGraphics();
        SetMapGeometry(map, 24.9384);
        // The first pass after the epoch, then the loop's first pass below
        // the horizon after its set: where the next search starts.
        PassPrediction pp;
        Run(pp, elements.EpochDay);
        double day = pp.Slots[0].LosDay;
        ResetOrbitNumber(orientation);
        while (SatelliteAt(elements, constants, orientation, station, day).ElevationWhole >= 0)
            day += 1.0 / 8640;
        time.CurrentDay = day;
        time.ClockDayBase = static_cast<int>(day);
        UpdateDisplayClock(time);
    }

    void Run(PassPrediction& pp, double from) {
        TimeBase start = time;
        start.CurrentDay = from;
        pp.SearchRequested = true;
        StartSearch(pp, start, orientation, screen, rows);
        BeginTrack(overlay, map, screen);
        const SearchContext c{elements, constants, station, 0, {true, false}, false};
        for (;;) {
            const SearchStep step = PassSearchStep(pp, c, screen, rows);
            if (step.trackPoint && track)
                AddTrackPoint(overlay, map, screen, pp.SearchSatellite.SatEarthFixed,
                              pp.SearchSatellite.RadiusFactor * elements.SemiMajorAxis, true);
            if (step.endTrack || step.outcome != StepOutcome::Step) break;
        }
        EndTrack(overlay);
    }
};

// range(0): 0 the ISS after a pass, 1 the ISS hours before its next pass, 2 AO-10;
// range(1): 1 with the track on the map. sgp4: the satellite followed by SGP4.
void NextPassSearch(benchmark::State& state, bool sgp4) {
    const auto which = static_cast<std::size_t>(state.range(0));
    SearchBench b(which == 2 ? 1 : 0, state.range(1) != 0, sgp4);
    if (which == 1) b.time.CurrentDay = b.elements.EpochDay;  // eight hours before its first pass at Helsinki
    PassPrediction pp;
    for (auto _ : state) {
        b.Run(pp, b.time.CurrentDay);
        benchmark::DoNotOptimize(pp.Slots[0].LosDay);
    }
    state.counters["steps"] = pp.Steps;
    state.counters["hours ahead"] = (pp.Slots[0].AosDay - b.time.CurrentDay) * 24;
    const char* const names[] = {"ISS from its LOS", "ISS across the gap", "AO-10 from its LOS"};
    state.SetLabel(std::string(names[which]) + (b.track ? ", track" : "") + (sgp4 ? ", SGP4" : ""));
}
void BM_NextPassSearch(benchmark::State& state) {
    NextPassSearch(state, false);
}
void BM_NextPassSearchSgp4(benchmark::State& state) {
    NextPassSearch(state, true);
}
BENCHMARK(BM_NextPassSearch)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextPassSearchSgp4)->ArgsProduct({{0, 1, 2}, {1}})->Unit(benchmark::kMicrosecond);

}  // namespace
