/*
 * Gives tests fixed element sets, time bases and a cut-down tracking loop that runs without the
 * full program. Each pass computes the satellite, runs the pass search, applies the alternation
 * rules, writes the pass lines and finally moves time by one step; a search step or a satellite
 * change leaves the pass early. Nearly all state lives in the Program the test handed in, so a
 * test can read or alter it between passes, while the rig itself keeps just the step, the change
 * log and the search-step count. Select must come before the first pass, because it sets the time,
 * loads the satellite and prepares its constants.
 */
#include "tracking_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/message_rows.h"
#include "fixtures.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "program/alternation.h"
#include "program/pass_search.h"

namespace kiertola::testing {

std::vector<TwoLineElements> DemoTle() {
    std::ifstream in(std::string(KIERTOLA_SOURCE_DIR) + "/demo/amateur-2026-11-25.tle", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    TleParse parse = ParseTle(text.str(), "amateur-2026-11-25.tle");
    EXPECT_TRUE(parse.faults.empty());
    return parse.sets;
}

// The first set of that name wins. A missing name fails the test without stopping it, and the
// caller goes on with a default record.
ElementsRecord DemoRecord(const std::string& tleName) {
    for (const TwoLineElements& set : DemoTle())
        if (set.Name == tleName) return ToElementsRecord(set);
    ADD_FAILURE() << "no " << tleName << " in the demo TLE file";
    return {};
}

TwoLineElements DemoSet(const std::string& tleName) {
    for (const TwoLineElements& set : DemoTle())
        if (set.Name == tleName) return set;
    ADD_FAILURE() << "no " << tleName << " in the demo TLE file";
    return {};
}

// If the fields cannot be formatted, the test fails and the set keeps its former lines.
TwoLineElements WithLinesWritten(TwoLineElements set) {
    const auto lines = FormatTleLines(set);
    EXPECT_TRUE(lines.has_value()) << set.Name;
    if (lines) {
        set.Line1 = lines->line1;
        set.Line2 = lines->line2;
    }
    return set;
}

TwoLineElements FallingSet() {
    TwoLineElements set;
    set.Name = "FALLING";
    set.CatalogueNumber = 99001;
    set.Designator = "26001A";
    set.EpochYear = 26;
    set.EpochDay = 329.5;
    set.FirstDerivative = 0.005;
    set.BStar = 0.02;
    set.Inclination = 51.6;
    set.Node = 100;
    set.Eccentricity = 0.0005;
    set.Perigee = 90;
    set.MeanAnomaly = 270;
    set.MeanMotion = 16.2;
    set.RevolutionNumber = 10;
    return WithLinesWritten(set);
}

StationGeometry DemoStation() {
    return MakeStationGeometry(60.1699, 24.9384, 0.030);
}

TimeBase TimeAt(double day, int year) {
    TimeBase t;
    t.CurrentDay = day;
    // The 0.0003 day (about 26 s) turns the calendar date early, while DayBase does not: day
    // 329.9998 gives ClockDayBase 330 but DayBase 329 and UtcHours 23.9952.
    t.ClockDayBase = std::trunc(day + 0.0003);
    const CalendarTime date = DayToCalendar(t.ClockDayBase);
    t.Clock = {date.Day, date.Month, year};
    t.Utc = {date.Day, date.Month, year, static_cast<int>(t.ClockDayBase)};
    t.DayBase = std::trunc(day);
    t.UtcHours = (day - t.DayBase) * 24;
    t.StartDay = day;
    UpdateDisplayClock(t);
    return t;
}

std::string ElementsFileOf(const std::vector<ElementsRecord>& sets) {
    // Callers pass at most 49 sets; the remaining slots stay default records.
    std::vector<ElementsRecord> slots(49);
    for (std::size_t k = 0; k < sets.size(); ++k) slots[k] = sets[k];
    return ElementsFileBytes(slots);
}

TrackingRig::TrackingRig(Program& program, Platform& p, double stepDays)
    : program_(program), p_(p), step_(stepDays) {
    program_.rows.Set(1, 2, 3);
    program_.station.Geometry = DemoStation();
}

void TrackingRig::Select(const std::string& first, const std::string& second, double day, bool rOption) {
    SelectionState& sel = program_.selection;
    sel.Slots = {first, second};
    sel.TwoSatelliteMode = !second.empty();
    program_.start.StartOption = rOption ? "r" : "";
    program_.satellite.time = TimeAt(day);
    ChangeSatellite(program_, p_, 0);
    SetUp();
}

void TrackingRig::SetUp() {
    Screen& s = p_.screen;
    ClearMessageRow(s, program_.rows.row2);
    ClearMessageRow(s, program_.rows.row3);
    ClearMessageRow(s, program_.rows.row1);
    SatelliteSection& sat = program_.satellite;
    // Must read SwitchState before it is reset below: a change marked Switched keeps the armed
    // flag as the alternation rule left it.
    if (program_.tracking.SwitchState != Switching::Switched) program_.alternation.RiseSwitchArmed = true;
    sat.constants = PrepareSatellite(sat.elements.set, sat.time.CurrentDay, program_.station.Geometry, {});
    program_.tracking.SwitchState = Switching::Normal;
}

// Called after the change, so CurrentName is already the new satellite; the old name and elevation
// have to be passed in.
void TrackingRig::Changed(const char* by, const std::string& from, double elevation) {
    changes_.push_back({Now(), from, program_.selection.CurrentName, by, elevation});
    SetUp();
}

bool TrackingRig::Pass() {
    Screen& s = p_.screen;
    SatelliteSection& sat = program_.satellite;
    ComputeSatellite(sat.time, sat.elements.set, sat.constants, sat.orientation, sat.state,
                     program_.station.Geometry);
    const std::string from = program_.selection.CurrentName;
    const double elevation = sat.state.Elevation;
    EqualPairNames(program_);
    switch (PassSearchControl(program_, p_)) {
        case PassControl::SearchStep:
            ++searchSteps_;
            return true;
        case PassControl::SatelliteChanged:
            Changed("give-up", from, elevation);
            return false;
        case PassControl::RestOfPass:
            break;
    }
    if (AlternationAfterSearch(program_, p_) == SatelliteChange::Changed) {
        Changed("after search", from, elevation);
        return false;
    }
    if (FirstPassAfterSearch(program_.passes)) ClearMessageRow(s, program_.rows.row2);
    // The qualifier is needed because the member FinishSearch(int) hides the namespace function
    // here.
    kiertola::FinishSearch(program_, p_);
    BeginPassLines(program_.passes, s, program_.rows, sat.state.ElevationWhole);
    WritePassLines(s, program_.passes, sat.state.ElevationWhole);
    if (AlternationDuringTracking(program_, p_) == SatelliteChange::Changed) {
        Changed("tracking", from, elevation);
        return false;
    }
    WriteCountdownLines(program_, p_);
    // Reached only when no search step or change ended the pass, so a change and the next
    // satellite's search start at the same instant.
    sat.time.CurrentDay += step_;
    return false;
}

// Search steps use up maxPasses without adding a time step, so a caller with a tight limit should
// check Now() afterwards.
void TrackingRig::RunUntil(double day, int64_t maxPasses) {
    for (int64_t k = 0; k < maxPasses && Now() < day; ++k) Pass();
}

// Stops at the first pass that is not a search step, even one that changed the satellite. With no
// search running, it still makes one ordinary pass.
void TrackingRig::FinishSearch(int limit) {
    for (int k = 0; k < limit && Pass(); ++k) {
    }
}

}  // namespace kiertola::testing
