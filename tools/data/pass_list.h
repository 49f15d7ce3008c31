// The passes of one satellite over a stretch of time, found by the tracker's
// own pass search as its tracking loop runs it: a loop started at the
// window's first instant (the satellite set-up there, so a satellite that is
// up is searched from that instant, as the forced start does), a search
// requested at each rise and started on the loop's first pass below the
// horizon after the set, each step's position from the same orbit model.
// A pass in the list is so the pass that the tracker, started at that
// instant, shows on row 1 and counts down.
//
// The loop reads the PC clock in whole seconds, and orients the orbit on its
// first pass of each revolution: the list takes the same instants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orbit/element_set.h"
#include "orbit/orbit_state.h"
#include "orbit/time_base.h"
#include "platform/clock.h"
#include "platform/screen.h"

namespace kiertola::data {

// A satellite made ready as the tracker's satellite set-up makes it: its
// elements and the orbit model's constants prepared at the start instant,
// with the SGP4 model that follows it when one does (as with the tracker's
// --orbit sgp4), else the built-in model.
struct ListedSatellite {
    std::string name;  // CP437, as stored
    ElementSet elements;
    SatelliteConstants constants;
};
ListedSatellite PrepareListedSatellite(const ElementsRecord& record, const StationGeometry& station,
                                       double startDay, std::optional<Sgp4Model> sgp4);

// The satellite and its look angles at an instant, orienting the orbit on
// the given orientation when its revolution changed.
SatelliteState PositionAt(const ListedSatellite& satellite, const StationGeometry& station,
                          OrbitOrientation& orientation, double day);

// The time base as the tracker's start-time set-up leaves it when its clock
// reads this UTC instant (the PC clock UTC plus the time difference: the same
// day numbers).
TimeBase TrackerTimeAt(const ElementSet& elements, const LocalDateTime& utc);

// Day numbers of a set's scale and UTC instants (microseconds since 1970).
int64_t UtcMicrosOfDay(const ElementSet& elements, double day);

// One step of a search while the satellite was up, or about to be.
struct TrackPoint {
    double day = 0;
    double azimuth = 0;  // degrees
    double elevation = 0;
    double azimuthWhole = 0, elevationWhole = 0;  // as the tracker shows them
    double orbitPhase = 0;                        // 0..256
};

struct FoundPass {
    double aosDay = 0, peakDay = 0, losDay = 0;
    double aosAzimuth = 0, peakAzimuth = 0, losAzimuth = 0;  // whole degrees
    double peakElevation = 0;                                // degrees
    double peakPhase = 0;                                    // orbit phase at the highest point, 0..256
    std::string minutesText;                                 // the length as the countdown line shows it
    bool upAtStart = false;       // up at the start instant: its AOS is that instant
    bool setBeyondLimit = false;  // no set within the search limit: losDay is the limit
    // The search's steps from the rise to the set (or to the limit): the
    // track the tracker draws on its map.
    std::vector<TrackPoint> track;
};

struct SatellitePasses {
    std::vector<FoundPass> passes;  // in time order
    bool risesAgain = true;         // false: a search found no rise within its limit
};

// Every pass whose AOS lies before endDay, from the tracker's start at
// `start`. The search writes its texts on `scratch`, as on the tracker's
// screen.
SatellitePasses FindPasses(const ListedSatellite& satellite, const StationGeometry& station,
                           const TimeBase& start, double endDay, Screen& scratch);

}  // namespace kiertola::data
