// The ground station, chosen at start-up from the six slots of ZAD.DTA (or
// slot 1 at once when LIIKENNE.DTA carries the start-up command).
#pragma once

#include <string>

#include "config/station_file.h"
#include "orbit/elements_file.h"
#include "platform/platform.h"

namespace kiertola {

struct Station {
    std::string StationName;  // cut to 13 characters
    double LatitudeDeg = 0;
    double LatitudeRad = 0;
    double LongitudeDeg = 0;
    double LongitudeRad = 0;
    double HeightKm = 0;
    double SinLon = 0, CosLon = 1, SinLat = 0, CosLat = 1;
};

Station StationFromRecord(const StationRecord& r);

// Byte 2 of record 0 of LIIKENNE.DTA; when the file is missing, explains it,
// waits for a key and gives false.
bool ReadAutoStation(Platform& p);

struct FileDateText {
    int day = 0, month = 0, year = 0;
};

// Chooses and loads the station, shows the start-up summary and, unless started
// with "k", "s" or "e", asks "Jatkan k/e ?". startMode is the first parameter as typed.
Station LoadStation(Platform& p, const std::string& startMode, bool autoStation,
                    const FileDateText& elementsDate);

}  // namespace kiertola
