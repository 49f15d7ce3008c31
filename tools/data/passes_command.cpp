/*
 * Builds the list of satellite passes over one station in a window of hours, and formats it as a
 * text table or as CSV. MakePassList checks the options, reads the station, satellites, pair,
 * calibration and orbit model, then searches satellite by satellite and turns the day numbers
 * found into UTC microseconds. The passes are gathered, sorted by AOS, filtered by height and then
 * linked by index, so their order must not change after that. Faults that stop the work return the
 * list early with its errors; lesser ones become warnings or notes. PassListText and PassListCsv
 * just read the finished list.
 */
#include "data/passes_command.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "antenna/calibration_file.h"
#include "core/number_format.h"
#include "data/station_directory.h"
#include "orbit/orbit_model_file.h"
#include "orbit/pass_prediction.h"
#include "orbit/propagation.h"
#include "orbit/tle_file.h"
#include "orbit/transponder_schedule.h"
#include "platform/cp437.h"

namespace kiertola::data {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerHour = 3600 * kMicrosPerSecond;
// A floating-point value, unlike the two above, so that DaysOf keeps the fraction of a day.
constexpr double kMicrosPerDay = 86400.0 * kMicrosPerSecond;
// Between two steps of a track the azimuth is taken to move the short way
// only while it moves less than this; a faster swing (near the zenith) is
// looked at more closely.
constexpr double kLargestAzimuthStep = 20;
// Sixteen halvings cut a step into pieces of 1/65536 of its length. The bound ends the recursion
// where the azimuth still jumps by more than the limit however finely it is divided.
constexpr int kDeepestRefinement = 16;

// Rounds to the nearest second, halves away from zero. Negative instants are mirrored first
// because integer division cuts towards zero: 1500000 gives 2000000 and -1500000 gives -2000000.
int64_t RoundedToSecond(int64_t micros) {
    const int64_t half = kMicrosPerSecond / 2;
    return (micros >= 0 ? (micros + half) / kMicrosPerSecond : -((-micros + half) / kMicrosPerSecond)) *
           kMicrosPerSecond;
}

double DaysOf(int64_t micros) {
    return static_cast<double>(micros) / kMicrosPerDay;
}

// The inverse of DaysOf. A day number near 20000 is held to well under half a microsecond, so
// rounding brings back the same instant; FollowedText and FollowedWhole need that when they
// compare a part's ends with AOS and LOS.
int64_t MicrosOf(double days) {
    return static_cast<int64_t>(std::llround(days * kMicrosPerDay));
}

std::string TwoDigits(int value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

// Rounds to the second before the seconds are left off, so 16:12:59.6 shows as 16:13 in the short
// form, while 16:12:59.4 shows as 16:12.
std::string ClockText(int64_t micros, bool seconds = true) {
    const LocalDateTime t = FromMicros(RoundedToSecond(micros));
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + (seconds ? ":" + TwoDigits(t.second) : "");
}

std::string DateText(int64_t micros) {
    return UtcText(micros).substr(0, 10);
}

std::string Degrees(double value, int decimals = 0) {
    return (decimals ? FormatFixed(value, 1, decimals) : FormatWhole(value, 1)) + "°";
}

// The width a UTF-8 text takes in a terminal: its characters.
std::size_t Shown(const std::string& utf8) {
    // Counts the bytes that begin a character, skipping UTF-8 continuation bytes (binary
    // 10xxxxxx). "45°" is four bytes but counts 3, which keeps the columns with degree signs
    // aligned.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Pads but does not cut: a longer text keeps its length and pushes the rest of the line to the
// right.
std::string Left(const std::string& text, std::size_t width) {
    const std::size_t n = Shown(text);
    return n < width ? text + std::string(width - n, ' ') : text;
}

std::string Right(const std::string& text, std::size_t width) {
    const std::size_t n = Shown(text);
    return n < width ? std::string(width - n, ' ') + text : text;
}

// Strips spaces at both ends; a text of nothing but spaces, or an empty one, gives an empty text.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The smaller turn from one azimuth to another, degrees.
double AzimuthTurn(double from, double to) {
    // Works across north: from 350 to 10, as from 10 to 350, the result is 20, because of a turn
    // and its complement to 360 the smaller is taken.
    const double d = std::fabs(NormalDegrees(to - from));
    return std::min(d, 360 - d);
}

// Whether the antenna control, commanding the rotator along the track from
// a to b, turns it through the end of its range: a jump of the converter
// value between two commands by more than half the range. A swing too fast
// to tell its way is followed through the instants between.
bool LongWayBetween(const CalibrationTables& k, const ListedSatellite& satellite,
                    const StationGeometry& station, const TrackPoint& a, const TrackPoint& b, int depth) {
    // A turn above the limit leaves the direction of movement in doubt, so the step is split at
    // its middle instant. From 10 to 190 degrees, say, the satellite may have gone through east or
    // west, and the middle position tells which.
    if (AzimuthTurn(a.azimuthWhole, b.azimuthWhole) > kLargestAzimuthStep && depth < kDeepestRefinement) {
        OrbitOrientation o;
        // A fresh orientation belongs to this one instant, so the middle position does not depend
        // on where the search had got to.
        ResetOrbitNumber(o);
        const double day = (a.day + b.day) / 2;
        const SatelliteState s = PositionAt(satellite, station, o, day);
        // The exact azimuth is left at 0: the recursion reads just the day and the whole azimuth
        // of a point.
        const TrackPoint middle{day, 0, s.Elevation, s.AzimuthWhole, s.ElevationWhole, s.OrbitPhase};
        // The second half is computed only when the first has shown no crossing.
        return LongWayBetween(k, satellite, station, a, middle, depth + 1) ||
               LongWayBetween(k, satellite, station, middle, b, depth + 1);
    }
    // Reached when the two azimuths are close, or at the deepest split: they are then judged as
    // two successive commands to the rotator.
    return LongWayRound(k, AzimuthToConverter(k, a.azimuthWhole), AzimuthToConverter(k, b.azimuthWhole));
}

// The rotator is steered from where the elevation first reaches the
// calibration's control elevation until the satellite sets.
bool CrossesRangeEnd(const CalibrationTables& k, const ListedSatellite& satellite,
                     const StationGeometry& station, const FoundPass& pass) {
    const double from = k.Elevation.ElControlFrom;
    // Compares the elevation as the tracker shows it, not the exact one. When no step reaches the
    // control elevation, the loop below does not run and the result is false.
    const auto first = std::find_if(pass.track.begin(), pass.track.end(),
                                    [&](const TrackPoint& p) { return p.elevationWhole >= from; });
    // The first test must stay ahead of the second, as std::next may not be applied to the end
    // iterator.
    for (auto p = first; p != pass.track.end() && std::next(p) != pass.track.end(); ++p) {
        // The step that ends below the horizon is not followed. Steps that sink below the control
        // elevation but stay at 0 or above still are.
        if (std::next(p)->elevationWhole < 0) break;
        if (LongWayBetween(k, satellite, station, *p, *std::next(p), 0)) return true;
    }
    return false;
}

// The mode the schedule shows at the pass's highest point: the phase
// entry's name, or the running period's mark.
std::string ModeAtPeak(const ModeSchedule& schedule, const ListedSatellite& satellite,
                       const ListedPass& pass) {
    if (schedule.ScheduleKind == ScheduleType::Phase) {
        // A negative entry means that no phase entry holds at the peak, and the mode stays empty.
        // The period below works the same way.
        const int entry = CurrentPhaseEntry(schedule, pass.peakPhase);
        return entry < 0 ? std::string() : schedule.PhaseName[static_cast<std::size_t>(entry)];
    }
    if (schedule.ScheduleKind == ScheduleType::Time) {
        // The time base is needed here for its year offset alone; the instant itself goes in as
        // the peak's day number. It is set up at a whole second, as the tracker's clock reads.
        const TimeBase t = TrackerTimeAt(satellite.elements, FromMicros(RoundedToSecond(pass.peakUtc)));
        const int period = RunningPeriod(schedule, pass.peakDay, t.EpochYearOffset);
        return period < 0 ? std::string() : schedule.PeriodMark[static_cast<std::size_t>(period)];
    }
    return {};
}

// A pass that does not set within the search limit (a geostationary
// satellite's) overlaps everything: it is marked as such, not as an overlap.
void MarkOverlaps(std::vector<ListedPass>& passes) {
    // Needs the passes sorted by AOS: the inner loop can then stop at the first pass that begins
    // at or after this one's LOS. With A 10:00-10:12, B 10:08-10:20 and C 10:15-10:25, A pairs
    // with B and stops at C, and B pairs with C. Passes that merely touch do not overlap.
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (passes[i].setBeyondLimit) continue;
        for (std::size_t j = i + 1; j < passes.size() && passes[j].aosUtc < passes[i].losUtc; ++j) {
            if (passes[j].setBeyondLimit || passes[j].satellite == passes[i].satellite) continue;
            // Noted on both sides, as positions in this vector; sorting or filtering it afterwards
            // would make them point at other passes.
            passes[i].overlaps.push_back(j);
            passes[j].overlaps.push_back(i);
        }
    }
    for (ListedPass& p : passes) std::sort(p.overlaps.begin(), p.overlaps.end());
}

// Which parts of the pair's passes the alternation follows, from every pass
// of the two satellites (the height limit of the list does not hold for the
// tracker).
void MarkFollowed(PassList& list, const std::vector<ListedPass>& all, std::size_t first, std::size_t second) {
    // Spans of the pair's first satellite go to index 0 and of its second to index 1. The order of
    // the second's spans matters, as the parts come back in that same order.
    std::vector<DaySpan> spans[2];
    for (const ListedPass& p : all)
        if (p.satellite == first || p.satellite == second)
            spans[p.satellite == first ? 0 : 1].push_back({DaysOf(p.aosUtc), DaysOf(p.losUtc)});
    const std::vector<std::vector<DaySpan>> parts = FollowedSlot2Parts(spans[0], spans[1]);
    for (ListedPass& p : list.passes) {
        if (p.satellite != first && p.satellite != second) continue;
        p.pairSlot = p.satellite == first ? 0 : 1;
        // The first satellite has precedence, so its passes count as followed from AOS to LOS.
        if (p.pairSlot == 0) {
            p.followed = {{DaysOf(p.aosUtc), DaysOf(p.losUtc)}};
            continue;
        }
        const DaySpan span{DaysOf(p.aosUtc), DaysOf(p.losUtc)};
        // Finds the pass among the second satellite's spans by its start. Exact comparison of the
        // doubles holds, because both were made by DaysOf from the same AOS. A pass with no parts
        // keeps an empty list, which reads as not followed.
        for (std::size_t k = 0; k < spans[1].size(); ++k)
            if (spans[1][k].from == span.from) p.followed = parts[k];
    }
}

// Record N of PARIVAL.DTA, when it names two satellites of RADAT.SAT.
std::optional<PairRecord> ReadPair(const PassesOptions& o, const std::vector<ElementsRecord>& all,
                                   Faults& errors) {
    const Files files(o.dir);
    // The checks run from the file inwards: the record can be read, it is complete, its two names
    // differ, and both are among the satellites. The first failure is reported and ends the check.
    const auto pair = ReadRecordAt<PairRecord, kPairRecordSize>(
        files, kPairFile, static_cast<std::size_t>(o.pair), DecodePairRecord);
    const std::string where = "--pair " + std::to_string(o.pair) + ": ";
    if (!pair) {
        errors.push_back(
            FileFault(o.dir / kPairFile, "cannot be read, or holds no pair " + std::to_string(o.pair)));
        return std::nullopt;
    }
    if (!IsCompletePair(*pair)) {
        errors.push_back(Fault(where + "PARIVAL.DTA holds no complete pair there"));
        return std::nullopt;
    }
    // MarkFollowed tells the two satellites apart by their index in the list, so one satellite
    // cannot fill both places.
    if (pair->FirstName == pair->SecondName) {
        errors.push_back(Fault(where + "both satellites of the pair are " + Cp437ToUtf8(pair->FirstName)));
        return std::nullopt;
    }
    // Names are compared as stored, in CP437, and converted to UTF-8 just for the message.
    for (const std::string* name : {&pair->FirstName, &pair->SecondName})
        if (std::none_of(all.begin(), all.end(), [&](const ElementsRecord& r) { return r.Name == *name; })) {
            errors.push_back(Fault(where + "the pair's " + Cp437ToUtf8(*name) + " is not in RADAT.SAT"));
            return std::nullopt;
        }
    return pair;
}

std::string FollowedText(const ListedPass& p) {
    if (p.followed.empty()) return "not followed";
    const int64_t aos = p.aosUtc, los = p.losUtc;
    // A single part that touches an end of the pass is told by its other end. For a pass
    // 10:00-10:12, the part 10:05-10:12 gives "followed from 10:05:00". A part inside the pass, or
    // several parts, goes on to the list of spans below.
    if (p.followed.size() == 1) {
        const int64_t from = MicrosOf(p.followed[0].from), to = MicrosOf(p.followed[0].to);
        if (from <= aos && to >= los) return "followed";
        if (from <= aos) return "followed to " + ClockText(to);
        if (to >= los) return "followed from " + ClockText(from);
    }
    std::string text = "followed";
    for (std::size_t k = 0; k < p.followed.size(); ++k)
        text += (k ? ", " : " ") + ClockText(MicrosOf(p.followed[k].from)) + "-" +
                ClockText(MicrosOf(p.followed[k].to));
    return text;
}

// True for exactly one part that covers the pass from AOS to LOS; two parts that together covered
// it would not count.
bool FollowedWhole(const ListedPass& p) {
    return p.followed.size() == 1 && MicrosOf(p.followed[0].from) <= p.aosUtc &&
           MicrosOf(p.followed[0].to) >= p.losUtc;
}

// Whether a pass of the pair is worth a word on the alternation: another
// pass of the pair overlaps it, or it is not followed whole.
bool PairNote(const PassList& list, const ListedPass& p) {
    if (p.pairSlot < 0) return false;
    if (!FollowedWhole(p)) return true;
    // The pair's slots are 0 and 1, so 1 minus the slot is the other satellite. Overlaps with
    // satellites outside the pair, whose slot is negative, do not match.
    return std::any_of(p.overlaps.begin(), p.overlaps.end(),
                       [&](std::size_t k) { return list.passes[k].pairSlot == 1 - p.pairSlot; });
}

std::string NameOf(const PassList& list, const ListedPass& p) {
    return Cp437ToUtf8(list.satellites[p.satellite].name);
}

// Names a satellite once, at its first overlap, since a long pass can overlap several passes of
// the same satellite. The order is that of the overlap indices, which is by AOS.
std::string OverlapNames(const PassList& list, const ListedPass& p, const char* separator) {
    std::vector<std::string> names;
    for (std::size_t k : p.overlaps) {
        const std::string name = NameOf(list, list.passes[k]);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) text += (k ? separator : "") + names[k];
    return text;
}

// Quotes a field just when it holds a comma, a quote or a line break, and doubles the quotes
// inside: A"B becomes "A""B".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FollowedCsv(const ListedPass& p) {
    // Must come before the test for no parts: a pass outside the pair has none either and would
    // otherwise read "none".
    if (p.pairSlot < 0) return "";
    if (FollowedWhole(p)) return "all";
    if (p.followed.empty()) return "none";
    std::string text;
    // Parts are written as from/to and joined by semicolons, so the field holds no comma and needs
    // no quoting.
    for (std::size_t k = 0; k < p.followed.size(); ++k)
        text += (k ? ";" : "") + UtcText(MicrosOf(p.followed[k].from)) + "/" +
                UtcText(MicrosOf(p.followed[k].to));
    return text;
}

}  // namespace

