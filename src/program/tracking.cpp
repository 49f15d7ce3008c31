#include "program/tracking.h"

#include "core/text_out.h"
#include "orbit/attitude.h"
#include "orbit/geometry.h"
#include "platform/cp437.h"
#include "program/alternation.h"
#include "program/antenna_map.h"
#include "program/pass_search.h"
#include "program/receiver_map.h"
#include "program/satellite_change.h"
#include "program/selection.h"
#include "program/status_display.h"
#include "tables/table_browser.h"

namespace kiertola {

ClockSettings ClockSettingsOf(const Program& program) {
    return {program.configuration.TimeDifference, program.start.TestStep};
}

namespace {

// F10 everywhere: back to the ordinary text screen, cleared, exit code 0.
[[noreturn]] void EndProgram(Platform& p) {
    p.screen.TextMode();
    p.screen.ClrScr();
    throw ProgramExit{0, "F10"};
}

// F9: the tracking tables in text mode, then the map again as it was.
void TrackingTables(Program& program, Platform& p) {
    Screen& s = p.screen;
    LeaveOverlaysForTables(program.overlay, program.map, s);
    s.TextMode();
    s.TextColor(kYellow);
    BrowseTables(p, TodayOf(p.clock().Now()));
    s.EnterGraphics();
    ReturnOverlaysFromTables(program.overlay, program.map, s, program.station.Geometry);
    BannerLine(s, program.start.TestStep);
    RewriteFrequencyLines(program.receiver, s);
    RewriteDeviceLine(program.devices, s);
    SetRedrawStatus(program.status);
    // Row 1's texts that are written once and not on every pass: "QRX !"
    // while the search runs on, the schedule's labels while the pass is up.
    const SearchPhase phase = PhaseOf(program.passes);
    if (phase == SearchPhase::AosPhase || phase == SearchPhase::LosPhase)
        ShowSearchRunning(s);
    else if (program.passes.PassLinesShown && program.satellite.state.ElevationWhole >= 0)
        ShowScheduleLabels(s, program.schedule);
}

enum class Poll { A, B, C };

// One look at the keyboard: a character key is read and ignored; an extended
// key is read whole and acted on when this poll handles it.
PassEnd PollKeyboard(Program& program, Platform& p, Poll poll) {
    Keyboard& k = p.keyboard();
    uint8_t& held = program.tracking.HeldScan;
    uint8_t code = 0;
    if (poll != Poll::A && held != 0) {
        code = held;
        held = 0;
    } else {
        if (!k.KeyPressed()) return PassEnd::Paced;
        if (k.ReadKey() != 0) return PassEnd::Paced;
        code = k.ReadKey();
    }
    const int step = program.configuration.PulseStep;
    int& interval = program.tracking.PulseInterval;
    switch (poll) {
        case Poll::A:
            if (code == scan::F1) {
                if (program.antenna.AntennaControlOn) AskCorrection(program.antenna, p);
            } else if (code == scan::F8) {
                if (program.antenna.AntennaControlOn)
                    ReleaseAntennaLock(program.antenna, program.supervision);
            } else if (code == scan::F2) {
                if (10 * step < interval) interval -= 10 * step;
            } else if (code == scan::F3) {
                if (100 * step > interval) interval += 10 * step;
            } else if (code == scan::F9) {
                TrackingTables(program, p);
            } else {
                held = code;
            }
            break;
        case Poll::B:
            if (code == scan::F10) EndProgram(p);
            if (SelectionKey(program, p, code)) return PassEnd::Select;
            break;
        case Poll::C:
            if (code == scan::F10) EndProgram(p);
            if (code == scan::F1 && program.antenna.AntennaControlOn) AskCorrection(program.antenna, p);
            break;
    }
    return PassEnd::Paced;
}

}  // namespace

void SatelliteSetUp(Program& program, Platform& p) {
    Screen& s = p.screen;
    const MessageRows& rows = program.rows;
    SatelliteSection& sat = program.satellite;
    const std::string& name = program.selection.CurrentName;
    // Message rows cleared; the frequency list, its look-up and lines; the receiver at 0.
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
    ClearMessageRow(s, rows.row1);
    StartSatelliteFrequencies(program.frequencies, p, rows, name);
    ResetReceiverControl(program.receiver, program.card, p);
    // The element-set line for 2 s, with the age of an old set by the PC
    // clock's UTC and "SGP4" when SGP4 follows the satellite; when SGP4 was
    // asked for and cannot, the line that says why.
    SatelliteModel model = ChooseSatelliteModel(program.orbit, p, sat.elements);
    const int64_t utc =
        ToMicros(p.clock().Now()) - int64_t{program.configuration.TimeDifference} * 3600 * 1'000'000;
    ShowEpochLine(p, rows, name, sat.elements.set,
                  ElementAgeText(ElementAgeDays(sat.elements.set, utc), p.maxElementAgeDays),
                  EpochLineModelNote(model));
    ShowModelLine(p, rows, model);
    // The previous satellite's attitude label, the mode schedule, this one's attitude.
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
    ClearMessageRow(s, rows.row1);
    if (sat.attitude.AttitudeMode)
        WriteAt(s, 53, 2, std::string(26, ' '));
    else
        WriteAt(s, 1, rows.row1, std::string(26, ' '));
    program.schedule =
        LoadModeSchedule(p, name, rows, program.map.shown,
                         ScheduleLeapYearAt(p.clock().Now(), program.configuration.TimeDifference));
    AttitudeCheck(sat.attitude, p, rows, sat.elements.set, name, program.selection.Slots.first,
                  program.selection.Slots.second);
    // A fresh start: the trend, the start time, the station on the map.
    if (program.tracking.SwitchState != Switching::Switched) {
        ArmRiseSwitch(program.alternation);
        program.tracking.TrendElevation = 0;
        ClearMessageRow(s, rows.row2);
        ClearMessageRow(s, rows.row3);
        StartTime(sat.time, p, ClockSettingsOf(program), sat.elements.set, sat.state.ElevationWhole);
        if (!program.overlay.stationOnMap)
            DrawStationMarker(program.overlay, program.map, s, program.station.Geometry);
    }
    // The two lines under the map.
    s.SetColor(kLightCyan);
    s.Line(30, 200, 150, 200);
    s.Line(20, 204, 150, 204);
    s.SetColor(kYellow);
    DrawFrameLeftEnds(s);
    // The per-satellite constants; the footprint takes its own from the orbit size.
    sat.constants =
        PrepareSatellite(sat.elements.set, sat.time.CurrentDay, program.station.Geometry, sat.attitude);
    sat.constants.Sgp4 = std::move(model.sgp4);
    ResetOrbitNumber(sat.orientation);
    if (program.tracking.SwitchState == Switching::Switched) program.tracking.SwitchState = Switching::Redraw;
}

PassEnd TrackingPass(Program& program, Platform& p) {
    Screen& s = p.screen;
    SatelliteSection& sat = program.satellite;
    TrackingState& tracking = program.tracking;
    const bool firstOfPair = program.selection.CurrentName == program.selection.Slots.first;
    // Keyboard poll A.
    tracking.HeldScan = 0;
    if (const PassEnd e = PollKeyboard(program, p, Poll::A); e != PassEnd::Paced) return e;
    // The satellite at CurrentDay.
    ComputeSatellite(sat.time, sat.elements.set, sat.constants, sat.orientation, sat.state,
                     program.station.Geometry);
    FallBackOnSgp4Error(program.orbit, p, program.rows, sat.elements, sat.constants.Sgp4,
                        sat.state.Sgp4Fault);
    const SatelliteState& st = sat.state;
    // Equal pair names; the pass prediction control, which during a search
    // ends the pass here; the alternation rules 1 and 2.
    EqualPairNames(program);
    switch (PassSearchControl(program, p)) {
        case PassControl::SearchStep:
            return PassEnd::SearchStep;
        case PassControl::SatelliteChanged:
            return PassEnd::SetUp;
        case PassControl::RestOfPass:
            break;
    }
    if (AlternationAfterSearch(program, p) == SatelliteChange::Changed) return PassEnd::SetUp;
    const bool afterSearch = FirstPassAfterSearch(program.passes);
    if (afterSearch) ClearMessageRow(s, program.rows.row2);
    // Without antenna control: the direction line and the elevation marker.
    if (!program.antenna.AntennaControlOn) {
        UpdateDirectionLine(program.overlay, program.map, s, program.station.Geometry,
                            program.start.StartMode, st.AzimuthWhole);
        UpdateSatelliteElevationMarker(program.overlay, program.map, s, st.ElevationWhole);
    }
    // Below the horizon after the pass: the track goes. After a search: the
    // next-satellite file. At the rise: the transponder-mode lines of row 1.
    if (st.ElevationWhole < 0 && program.passes.PassLinesShown && program.overlay.lastTrackIndex > 0)
        DropTrack(program.overlay, program.map, s);
    if (afterSearch) FinishSearch(program, p);
    if (BeginPassLines(program.passes, s, program.rows, st.ElevationWhole))
        ShowScheduleLabels(s, program.schedule);
    // The trend arrow, then keyboard polls B and C.
    const TrendArrow trend = WriteTrendArrow(s, st.Elevation, {tracking.TrendElevation, tracking.TrendDown});
    tracking.TrendElevation = trend.Elevation;
    tracking.TrendDown = trend.Down;
    if (const PassEnd e = PollKeyboard(program, p, Poll::B); e != PassEnd::Paced) return e;
    if (const PassEnd e = PollKeyboard(program, p, Poll::C); e != PassEnd::Paced) return e;
    // The receiver Doppler control, at most every 0.0015 hour.
    const SatelliteFrequencies& f = program.frequencies.tracked;
    BaseMapReceiverMap receiverMap(program.map, s);
    SampleReceiver(program.receiver, program.rit, program.card, p, receiverMap,
                   {st.Range, sat.time.UtcHours, st.ElevationWhole, f.Downlink, f.InitialTuning, f.Correction,
                    program.transmitter.DataNumber, program.start.TestStep > 0, program.configuration.RitBeep,
                    f.Uplink});
    // Alternation rules 3 to 6.
    if (AlternationDuringTracking(program, p) == SatelliteChange::Changed) return PassEnd::SetUp;
    // The transmitter data at a change of the tracked satellite.
    TransmitterDataStep(program.transmitter, program.card, p, program.rows, program.selection.CurrentName);
    // The antenna control, or the F9 hint.
    if (program.antenna.AntennaControlOn) {
        OverlayAntennaMap antennaMap(program.overlay, program.map, s, program.station.Geometry,
                                     program.start.StartMode);
        AntennaCycle(program.antenna, program.supervision, program.card, p, program.configuration, antennaMap,
                     st.AzimuthWhole, st.ElevationWhole);
    } else {
        s.SetColor(kLightRed);
        s.OutTextXY(118, 228, cp437("F9=SEURANTATAULUKOT .LOC       "));
        s.SetColor(kYellow);
    }
    // Right after a change: the marker and the footprint at once.
    if (tracking.SwitchState == Switching::Redraw) {
        DrawMarkerAndFootprint(program.overlay, program.map, s, st.SatEarthFixed,
                               st.RadiusFactor * sat.elements.set.SemiMajorAxis,
                               sat.elements.set.SemiMajorAxis, firstOfPair);
        tracking.SwitchState = Switching::Normal;
    }
    // The status display; the countdown lines.
    const PassPrediction& passes = program.passes;
    WriteStatus(program, p, [&] {
        if (program.schedule.ScheduleKind != ScheduleType::None && passes.SearchIdle)
            ShowCurrentMode(s, program.schedule, st.OrbitPhase, sat.time);
    });
    WriteCountdownLines(program, p);
    // The footprint refresh and the banner line.
    if (FootprintRefreshDue(program.overlay, sat.time.CurrentDay, program.start.TestStep))
        RefreshFootprint(program.overlay, program.map, s, sat.time.CurrentDay, st.SatEarthFixed,
                         st.RadiusFactor * sat.elements.set.SemiMajorAxis, sat.elements.set.SemiMajorAxis,
                         firstOfPair);
    BannerLine(s, program.start.TestStep);
    // The station disc.
    RedrawStationDisc(program.overlay, s);
    // The station's Hamlib devices: a link lost or back.
    DeviceLinesStep(program.devices, p);
    // The clock; the rotator supervision; the day at midnight and the UTC time.
    ReadClock(sat.time, p, ClockSettingsOf(program), sat.elements.set, st.ElevationWhole, false);
    SuperviseAntennas(program.supervision, program.configuration, p);
    AdvanceDay(sat.time);
    WriteUtcTime(s, sat.time.UtcTimeText);
    return PassEnd::Paced;
}

void MarkSwitched(TrackingState& tracking) {
    tracking.SwitchState = Switching::Switched;
}

void StartPulseInterval(TrackingState& tracking, int pulseStep) {
    tracking.PulseInterval = pulseStep;
}

void StartTracking(Program& program, Platform& p) {
    SelectSatellites(program, p, [&] { SatelliteChangeReset(program, p); });
    SatelliteSetUp(program, p);
}

void RunTracking(Program& program, Platform& p) {
    for (;;) {
        StartTracking(program, p);
        for (;;) {
            const PassEnd end = TrackingPass(program, p);
            if (end == PassEnd::Select) break;
            if (end == PassEnd::SetUp) SatelliteSetUp(program, p);
            if (end == PassEnd::Paced) p.EndOfPass();
        }
    }
}

}  // namespace kiertola
