// What the pass-search and alternation tests stand on: the demo's element
// sets, a time base at a chosen instant, and a small tracking loop that runs
// the pass search, the satellite change and the alternation rules in the
// order of the program's pass, with time moving by a fixed step.
#pragma once

#include <string>
#include <vector>

#include "orbit/elements_file.h"
#include "orbit/pass_prediction.h"
#include "orbit/time_base.h"
#include "orbit/tle.h"
#include "platform/platform.h"
#include "program/program.h"

namespace kiertola::testing {

class Session;

// The sets of demo/amateur-2026-11-25.tle, read with the tracker's own TLE reader.
std::vector<TwoLineElements> DemoTle();
ElementsRecord DemoRecord(const std::string& tleName);  // "ISS (ZARYA)"
TwoLineElements DemoSet(const std::string& tleName);

// The set with its two lines written again from its fields, after a change of them.
TwoLineElements WithLinesWritten(TwoLineElements set);

// A set that SGP4 brings down within a day: 215 km up with a large B*, of
// 25 November 2026 12:00 UTC; SGP4 fails on it (the drag drives the mean
// eccentricity out of range) between 04:05 and 04:20 UTC on the 26th.
TwoLineElements FallingSet();

// The demo station (Helsinki).
StationGeometry DemoStation();

// The time base as the start-time set-up leaves it at day number `day` of
// the year 20`year` (1 January 00:00 UTC = 1.0).
TimeBase TimeAt(double day, int year = 26);

// 49 slots of RADAT.SAT holding these sets first.
std::string ElementsFileOf(const std::vector<ElementsRecord>& sets);

// A satellite change as the rig saw it.
struct ChangeEvent {
    double day = 0;
    std::string from, to;
    const char* by = "";  // "give-up", "after search" (rules 1, 2), "tracking" (rules 3..6)
    double fromElevation = 0;
};

// The tracking loop of the program cut down to what the pass search and the
// alternation need. Time moves by `stepDays` after each pass that is not a
// search step; the satellite set-up keeps the running time.
class TrackingRig {
public:
    TrackingRig(Program& program, Platform& p, double stepDays);

    // The pair (or a single satellite when `second` is empty) selected at
    // `day`, slot 1 current; `rOption` as the second start parameter "r".
    void Select(const std::string& first, const std::string& second, double day, bool rOption = false);
    // One pass; true when it was a search step.
    bool Pass();
    // Passes until the day is reached, or at most maxPasses (search steps included).
    void RunUntil(double day, int64_t maxPasses = 10'000'000);
    // Passes until the running search has ended (at most `limit` passes).
    void FinishSearch(int limit = 100000);

    double Now() const { return program_.satellite.time.CurrentDay; }
    const std::vector<ChangeEvent>& Changes() const { return changes_; }
    int64_t SearchSteps() const { return searchSteps_; }

private:
    void SetUp();
    void Changed(const char* by, const std::string& from, double elevation);

    Program& program_;
    Platform& p_;
    double step_;
    std::vector<ChangeEvent> changes_;
    int64_t searchSteps_ = 0;
};

}  // namespace kiertola::testing