// Rounds to the nearest second instead of cutting. The callers that take a date or a time out of
// the text by position depend on its fixed layout.
std::string UtcText(int64_t micros) {
    return FormatDateTime(FromMicros(RoundedToSecond(micros)));
}

PassList MakePassList(const PassesOptions& o, const LocalDateTime& nowUtc) {
    PassList list;
    // The option checks add to the errors without returning, so that several bad options are
    // reported together; the list is given back after the last check.
    if (o.hours < 1 || o.hours > kMostPassHours)
        list.errors.push_back(
            Fault("--hours " + std::to_string(o.hours) + ": give 1.." + std::to_string(kMostPassHours)));
    // Written as the negation of being in range, so that a value that is not a number is refused
    // as well.
    if (!(o.minElevation >= 0 && o.minElevation <= 90))
        list.errors.push_back(
            Fault("--min-el " + FormatFixed(o.minElevation, 1, 1) + ": give 0..90 degrees"));
    if (o.station < 1 || o.station > kStationSlots)
        list.errors.push_back(
            Fault("--station " + std::to_string(o.station) + ": give 1.." + std::to_string(kStationSlots)));
    // Zero stands for no pair and passes the check.
    if (o.pair != 0 && (o.pair < kFirstPairRecord || o.pair > kLastPairRecord))
        list.errors.push_back(Fault("--pair " + std::to_string(o.pair) + ": give " +
                                    std::to_string(kFirstPairRecord) + ".." +
                                    std::to_string(kLastPairRecord)));
    if (!list.ok()) return list;

    std::optional<StationDirectory> directory = ReadStationDirectory(
        o.dir, o.station, o.select, "its time difference gives the PC times", list.errors);
    if (!directory) return list;
    std::vector<ElementsRecord>& chosen = directory->satellites;
    std::size_t pairFirst = 0, pairSecond = 0;
    if (o.pair) {
        // Read again without a selection, so that the pair's satellites are found even when
        // --select leaves them out.
        std::optional<StationDirectory> every =
            ReadStationDirectory(o.dir, o.station, {}, "its time difference gives the PC times", list.errors);
        if (!every) return list;
        const std::optional<PairRecord> pair = ReadPair(o, every->satellites, list.errors);
        if (!pair) return list;
        list.pairNumber = o.pair;
        list.pair = *pair;
        // The pair's two satellites are listed also when --select leaves them out.
        for (const std::string* name : {&pair->FirstName, &pair->SecondName})
            if (std::none_of(chosen.begin(), chosen.end(),
                             [&](const ElementsRecord& r) { return r.Name == *name; }))
                chosen.push_back(*std::find_if(every->satellites.begin(), every->satellites.end(),
                                               [&](const ElementsRecord& r) { return r.Name == *name; }));
    }
    list.station = directory->station;
    list.timeDifference = directory->timeDifference;
    list.minElevation = o.minElevation;
    list.fromUtc = ToMicros(o.from.value_or(nowUtc));
    list.toUtc = list.fromUtc + o.hours * kMicrosPerHour;

    const Files files(o.dir);
    // As the tracker's start-up: records it could not convert with are none.
    if (auto calibration = ReadCalibration(files)) list.calibration = *calibration;
    // The model: --orbit, else the station's own choice, as the tracker takes it.
    const OrbitModelChoice model =
        ChooseOrbitModel(o.orbit, o.orbit ? std::nullopt : files.ReadTextLines(kOrbitModelFile));
    if (model.stationFileFault)
        list.warnings.push_back(
            Fault(FormatFault(*model.stationFileFault) + ": the passes are the built-in model's"));
    std::optional<std::vector<TleFileEntry>> tleLines;
    std::optional<StationDirectory> slotted;  // every satellite with its slot, for RADAT.TLE
    if (model.model == OrbitModel::Sgp4) {
        if (const auto lines = files.ReadTextLines(kTleFile)) tleLines = TleFileEntries(*lines);
        // The slots are looked up in the unfiltered directory, as a selection, or a pair satellite
        // added to it, would shift the positions.
        slotted =
            ReadStationDirectory(o.dir, o.station, {}, "its time difference gives the PC times", list.errors);
        if (!slotted) return list;
    }
    const StationGeometry& station = list.station.Geometry;
    Screen scratch;
    // Collects passes of whatever height. The limit is applied after the loop, because the
    // alternation of a pair depends on the low passes too.
    std::vector<ListedPass> all;
    for (const ElementsRecord& record : chosen) {
        const std::string name = Cp437ToUtf8(record.Name);
        std::optional<Sgp4Model> sgp4;
        if (slotted) {
            const auto& every = slotted->satellites;
            const auto at =
                static_cast<std::size_t>(std::find(every.begin(), every.end(), record) - every.begin());
            // The record's position among the satellites gives its slot. Without a usable SGP4
            // model the satellite is still listed, with the built-in model and a warning that says
            // why.
            Sgp4Choice choice = Sgp4ForSlot(record, tleLines, slotted->slots[at]);
            if (choice.model)
                sgp4 = std::move(choice.model);
            else
                list.warnings.push_back(Fault(name + ": " + Sgp4UnavailableText(choice.why, choice.error) +
                                              ": its passes are the built-in model's"));
        }
        const ElementSet set = ElementSetFromRecord(record);
        if (!OrbitUsable(set)) {
            // A satellite skipped here or for its epoch below is not added to the list's
            // satellites, so it has no chart row and is not counted in the totals.
            list.warnings.push_back(Fault(name + ": its elements cannot be used; no passes"));
            continue;
        }
        // The tracker does not start before the epoch of the elements.
        int64_t start = list.fromUtc;
        const int64_t epoch = UtcMicrosOfDay(set, set.EpochDay);
        if (epoch > start) {
            // Rounded up, as the clock works in whole seconds and the start may not precede the
            // epoch: an epoch at 12:00:00.4 starts the search at 12:00:01.
            start = (epoch + kMicrosPerSecond - 1) / kMicrosPerSecond * kMicrosPerSecond;
            // After rounding up, the start can reach the window's end; there is then nothing left
            // to search, and a note replaces the passes.
            if (start >= list.toUtc) {
                list.satelliteNotes.push_back(name + ": its element set's epoch, " + UtcText(epoch) +
                                              " UTC, comes after the window");
                continue;
            }
            list.warnings.push_back(Fault(name + ": its element set's epoch is " + UtcText(epoch) +
                                          " UTC; its passes are those from then on"));
        }
        const TimeBase startTime = TrackerTimeAt(set, FromMicros(start));
        const ListedSatellite satellite =
            PrepareListedSatellite(record, station, startTime.CurrentDay, std::move(sgp4));
        // The window's end in the day numbers of this element set: the start's day number plus
        // what remains of the window. A start moved to the epoch shortens that remainder by as
        // much.
        const double endDay = startTime.CurrentDay + DaysOf(list.toUtc - start);
        // Taken before the satellite is added, so it is the satellite's position in the list; its
        // passes carry it.
        const std::size_t index = list.satellites.size();
        list.satellites.push_back(satellite);
        const SatellitePasses found = FindPasses(satellite, station, startTime, endDay, scratch);
        const std::optional<ScheduleRecord> scheduleRecord = FindScheduleRecord(files, record.Name);
        const ModeSchedule schedule = scheduleRecord ? ScheduleFromRecord(*scheduleRecord) : ModeSchedule{};
        int listed = 0;
        for (const FoundPass& f : found.passes) {
            ListedPass p;
            // Copies the search's result into the base part of the listed pass; the fields that
            // belong to the list are filled in below.
            static_cast<FoundPass&>(p) = f;
            p.satellite = index;
            p.aosUtc = UtcMicrosOfDay(set, f.aosDay);
            p.peakUtc = UtcMicrosOfDay(set, f.peakDay);
            p.losUtc = UtcMicrosOfDay(set, f.losDay);
            // Without a calibration the value stays unset, which the outputs show as unknown and
            // not as "no".
            if (list.calibration)
                p.crossesRangeEnd = CrossesRangeEnd(*list.calibration, satellite, station, f);
            // After the UTC instants are set, since a schedule by time reads the peak's.
            p.mode = ModeAtPeak(schedule, satellite, p);
            // Adds 1 for a pass that reaches the limit, to tell below whether the satellite
            // contributes to the list.
            listed += f.peakElevation >= o.minElevation;
            all.push_back(std::move(p));
        }
        if (!listed)
            list.satelliteNotes.push_back(
                name + (found.risesAgain || !found.passes.empty()
                            ? ": no pass reaching " + Degrees(o.minElevation) + " in the window"
                            : ": does not rise within " + FormatWhole(kSearchLimitDays, 0) + " days"));
    }
    // Stable, so passes with the same AOS keep the order of their satellites and repeated runs
    // give the same list.
    std::stable_sort(all.begin(), all.end(),
                     [](const ListedPass& a, const ListedPass& b) { return a.aosUtc < b.aosUtc; });
    for (const ListedPass& p : all)
        if (p.peakElevation >= o.minElevation) list.passes.push_back(p);
    // Runs on the sorted and filtered list, as it needs the order by AOS and stores positions in
    // this vector. Passes below the height limit are so not named as overlaps.
    MarkOverlaps(list.passes);
    if (o.pair) {
        auto indexOf = [&](const std::string& name) {
            for (std::size_t k = 0; k < list.satellites.size(); ++k)
                if (list.satellites[k].name == name) return k;
            // For a satellite that was skipped above: no pass carries this index, so none is
            // marked for that half of the pair.
            return list.satellites.size();
        };
        pairFirst = indexOf(list.pair.FirstName);
        pairSecond = indexOf(list.pair.SecondName);
        // Receives the unfiltered passes beside the list, so that a low pass of the first
        // satellite still takes its time from the second.
        MarkFollowed(list, all, pairFirst, pairSecond);
    }
    return list;
}

