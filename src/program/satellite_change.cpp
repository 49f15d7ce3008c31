#include "program/satellite_change.h"

#include <algorithm>
#include <set>

#include "core/text_out.h"
#include "map/overlays.h"
#include "orbit/propagation.h"
#include "orbit/time_base.h"
#include "platform/cp437.h"
#include "program/status_display.h"

namespace kiertola {

void SatelliteChangeReset(Program& program, Platform& p) {
    Screen& s = p.screen;
    // The marker, the track, the elevation markers and the direction line go;
    // the footprint is forgotten, and with the map shown the whole map is
    // restored (taking the text of rows 4 to 13 with it) and the station drawn.
    ResetOverlaysForSatelliteChange(program.overlay, program.map, s, program.station.Geometry);
    WriteAt(s, 45, 1, std::string(34, ' '));
    // What the previous satellite left in the text lines, the receiver
    // samples and the mode schedule.
    EmptyOtherSatelliteTexts(program.status);
    ForgetReceiverSample(program.receiver);
    program.schedule = {};
    if (program.map.shown) BannerLine(s, program.start.TestStep);
    SetRedrawStatus(program.status);
    ResetSearchForSatelliteChange(program.passes);
    // The antenna's per-satellite state, and the axis measured where it stands.
    ResetAntennaControl(program.antenna, program.supervision, program.card, p);
    ResetOrbitNumber(program.satellite.orientation);
}

namespace {

void ShiftDayScale(Program& program, const ElementSet& before, const ElementSet& after) {
    if (before.EpochYearFull == after.EpochYearFull) return;
    // Counted as each clock reading counts its year offset, so that the
    // shifted day numbers are those the next reading gives.
    const double days = DaysFromYearToYear(after.EpochYearFull, before.EpochYearFull);
    ShiftTimeBase(program.satellite.time, days);
    ShiftPassDays(program.passes, days);
    ShiftFootprintRefreshTime(program.overlay, days);
}

}  // namespace

ElementsLoad LoadCurrentElements(Program& program, Platform& p) {
    ElementsState& elements = program.satellite.elements;
    const ElementsState before = elements;
    const ElementsLoad load = LoadElements(p, elements, program.selection.CurrentName, program.rows);
    if (load == ElementsLoad::Loaded && before.loaded) ShiftDayScale(program, before.set, elements.set);
    return load;
}

std::string NextSatelliteFileName(std::string_view name) {
    std::string file(name);
    std::replace(file.begin(), file.end(), '/', '_');
    return file + cp437(".NXT").str();
}

void WriteNextSatelliteFile(Platform& p, std::string_view name, int testStep) {
    // Look again from the start after every deletion, as the directory may
    // list the files in another order; an entry that cannot be deleted is
    // passed over from then on, so the loop ends.
    std::set<std::string> refused;
    for (;;) {
        const std::vector<std::string> found = p.files.Find(cp437("*.NXT").str());
        const auto next = std::find_if(found.begin(), found.end(),
                                       [&](const std::string& f) { return refused.count(f) == 0; });
        if (next == found.end()) break;
        if (!p.files.Delete(*next)) refused.insert(*next);
    }
    const std::string file = NextSatelliteFileName(name);
    // An empty name would make a hidden ".NXT", which no later search finds.
    const bool made = !name.empty() && p.files.CreateEmpty(file);
    if (testStep <= 0) return;
    WriteAt(p.screen, 1, 24, std::string(17, ' '));
    if (made) WriteNameAt(p.screen, 1, 24, file);
}

}  // namespace kiertola
