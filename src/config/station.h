// The ground station, chosen at start-up from the six slots of ZAD.DTA (or
// slot 1 at once when LIIKENNE.DTA carries the start-up command).
#pragma once

#include <string>

#include "config/station_file.h"
#include "core/file_date.h"
#include "orbit/orbit_state.h"
#include "platform/platform.h"

namespace kiertola {

// The station file's values as stored (degrees, metres) and the geometry
// the orbit model takes.
struct Station {
    std::string StationName;  // cut to 13 characters
    double LatitudeDeg = 0;
    double LongitudeDeg = 0;
    double HeightMetres = 0;
    StationGeometry Geometry;
    bool AutoStation = false;  // slot 1 was taken by LIIKENNE.DTA's start-up command
};

Station StationFromRecord(const StationRecord& r);

// Whether a slot's coordinates can be a station; the fault says why not (not
// finite, or outside -90..90 and -180..180 degrees).
Result<void> CheckStation(const StationRecord& r);

// Byte 2 of record 0 of LIIKENNE.DTA; when the file is missing, explains it,
// waits for a key and gives false.
bool ReadAutoStation(Platform& p);

// How the start-up asks for the station: startMode is the first parameter as
// typed (an empty one shows the station summary); directStart ("k", "s" or
// "e") skips the "Jatkan k/e ?" question.
struct StationChoice {
    std::string startMode;
    bool directStart = false;
    bool autoStation = false;  // LIIKENNE.DTA's start-up command: slot 1 at once
};

// Chooses and loads the station and shows the start-up summary.
Station LoadStation(Platform& p, const StationChoice& choice, const FileDateText& elementsDate);

}  // namespace kiertola