std::string PassListText(const PassList& l) {
    std::string out = "Passes over " + Cp437ToUtf8(l.station.StationName) + " (" +
                      FormatFixed(l.station.LatitudeDeg, 1, 2) + "°, " +
                      FormatFixed(l.station.LongitudeDeg, 1, 2) + "°) from " + UtcText(l.fromUtc) +
                      " UTC for " + std::to_string((l.toUtc - l.fromUtc) / kMicrosPerHour) +
                      " h, highest elevation " + Degrees(l.minElevation) + " and up\n";
    out += "Times UTC; PC time UTC " + std::string(l.timeDifference < 0 ? "- " : "+ ") +
           std::to_string(std::abs(l.timeDifference)) + " h. ";
    if (l.calibration)
        out += "End: the rotator turns through its range's end (SUUNTINA.DTA)";
    else
        out += "No rotator calibration (SUUNTINA.DTA, SUUNTINE.DTA): its range's end is not known";
    out += ".\n";
    if (l.pairNumber)
        out += "Pair " + std::to_string(l.pairNumber) + " of PARIVAL.DTA: " + Cp437ToUtf8(l.pair.FirstName) +
               " (first) and " + Cp437ToUtf8(l.pair.SecondName) + ", as the alternation follows them.\n";
    out += "\n";
    const std::size_t nameWidth = kCatalogueNameLength + 2;
    // Ten, seven and four characters and two spaces make the 23 columns that the AOS and LOS
    // headings use. The 29 under Highest are these 23 and six for the elevation.
    auto event = [](const std::string& utc, const std::string& pc, const std::string& az) {
        return Left(utc, 10) + Left(pc, 7) + Right(az, 4) + "  ";
    };
    out += Left("", nameWidth) + Left("AOS", 23) + Left("Highest", 29) + Left("LOS", 23) + "\n";
    out += Left("Satellite", nameWidth) + event("UTC", "PC", "Az") + Right("El", 4) + "  " +
           event("UTC", "PC", "Az") + event("UTC", "PC", "Az") + "Min  End  Mode  Notes\n";
    std::string day;
    const int64_t pc = l.timeDifference * kMicrosPerHour;
    for (const ListedPass& p : l.passes) {
        // A date line opens a new UTC day of AOS. The day starts out empty, so the first pass gets
        // one; a pass over midnight stays under the day it began.
        if (DateText(p.aosUtc) != day) {
            day = DateText(p.aosUtc);
            out += day + "\n";
        }
        std::vector<std::string> notes;
        if (p.upAtStart) notes.push_back("up at the start");
        if (p.overlaps.size()) notes.push_back("overlaps " + OverlapNames(l, p, ", "));
        if (PairNote(l, p)) notes.push_back("pair: " + FollowedText(p));
        std::string line =
            Left(NameOf(l, p), nameWidth) +
            event(ClockText(p.aosUtc), ClockText(p.aosUtc + pc, false), Degrees(p.aosAzimuth)) +
            Right(Degrees(p.peakElevation), 4) + "  " +
            event(ClockText(p.peakUtc), ClockText(p.peakUtc + pc, false), Degrees(p.peakAzimuth));
        if (p.setBeyondLimit) {
            notes.push_back("sets beyond " + FormatWhole(kSearchLimitDays, 0) + " days");
            // Dashes fill the same 23 and 5 columns as a known LOS and its length, so the columns
            // after them stay in line.
            line += Left("-", 23) + Left("-", 5);
        } else {
            line += event(ClockText(p.losUtc), ClockText(p.losUtc + pc, false), Degrees(p.losAzimuth)) +
                    Left(Trimmed(Cp437ToUtf8(p.minutesText)), 5);
        }
        // A dash means that there is no calibration to judge by, not that the end is out of reach.
        line += Left(!p.crossesRangeEnd   ? "-"
                     : *p.crossesRangeEnd ? "yes"
                                          : "no",
                     5) +
                Left(p.mode.empty() ? "-" : Cp437ToUtf8(p.mode), 6);
        // The notes come last because they vary in length; spaces left by padding are removed from
        // the line's end afterwards.
        for (std::size_t k = 0; k < notes.size(); ++k) line += (k ? "; " : "") + notes[k];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    out += "\n" + std::to_string(l.passes.size()) + (l.passes.size() == 1 ? " pass" : " passes") + " of " +
           std::to_string(l.satellites.size()) + (l.satellites.size() == 1 ? " satellite" : " satellites") +
           "\n";
    for (const std::string& note : l.satelliteNotes) out += note + "\n";
    return out;
}

std::string PassListCsv(const PassList& l) {
    // The column names must stay in step with the order of the fields array below, which is
    // written out by position.
    std::string out =
        "satellite,aos_utc,aos_az,max_el,max_utc,max_az,los_utc,los_az,minutes,aos_pc,max_pc,los_pc,"
        "up_at_start,sets_beyond_limit,crosses_range_end,mode,overlaps,followed\n";
    const int64_t pc = l.timeDifference * kMicrosPerHour;
    for (const ListedPass& p : l.passes) {
        // For a pass without a set the LOS columns and the minutes stay empty, so that the search
        // limit is not taken for a real LOS; sets_beyond_limit tells why.
        const bool los = !p.setBeyondLimit;
        const std::string fields[] = {
            CsvField(NameOf(l, p)),
            UtcText(p.aosUtc),
            FormatWhole(p.aosAzimuth, 1),
            FormatFixed(p.peakElevation, 1, 1),
            UtcText(p.peakUtc),
            FormatWhole(p.peakAzimuth, 1),
            los ? UtcText(p.losUtc) : "",
            los ? FormatWhole(p.losAzimuth, 1) : "",
            los ? FormatFixed(DaysOf(p.losUtc - p.aosUtc) * 1440, 1, 1) : "",
            UtcText(p.aosUtc + pc),
            UtcText(p.peakUtc + pc),
            los ? UtcText(p.losUtc + pc) : "",
            p.upAtStart ? "yes" : "no",
            p.setBeyondLimit ? "yes" : "no",
            !p.crossesRangeEnd   ? ""
            : *p.crossesRangeEnd ? "yes"
                                 : "no",
            CsvField(Cp437ToUtf8(p.mode)),
            CsvField(OverlapNames(l, p, ";")),
            FollowedCsv(p),
        };
        // The loop follows the array's own size, so a field added to it is written without further
        // change here.
        for (std::size_t k = 0; k < std::size(fields); ++k) out += (k ? "," : "") + fields[k];
        out += "\n";
    }
    return out;
}

}  // namespace kiertola::data
