/*
 * Runs one pass of the search for the next rise and acts on what the step reports: it extends the
 * track on the map, hands the satellite to the built-in model on an SGP4 error, or changes to the
 * other slot. PassSearchControl works on the shared PassPrediction, FinishSearch closes a
 * completed search, and WriteCountdownLines shows the results of both slots.
 */
#include "program/pass_search.h"

#include "core/text_out.h"
#include "map/base_map.h"
#include "map/overlays.h"
#include "program/alternation.h"
#include "program/satellite_change.h"
#include "program/status_display.h"

namespace kiertola {

namespace {

int CurrentSlotOf(const Program& program) {
    return CurrentSlot(program.selection.CurrentName, program.selection.Slots.first);
}

}  // namespace

PassControl PassSearchControl(Program& program, Platform& p) {
    Screen& s = p.screen;
    PassPrediction& pp = program.passes;
    SatelliteSection& sat = program.satellite;
    const SelectionState& sel = program.selection;

    // Housekeeping comes first because its elevation replaces the measured one before SearchStarts
    // and the countdown lines read it, and because the r option it may switch off is read again
    // for the search context.
    const Housekeeping h = PassHousekeeping(pp, sel.TwoSatelliteMode, sat.state.ElevationWhole);
    if (h.rOptionOff) SwitchROptionOff(program.start);
    sat.state.ElevationWhole = h.elevationWhole;

    if (SearchStarts(pp, sat.state.ElevationWhole)) {
        StartSearch(pp, sat.time, sat.orientation, s, program.rows);
        BeginTrack(program.overlay, program.map, s);
        SetRedrawStatus(program.status);
    }

    // Counted from 0, so slot 0 is the first of the pair and 1 - slot is always the other one.
    const int slot = CurrentSlotOf(program);
    const SearchContext context{sat.elements.set,
                                sat.constants,
                                program.station.Geometry,
                                slot,
                                {sel.Slots.first == sel.CurrentName, sel.Slots.second == sel.CurrentName},
                                sel.TwoSatelliteMode && program.start.StartOption == "r"};
    const int stepsBefore = pp.Steps;
    const SearchStep step = PassSearchStep(pp, context, s, program.rows);
    // Steps moves only when a step was taken. Without this test a fault still held from an earlier
    // step could cost the current satellite its model.
    if (pp.Steps != stepsBefore)
        FallBackOnSgp4Error(program.orbit, p, program.rows, sat.elements, sat.constants.Sgp4,
                            pp.SearchSatellite.Sgp4Fault);
    if (step.trackPoint) {
        const SatelliteState& at = pp.SearchSatellite;
        AddTrackPoint(program.overlay, program.map, s, at.SatEarthFixed,
                      at.RadiusFactor * sat.elements.set.SemiMajorAxis, slot == 0);
    }
    if (step.endTrack) EndTrack(program.overlay);

    switch (step.outcome) {
        case StepOutcome::GaveUp:
            // The change replaces the satellite's data that sat refers to, so control returns at
            // once and nothing more is done for the old one.
            ChangeSatellite(program, p, 1 - slot);
            return PassControl::SatelliteChanged;
        case StepOutcome::Step:
            return PassControl::SearchStep;
        case StepOutcome::RestOfPass:
            break;
    }
    return PassControl::RestOfPass;
}

void FinishSearch(Program& program, Platform& p) {
    if (!FirstPassAfterSearch(program.passes)) return;
    WriteNextSatelliteFile(p, program.selection.CurrentName, program.start.TestStep);
    // Marking the search idle comes last and closes the guard above, so the file is written once
    // for each completed search.
    MarkSearchIdle(program.passes);
}

void WriteCountdownLines(Program& program, Platform& p) {
    Screen& s = p.screen;
    const int current = CurrentSlotOf(program);
    const int slots = program.selection.TwoSatelliteMode ? 2 : 1;
    for (int k = 0; k < slots; ++k) {
        // With slot 2 current and up, k = 0 writes the first slot's line and k = 1 only puts the
        // map strip back. Without a map there is nothing to restore, but the line is still left
        // out.
        if (k == current && program.satellite.state.ElevationWhole >= 0) {
            if (program.map.shown)
                RestoreMapArea(program.map, s, k == 0 ? MapArea::Row9Strip : MapArea::Row10Strip);
            continue;
        }
        WriteAt(s, kCountdownColumn, kCountdownRow + k,
                CountdownLine(program.passes, k, program.satellite.time.CurrentDay));
    }
}

}  // namespace kiertola
