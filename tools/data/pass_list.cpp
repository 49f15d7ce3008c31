#include "data/pass_list.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/message_rows.h"
#include "orbit/pass_prediction.h"
#include "orbit/propagation.h"

namespace kiertola::data {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr double kMicrosPerDay = 86400.0 * kMicrosPerSecond;

SearchContext SearchContextOf(const ListedSatellite& satellite, const StationGeometry& station) {
    return {satellite.elements, satellite.constants, station, 0, {true, false}, false};
}

// The loop's position at `day`: the orbit oriented where the loop orients
// it, on its first pass of the revolution (or the start's, within it).
SatelliteState LoopPosition(const ListedSatellite& satellite, const StationGeometry& station,
                            OrbitOrientation& orientation, double startDay, double day) {
    const ElementSet& e = satellite.elements;
    const SatelliteConstants& c = satellite.constants;
    const double count = OrbitCountAt(e, c, day);
    if (OrbitNumberChanged(orientation, count)) {
        // The loop's first reading of the clock, a whole second, in the revolution.
        const double revolutionStart =
            e.EpochDay + (std::trunc(count) - c.RevolutionAtEpoch) / c.MeanMotionNow;
        const int64_t micros = UtcMicrosOfDay(e, revolutionStart);
        const double firstReading = TrackerTimeAt(e, FromMicros((micros + kMicrosPerSecond - 1) /
                                                                kMicrosPerSecond * kMicrosPerSecond))
                                        .CurrentDay;
        OrientOrbit(orientation, e, c, count, std::max(startDay, std::min(day, firstReading)));
    }
    return PositionAt(satellite, station, orientation, day);
}

LocalDateTime UtcOfSecond(int64_t second) {
    return FromMicros(second * kMicrosPerSecond);
}

TrackPoint PointOf(double day, const SatelliteState& s) {
    return {day, s.Azimuth * kDegreesPerRadian, s.Elevation, s.AzimuthWhole, s.ElevationWhole, s.OrbitPhase};
}

}  // namespace

ListedSatellite PrepareListedSatellite(const ElementsRecord& record, const StationGeometry& station,
                                       double startDay, std::optional<Sgp4Model> sgp4) {
    ListedSatellite s;
    s.name = record.Name;
    s.elements = ElementSetFromRecord(record);
    // The attitude changes the antennas' squint, not where the satellite is.
    s.constants = PrepareSatellite(s.elements, startDay, station, AttitudeState{});
    s.constants.Sgp4 = std::move(sgp4);
    return s;
}

SatelliteState PositionAt(const ListedSatellite& satellite, const StationGeometry& station,
                          OrbitOrientation& orientation, double day) {
    return SatelliteAt(satellite.elements, satellite.constants, orientation, station, day);
}

TimeBase TrackerTimeAt(const ElementSet& elements, const LocalDateTime& utc) {
    TimeBase time;
    ReadClockAt(time, utc, {0, 0}, elements, 0, true);
    BeginAtStartReading(time);
    return time;
}

int64_t UtcMicrosOfDay(const ElementSet& elements, double day) {
    return ToMicros({elements.EpochYearFull, 1, 1, 0, 0, 0, 0}) +
           static_cast<int64_t>(std::llround((day - 1) * kMicrosPerDay));
}

SatellitePasses FindPasses(const ListedSatellite& satellite, const StationGeometry& station,
                           const TimeBase& start, double endDay, Screen& scratch) {
    SatellitePasses found;
    MessageRows rows;
    rows.Set(1, 2, 3);
    const SearchContext context = SearchContextOf(satellite, station);
    const double startDay = start.CurrentDay;
    OrbitOrientation loopOrientation;
    ResetOrbitNumber(loopOrientation);
    TimeBase time = start;

    // The satellite set-up: a search requested, started at once also when
    // the satellite is up. Then the loop, a clock reading a second.
    PassPrediction pp;
    ResetSearchForSatelliteChange(pp);
    int64_t second = UtcMicrosOfDay(satellite.elements, startDay) / kMicrosPerSecond;
    for (;;) {
        const SatelliteState now =
            LoopPosition(satellite, station, loopOrientation, startDay, time.CurrentDay);
        const Housekeeping h = PassHousekeeping(pp, false, now.ElevationWhole);
        if (!SearchStarts(pp, h.elevationWhole)) {
            // Only at a start where the whole elevation reads 0: the search
            // waits for the satellite to rise above it or to set.
            if (FirstPassAfterSearch(pp)) MarkSearchIdle(pp);
            BeginPassLines(pp, scratch, rows, h.elevationWhole);
            time = TrackerTimeAt(satellite.elements, UtcOfSecond(++second));
            continue;
        }
        StartSearch(pp, time, loopOrientation, scratch, rows);

        FoundPass pass;
        std::size_t peak = 0;
        for (;;) {
            const double day = pp.SearchTime.CurrentDay;
            const bool wasLosPhase = pp.AosFound;
            const SearchStep step = PassSearchStep(pp, context, scratch, rows);
            if (pp.AosMarker > kNoAosMarker)
                pass.track.push_back(PointOf(day, pp.SearchSatellite));
            else
                pass.track.clear();  // none yet, or a grazing rise that did not reach the horizon
            if (!wasLosPhase && pp.AosFound) peak = pass.track.size() >= 2 ? pass.track.size() - 2 : 0;
            if (step.endTrack || step.outcome != StepOutcome::Step) break;
        }
        const PassSlot& slot = pp.Slots[0];
        if (slot.AosClock == kClockCutShort) {
            found.risesAgain = false;
            break;
        }
        if (slot.AosDay >= endDay || pass.track.empty()) break;
        pass.aosDay = slot.AosDay;
        pass.losDay = slot.LosDay;
        pass.peakElevation = pp.SearchPeak;
        pass.minutesText = slot.QsoMinutesText;
        pass.setBeyondLimit = slot.LosBeyondLimit;
        pass.upAtStart = slot.AosDay == pp.SearchStart;
        pass.aosAzimuth = pass.track.front().azimuthWhole;
        const TrackPoint& top = pass.track[std::min(peak, pass.track.size() - 1)];
        pass.peakDay = top.day;
        pass.peakAzimuth = top.azimuthWhole;
        pass.peakPhase = top.orbitPhase;
        pass.losAzimuth = pass.track.back().azimuthWhole;
        const bool last = pass.setBeyondLimit;
        found.passes.push_back(std::move(pass));
        if (last) break;

        // The loop's passes after it: the search's end, the rise, which
        // requests the next search, and the set; the search starts on the
        // first reading of the clock that finds the satellite below the horizon.
        if (FirstPassAfterSearch(pp)) MarkSearchIdle(pp);
        BeginPassLines(pp, scratch, rows, 0);
        second = std::max(second, (UtcMicrosOfDay(satellite.elements, slot.LosDay) + kMicrosPerSecond - 1) /
                                      kMicrosPerSecond);
        for (;; ++second) {
            time = TrackerTimeAt(satellite.elements, UtcOfSecond(second));
            if (LoopPosition(satellite, station, loopOrientation, startDay, time.CurrentDay).ElevationWhole <
                0)
                break;
        }
    }
    return found;
}

}  // namespace kiertola::data
