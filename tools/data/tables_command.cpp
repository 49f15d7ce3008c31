/*
 * Turns the records of a working directory into text tables of satellite passes, held in memory as
 * file names and bytes. MakeTables checks the options, reads the directory, chooses the orbit
 * model and then runs MakeTableLines and TableFileName for one satellite after another. Times are
 * counted in whole microseconds and become dates only where a line or the orbit model needs one.
 * Faults and warnings gather in the result, and a single fault empties its file set.
 */
#include "data/tables_command.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "config/configuration_record.h"
#include "config/station.h"
#include "core/number_format.h"
#include "data/station_directory.h"
#include "data/tool.h"
#include "orbit/elements_file.h"
#include "orbit/orbit_model_file.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "orbit/tle_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tables/table_browser.h"

namespace kiertola::data {

namespace {

constexpr int kSecondsPerDay = 86400;
// 64 bits wide because a day is 86,400,000,000 microseconds, more than a 32-bit int holds.
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerHour = 3600 * kMicrosPerSecond;
constexpr std::size_t kDosBaseLength = 8;
constexpr char kTableExtension[] = ".LOC";

// The blank that pads a one-digit number becomes a zero: 7 gives " 7" and then "07".
std::string TwoDigits(int value) {
    std::string s = FormatWhole(value, 2);
    std::replace(s.begin(), s.end(), ' ', '0');
    return s;
}

std::string TimeText(const LocalDateTime& t) {
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

// The browser opens a table at the line whose "*" is followed by the PC's
// date, the day and the month each right-aligned in two places; the zone
// says which midnight begins the day whose UTC times follow.
std::string DayMarkerLine(const LocalDateTime& date, int timeDifference) {
    // The sign is written apart from the absolute value, so a difference of 0 reads "UTC+0". With
    // a four-digit year and a two-digit difference the line has 72 characters, within the 80 of a
    // table line.
    const std::string dashes(26, '-');
    return dashes + " *" + FormatWhole(date.day, 2) + "." + FormatWhole(date.month, 2) + "." +
           std::to_string(date.year) + " UTC" + (timeDifference < 0 ? "-" : "+") +
           std::to_string(std::abs(timeDifference)) + " " + dashes;
}

// The titles end where the numbers of PassLine end: "Az" at column 15, "El" at 21 and "km" at 35.
// A change of width in one must be made in the other. In CP437 the "ä" is one byte, so bytes and
// columns agree.
std::string HeaderLine() {
    return cp437(" UTC         Az    El   Etäisyys km").str();
}

std::string PassLine(const LocalDateTime& utc, const SatelliteState& s) {
    return " " + TimeText(utc) + "   " + FormatWhole(s.AzimuthWhole, 3) + "   " +
           FormatWhole(s.ElevationWhole, 3) + "   " + FormatWhole(s.Range + 0.5, 11);
}

std::string TitleLine(const std::string& name, const Station& station, int stepSeconds) {
    return " " + name.substr(0, kCatalogueNameLength) + cp437(" asemalta ").str() + station.StationName +
           " (" + FormatFixed(station.LatitudeDeg, 1, 2) + ", " + FormatFixed(station.LongitudeDeg, 1, 2) +
           cp437("), askel ").str() + std::to_string(stepSeconds) + " s";
}

// The running total in MakeTableLines has to be the size of the text in the file, so even an empty
// line costs 2 bytes.
std::size_t TextBytes(const std::string& line) {
    return line.size() + 2;  // CR LF
}

// Why a table is not made, and what would make one.
std::string TooLargeFault(const std::string& name, const TablesOptions& o, int daysThatFit) {
    const std::string start =
        name + ": " + (o.days == 1 ? std::string("a day") : std::to_string(o.days) + " days") +
        " at a line every " + std::to_string(o.stepSeconds) + " s make" + (o.days == 1 ? "s" : "") +
        " a table above " + std::to_string(kTableFileLimit >> 20) + " MiB, the most the F9 browser reads; ";
    // When not even one day fits, the advice on --days is left out, since 0 is not a value the
    // option takes.
    const std::string fit = std::to_string(daysThatFit);
    return start +
           (daysThatFit > 0
                ? fit + (daysThatFit == 1 ? " day fits" : " days fit") + " (--days " + fit + "), or "
                : "") +
           "give a longer --step or leave " + name + " out with --select";
}

}  // namespace

// std::tm counts years from 1900 and months from 0, hence the two additions.
LocalDateTime UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, 0};
}

double TrackerDayAt(const ElementSet& set, const LocalDateTime& utc) {
    TimeBase time;
    ReadClockAt(time, utc, {0, 0}, set, 0, true);
    return time.StartDay;
}

