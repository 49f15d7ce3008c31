/*
 * Writes the status lines around the map from the state held in Program. WriteStatus writes the
 * fixed labels only when RedrawStatus is set, and then the changing values over them on each call.
 * The texts for the pair's other satellite are kept in StatusState between calls, so they are
 * built with the labels but written every time. The trend arrow, banner line and UTC time are
 * separate writes that do not depend on that flag.
 */
#include "program/status_display.h"

#include <cmath>

#include "core/constants.h"
#include "core/number_format.h"
#include "core/text_out.h"
#include "orbit/time_base.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr int kStatusColour = kYellow;
constexpr int kKeyBarColour = kLightRed;
constexpr uint8_t kArrowUp = 24, kArrowDown = 25;

// Slot 1 when the current name is slot 1's, slot 2 otherwise.
int CurrentSlotIndex(const SelectionState& sel) {
    // A current name equal to neither slot name counts as slot 2.
    return sel.CurrentName == sel.Slots.first ? 0 : 1;
}

std::string SlotPrefix(int index) {
    return index == 0 ? " 1. " : " 2. ";
}

// The pair's other satellite: its name and next rise, kept while its rise is still ahead.
void UpdateOtherSatelliteTexts(Program& program, double currentDay) {
    const SelectionState& sel = program.selection;
    StatusState& status = program.status;
    const int other = sel.CurrentName == sel.Slots.second ? 0 : 1;
    const std::string& name = other == 0 ? sel.Slots.first : sel.Slots.second;
    // Padding to 16 characters lets a short name cover a longer one written before it. The size
    // test keeps the unsigned subtraction from wrapping; a longer name is not cut.
    status.OtherNameText =
        SlotPrefix(other) + name + std::string(name.size() < 16 ? 16 - name.size() : 0, ' ');
    const PassSlot& slot = program.passes.Slots[static_cast<std::size_t>(other)];
    // The name is renewed by now, but once the rise has come the old rise text stays: with AosDay
    // 120.5 and CurrentDay 120.6 the method ends here.
    if (currentDay >= slot.AosDay) return;
    // No rise found yet, or the search was cut short; a rise at 00:00 UTC,
    // whose clock value is 0, counts.
    status.OtherAosText =
        RiseFound(slot) ? " AOS " + HHMMText(slot.AosClock) + " El--> " + FormatWhole(slot.PassPeak, 2) + "  "
                        : std::string();
}

void WriteFixedLines(Program& program, Screen& s) {
    const SelectionState& sel = program.selection;
    if (sel.TwoSatelliteMode) UpdateOtherSatelliteTexts(program, program.satellite.time.CurrentDay);
    WriteNameAt(s, 5, 13, SlotPrefix(CurrentSlotIndex(sel)) + sel.CurrentName + " ");
    // Covers the value fields of row 3, so it must come before WriteLinesOfThePass, which fills
    // them in again.
    WriteAt(s, 1, 3, kHeaderText);
    if (program.satellite.attitude.AttitudeMode) WriteAt(s, 53, 2, kAttitudeLabel);
    program.status.RedrawStatus = false;
}

void DrawKeyBar(const Program& program, Screen& s) {
    const bool supervision =
        program.configuration.AzSupervisionTime > 0 || program.configuration.ElSupervisionTime > 0;
    // Graphics text has its own colour, apart from TextColor, and it is set back after the bar for
    // whatever is drawn next.
    s.SetColor(kKeyBarColour);
    s.OutTextXY(
        kKeyBarX, kKeyBarY,
        KeyBarText(program.antenna.AntennaControlOn, supervision, !program.start.PairParameter.empty()));
    s.SetColor(kStatusColour);
}

