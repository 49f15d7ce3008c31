/*
 * Picks the satellite to follow and shows its whole-number elevation and azimuth. The start pair
 * is used when its first name is set; otherwise a catalogue number is asked for. The map is then
 * drawn if it is not yet shown, and the elements are loaded under the chosen name.
 */
#include "program/pending_parts.h"

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

void PendingSelectSatellites(Program& program, Platform& p) {
    Screen& s = p.screen;
    SelectionState& sel = program.selection;
    sel.slots = {};
    if (!sel.StartPair.first.empty()) {
        sel.slots = sel.StartPair;
        sel.CurrentName = sel.StartPair.first;
        sel.TwoSatelliteMode = !sel.slots.second.empty();
    } else {
        char key = 0;
        do {
            ClearMessageRow(s, 3);
            WriteIn(s, 14, cp437("Kahden satelliitin vuorottelu seurannassa k/e ? "));
            key = ReadUpperKey(p.keyboard());
        } while (key != 'K' && key != 'E');
        for (;;) {
            ClearMessageRow(s, 3);
            s.Write(cp437("Valitaan satelliitti * no ? "));
            const NumberRead n = ReadWhole(p.keyboard(), s);
            // Typed numbers count from 1 and entries from 0, so 3 takes entries[2]. Text, 0 or a
            // number above the count brings the prompt back.
            if (n.isNumber && n.value >= 1 && n.value <= program.catalogue.CatalogueCount) {
                sel.CurrentName = program.catalogue.entries[static_cast<std::size_t>(n.value) - 1].name;
                break;
            }
        }
        sel.TwoSatelliteMode = false;
    }
    if (!program.map.shown) {
        DrawBaseMap(program.map, p, program.configuration.MapColour);
        program.rows.Set(1, 2, 3);
    }
    // LoadElements is handed the message rows, so they are set for the map screen before this
    // call.
    LoadElements(p, program.satellite.elements, sel.CurrentName, program.rows);
    sel.slots.first = sel.CurrentName;
}

void PendingStatusDisplay(Program& program, Platform& p) {
    Screen& s = p.screen;
    const SatelliteState& st = program.satellite.state;
    s.TextColor(14);
    WriteAt(s, 6, 3, FormatWhole(st.ElevationWhole, 3));
    WriteAt(s, 13, 3, FormatWhole(st.AzimuthWhole, 3));
}

}  // namespace kiertola