// Each day is added in full and cut off again if it takes the text past byteLimit. The byte total
// therefore has to grow with each line pushed, blank lines and day markers included.
TableLines MakeTableLines(const std::string& name, const ElementSet& set, const Station& station,
                          const TableDays& days, int stepSeconds, std::size_t byteLimit,
                          const std::optional<Sgp4Model>& sgp4) {
    TableLines table;
    // A copy of its own, because the model is dropped for the rest of the table once SGP4 fails.
    std::optional<Sgp4Model> model = sgp4;
    table.lines = {TitleLine(name, station, stepSeconds), HeaderLine()};
    std::size_t bytes = TextBytes(table.lines[0]) + TextBytes(table.lines[1]);
    // Only the date of days.first counts. For a table that starts today it also carries the time
    // of day, which would otherwise shift each day.
    const int64_t first = ToMicros({days.first.year, days.first.month, days.first.day, 0, 0, 0, 0});
    for (int d = 0; d < days.count; ++d) {
        const int64_t localMidnight = first + int64_t{d} * kSecondsPerDay * kMicrosPerSecond;
        // At a difference of -3 the local day begins at 03:00 UTC of the same date.
        const int64_t dayStart = localMidnight - days.timeDifference * kMicrosPerHour;  // UTC
        const std::size_t dayFirstLine = table.lines.size();
        table.lines.push_back(DayMarkerLine(FromMicros(localMidnight), days.timeDifference));
        bytes += TextBytes(table.lines.back());
        // Starts anew each day, so a pass that runs over midnight continues below the new day
        // marker after a blank line of its own.
        bool up = false;
        // The steps count from each local midnight, also when they do not divide the day: at 7 s
        // the last one is at second 86394 and the next day starts at 0 again.
        for (int second = 0; second < kSecondsPerDay; second += stepSeconds) {
            // Leaves only the loop over the steps. The test after the loop drops the day, and also
            // catches a last line that went over the limit.
            if (bytes > byteLimit) break;
            const LocalDateTime utc = FromMicros(dayStart + int64_t{second} * kMicrosPerSecond);
            const double day = TrackerDayAt(set, utc);
            // The tracker does not start before the epoch of the elements.
            if (day < set.EpochDay) continue;
            SatelliteConstants constants = PrepareSatellite(set, day, station.Geometry, AttitudeState{});
            constants.Sgp4 = model;
            OrbitOrientation orientation;
            const SatelliteState s = SatelliteAt(set, constants, orientation, station.Geometry, day);
            // The test of model keeps the first failure as the one reported. After the reset the
            // later steps, on this day and the following ones, run without SGP4.
            if (s.Sgp4Fault != Sgp4Error::None && model) {
                model.reset();
                table.sgp4Failure = FormatDateTime(utc) + " UTC, " + std::string(Sgp4ErrorText(s.Sgp4Fault));
            }
            const bool nowUp = s.ElevationWhole >= 0;
            if (nowUp && !up) {
                table.lines.emplace_back();
                bytes += TextBytes(table.lines.back());
            }
            if (nowUp) {
                table.lines.push_back(PassLine(utc, s));
                bytes += TextBytes(table.lines.back());
            }
            up = nowUp;
        }
        // A text of exactly byteLimit bytes still fits. The cut removes the day's marker too, and
        // table.days keeps the count of the days before it, 0 if the first was too large.
        if (bytes > byteLimit) {
            // Only whole days: the lines stop before the day that did not fit.
            table.lines.resize(dayFirstLine);
            table.complete = false;
            return table;
        }
        table.days = d + 1;
    }
    return table;
}

// Keeps the letters, digits, "-" and "_" of the name, in capitals, and cuts them to eight. "OSCAR
// 100 X" gives "OSCAR100.LOC", or "OSCAR1~1.LOC" when that is taken.
std::string TableFileName(const std::string& satelliteName, const std::vector<std::string>& taken) {
    std::string base;
    for (char c : satelliteName) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_') base.push_back(u);
    }
    if (base.empty()) base = "SAT";
    base.resize(std::min(base.size(), kDosBaseLength));
    auto isTaken = [&](const std::string& file) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const std::string& t) { return SameNoCase(t, file); });
    };
    std::string candidate = base;
    for (int k = 1; isTaken(candidate + kTableExtension); ++k) {
        const std::string suffix = "~" + std::to_string(k);
        // The base gives way to the suffix so that both stay within eight characters: "~1" leaves
        // six of them, "~10" five.
        candidate = base.substr(0, kDosBaseLength - suffix.size()) + suffix;
    }
    return candidate + kTableExtension;
}