void WriteLinesOfThePass(const Program& program, Screen& s,
                         const std::function<void()>& transponderModeLine) {
    const SatelliteState& st = program.satellite.state;
    const TimeBase& time = program.satellite.time;
    WriteNameAt(s, 5, 11, program.status.OtherNameText);
    WriteAt(s, 5, 12, program.status.OtherAosText);
    WriteAt(s, 18, 3,
            QsoRemainingText(program.passes, CurrentSlotIndex(program.selection),
                             program.satellite.state.ElevationWhole, program.satellite.time.CurrentDay));
    WriteAt(s, 1, 2, DistanceLine(st.Height, st.Range));
    WriteAt(s, 6, 3, FormatWhole(st.ElevationWhole, 3));
    WriteAt(s, 13, 3, FormatWhole(st.AzimuthWhole, 3));
    WriteAt(s, 32, 3, time.ClockDateText + FormatWhole(time.Clock.Year, 2));
    WriteAt(s, 48, 3, FormatWhole(st.OrbitPhase, 3));
    WriteAt(s, 67, 3, FormatWhole(program.satellite.orientation.OrbitNumber, 6));
    DrawKeyBar(program, s);
    if (program.satellite.attitude.AttitudeMode) WriteAt(s, 66, 2, FormatWhole(st.SquintAngle, 3));
    // From the horizon up, the transponder mode and the point below the satellite are shown; below
    // it, the pass lines. An elevation of 0 counts as up.
    if (st.ElevationWhole >= 0) {
        // The function may be empty, and calling an empty std::function throws. The colour is set
        // again afterwards because the call may have changed it.
        if (transponderModeLine) transponderModeLine();
        s.TextColor(kStatusColour);
        const SubSatellitePoint& sub = program.overlay.sub;
        // The point is held in radians: a latitude of 1.0472 is shown as 60.
        WriteAt(s, 63, 1,
                "Lev " + FormatWhole(sub.Latitude * kDegreesPerRadian, 3) + " Pit " +
                    FormatWhole(sub.Longitude * kDegreesPerRadian, 4));
    } else {
        WritePassLines(s, program.passes, st.ElevationWhole);
    }
}

}  // namespace

void WriteStatus(Program& program, Platform& p, const std::function<void()>& transponderModeLine) {
    Screen& s = p.screen;
    s.TextColor(kStatusColour);
    if (program.status.RedrawStatus) WriteFixedLines(program, s);
    WriteLinesOfThePass(program, s, transponderModeLine);
}

// The caller must pass the returned value in again at the next call. The reference elevation moves
// only after a change of more than 0.5 degrees, so a slow movement is still measured from an older
// value. From reference 10.0, 10.3 points up and keeps 10.0; 10.6 points up and becomes the
// reference; 10.4 then points down. An elevation equal to the reference keeps the last direction.
TrendArrow WriteTrendArrow(Screen& s, double elevationDeg, TrendArrow trend) {
    if (elevationDeg != trend.Elevation) trend.Down = elevationDeg < trend.Elevation;
    WriteAt(s, 4, 3, kStatusColour, std::string(1, static_cast<char>(trend.Down ? kArrowDown : kArrowUp)));
    if (std::fabs(elevationDeg - trend.Elevation) > 0.5) trend.Elevation = elevationDeg;
    return trend;
}

void BannerLine(Screen& s, int testStep) {
    s.TextColor(kStatusColour);
    if (testStep > 0) WriteAt(s, 48, 13, "TEST");
    WriteAt(s, 53, 13, std::string(" KIERTOLA TUNNUS ") + kVersionText + " ");
}

void WriteUtcTime(Screen& s, const std::string& utcTimeText) {
    WriteAt(s, 36, 12, kStatusColour, utcTimeText);
}

// Takes effect at the next WriteStatus, which clears the flag once the labels are written.
void SetRedrawStatus(StatusState& status) {
    status.RedrawStatus = true;
}

// Needed when a pair is given up: the texts are renewed only in two-satellite mode, but
// WriteStatus writes them in either mode.
void EmptyOtherSatelliteTexts(StatusState& status) {
    status.OtherNameText.clear();
    status.OtherAosText.clear();
}

std::string DistanceLine(double heightKm, double rangeKm) {
    // The range alone chooses the form for both distances. At 100000 km the five-digit field is
    // full, and thousands with one decimal take over: 120000 is written as 120.0E03.
    if (rangeKm < 100000)
        return "Etaisyys maapallosta " + FormatWhole(heightKm, 5) + " km, asemasta " +
               FormatWhole(rangeKm + 0.5, 5) + " km";
    return "Etaisyys maapalloon " + FormatFixed(heightKm / 1000, 3, 1) + "E03, asemaan " +
           FormatFixed(rangeKm / 1000, 3, 1) + "E03 km";
}

std::string KeyBarText(bool antennaControlOn, bool supervision, bool pairParameter) {
    // Supervision adds F8 only while the antenna control is on. The third start parameter decides
    // only between the two texts without antenna control.
    if (antennaControlOn && supervision)
        return "    F1=SUUNTA  F5=SAT  F6=SATPARIT  F7=ALKUPARI  F8=ROTAATT  F10=EXIT";
    if (antennaControlOn) return "    F1=SUUNTA     F5=SAT     F6=SATPARIT     F7=ALKUPARI    F10=EXIT";
    if (!pairParameter) return "      F5=SAT                  F6=SATPARIT                  F10=EXIT";
    return "      F5=SAT        F6=SATPARIT        F7=ALKUPARI        F10=EXIT";
}

}  // namespace kiertola
