// kiertola-data tables: tracking tables (.LOC) for the F9 browser, one per
// satellite of a working directory's RADAT.SAT, seen from a station of its
// ZAD.DTA, computed with the tracker's own orbit model.
//
//   kiertola-data tables DIR --days N [--step S] [--select NAME ...]
//                            [--from YYYY-MM-DD] [--station K]
//
// A table holds a title line, the header line (" UTC" and the column names),
// and for each day from --from (default: today) a day marker line
// ("---- * 5. 3.2024 UTC+2 ----") followed by the day's passes: a blank
// line, then one line per step of S seconds (default 60) while the satellite
// is up, with the UTC time, the azimuth, the elevation and the range as the
// tracker shows them. Every line is CP437, at most 80 characters, ended by
// CR LF.
//
// The days are those of the station's PC clock, which runs ASETUS.DTA's time
// difference ahead of UTC: the browser opens a table at the marker of the PC's
// date, so a day runs from its local midnight (22:00 UTC the day before at
// UTC+2), in steps from there. A table larger than the browser reads is not
// made: the command names the days that would fit.
//
// Each line is what the tracker shows on its first pass when its clock starts
// at that instant: the satellite prepared and its orbit oriented there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/kinds.h"
#include "orbit/element_set.h"
#include "orbit/sgp4.h"
#include "platform/clock.h"
#include "platform/orbit_model.h"

namespace kiertola {
struct Station;
}

namespace kiertola::data {

inline constexpr int kMostTableDays = 366;
inline constexpr int kLongestTableStep = 3600;  // seconds

struct TablesOptions {
    std::filesystem::path dir = ".";
    int days = 0;
    int stepSeconds = 60;
    std::vector<std::string> select;  // stored names, any case; empty: every satellite
    std::string from;                 // "YYYY-MM-DD" of the PC clock; empty: today
    int station = 1;                  // the slot of ZAD.DTA, 1..6
    // --orbit: the model of the tables; none: the directory's RATAMALL.TXT
    // chooses, as it does for the tracker, and without it the built-in model.
    std::optional<OrbitModel> orbit;
};

struct TablesResult {
    FileSet files;  // "ISS.LOC" -> its bytes
    Faults errors;
    Faults warnings;
    bool ok() const { return errors.empty(); }
};

// The days of a table: `count` days of the PC clock from the date `first`,
// the clock running timeDifference hours ahead of UTC.
struct TableDays {
    LocalDateTime first;
    int timeDifference = 0;
    int count = 0;
};

// One satellite's table, made day by day until its text (CR LF after each
// line) would exceed byteLimit; it then holds the whole days that fit.
struct TableLines {
    std::vector<std::string> lines;
    int days = 0;  // the whole days in lines
    bool complete = true;
    // With SGP4: where it failed (UTC, "2026-12-01 10:00:00") and why; the
    // lines from there on are the built-in model's, as the tracker's would be.
    std::string sgp4Failure;
};
// With sgp4, every line is SGP4's (the satellite's constants hold the model).
TableLines MakeTableLines(const std::string& name, const ElementSet& set, const Station& station,
                          const TableDays& days, int stepSeconds, std::size_t byteLimit,
                          const std::optional<Sgp4Model>& sgp4 = std::nullopt);

// The day number (CurrentDay) that the tracker's start-time set-up gives a
// UTC instant, on the scale of the set's epoch year.
double TrackerDayAt(const ElementSet& set, const LocalDateTime& utc);

// A DOS name for a satellite's table, unique among `taken`: "AO-10.LOC".
std::string TableFileName(const std::string& satelliteName, const std::vector<std::string>& taken);

// The system clock's UTC date and time: the today of a command line without --from.
LocalDateTime UtcNow();

// Reads DIR's ASETUS.DTA, RADAT.SAT and ZAD.DTA (and under SGP4 RADAT.TLE)
// and makes the tables, all or none; nothing is written. nowUtc gives today
// when --from is not given. A satellite SGP4 cannot follow gets the built-in
// model's table and a warning that says why.
TablesResult MakeTables(const TablesOptions& options, const LocalDateTime& nowUtc);

}  // namespace kiertola::data