TablesResult MakeTables(const TablesOptions& o, const LocalDateTime& nowUtc) {
    TablesResult result;
    if (o.days < 1 || o.days > kMostTableDays)
        result.errors.push_back(
            Fault("--days " + std::to_string(o.days) + ": give 1.." + std::to_string(kMostTableDays)));
    if (o.stepSeconds < 1 || o.stepSeconds > kLongestTableStep)
        result.errors.push_back(Fault("--step " + std::to_string(o.stepSeconds) + ": give 1.." +
                                      std::to_string(kLongestTableStep) + " seconds"));
    if (o.station < 1 || o.station > kStationSlots)
        result.errors.push_back(
            Fault("--station " + std::to_string(o.station) + ": give 1.." + std::to_string(kStationSlots)));
    std::optional<LocalDateTime> from;
    // The assignment inside the condition is meant: from stays empty both without --from and for a
    // bad date, but only the bad date is a fault.
    if (!o.from.empty() && !(from = ParseDateTime(o.from + " 00:00:00")))
        result.errors.push_back(Fault("--from " + o.from + ": not a date YYYY-MM-DD"));
    // The option faults are reported together, before any file is read. ReadStationDirectory
    // relies on this return: it needs a slot of at least 1 and a fault list that is still empty.
    if (!result.ok()) return result;

    // The browser looks for the PC's date, whose clock runs the configured
    // hours ahead of UTC.
    const std::optional<StationDirectory> directory = ReadStationDirectory(
        o.dir, o.station, o.select, "its time difference gives the days of the tables", result.errors);
    if (!directory) return result;
    const int timeDifference = directory->timeDifference;
    // Today is the date of the PC clock, not of UTC: at 23:30 UTC and a difference of 2 hours it
    // is already the next day.
    const TableDays days{from.value_or(FromMicros(ToMicros(nowUtc) + timeDifference * kMicrosPerHour)),
                         timeDifference, o.days};
    const Station& station = directory->station;
    const std::vector<ElementsRecord>& chosen = directory->satellites;
    // The model: --orbit, else the station's own choice, as the tracker takes it.
    const Files files(o.dir);
    // With --orbit the station's own choice is not even read, so a fault in that file gives no
    // warning then.
    const OrbitModelChoice model =
        ChooseOrbitModel(o.orbit, o.orbit ? std::nullopt : files.ReadTextLines(kOrbitModelFile));
    const OrbitModel orbit = model.model;
    if (model.stationFileFault)
        result.warnings.push_back(
            Fault(FormatFault(*model.stationFileFault) + ": the tables are the built-in model's"));
    // Read once for the whole run. It stays empty when the file cannot be read, and Sgp4ForSlot is
    // given that as it is.
    std::optional<std::vector<TleFileEntry>> tleLines;
    if (orbit == OrbitModel::Sgp4)
        if (const auto lines = files.ReadTextLines(kTleFile)) tleLines = TleFileEntries(*lines);

    std::vector<std::string> taken;
    for (const ElementsRecord& record : chosen) {
        const ElementSet set = ElementSetFromRecord(record);
        // Unusable elements cost only this satellite its table, while a table that is too large is
        // a fault and costs the whole run.
        if (!OrbitUsable(set)) {
            result.warnings.push_back(
                Fault(Cp437ToUtf8(record.Name) + ": its elements cannot be used; no table"));
            continue;
        }
        std::optional<Sgp4Model> sgp4;
        if (orbit == OrbitModel::Sgp4) {
            // The address gives the position in chosen, which directory->slots shares. This holds
            // only while record is a reference into that vector; a loop over copies would break
            // it.
            const auto at = static_cast<std::size_t>(&record - chosen.data());
            Sgp4Choice choice = Sgp4ForSlot(record, tleLines, directory->slots[at]);
            if (choice.model)
                sgp4 = std::move(choice.model);
            else
                result.warnings.push_back(Fault(Cp437ToUtf8(record.Name) + ": " +
                                                Sgp4UnavailableText(choice.why, choice.error) +
                                                ": its table is the built-in model's"));
        }
        const TableLines table =
            MakeTableLines(record.Name, set, station, days, o.stepSeconds, kTableFileLimit, sgp4);
        if (!table.sgp4Failure.empty())
            result.warnings.push_back(Fault(Cp437ToUtf8(record.Name) + ": SGP4 fails at " +
                                            table.sgp4Failure +
                                            ": its table is the built-in model's from there"));
        // The loop goes on, so one run names each satellite whose table is too large.
        if (!table.complete) {
            result.errors.push_back(Fault(TooLargeFault(Cp437ToUtf8(record.Name), o, table.days)));
            continue;
        }
        const std::string file = TableFileName(record.Name, taken);
        // Without this, two satellites whose names shorten to the same eight characters would
        // share a file name, and the second table would replace the first.
        taken.push_back(file);
        result.files[file] = JoinTextLines(table.lines);
    }
    if (!result.ok()) result.files.clear();
    return result;
}

}  // namespace kiertola::data
