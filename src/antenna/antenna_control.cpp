#include "antenna/antenna_control.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

constexpr double kFirstElevationUnset = 200;

// Texts of an axis at its converter value: the command reached, or (the
// azimuth) the lock's stop holding it where it stood.
constexpr auto kAzReady = cp437(" Suunta: Ohjaus valmis          ");
constexpr auto kAzStopped = cp437(" Suunta: Ohjaus SEIS            ");
constexpr auto kElReady = cp437("Korkeus: Ohjaus valmis         ");

// A converter value held to the converter's byte before it is rounded: a
// value beyond it would wrap round and send the rotator to the other end.
int ConverterByte(double value) {
    if (!(value > 0)) return 0;
    if (value > 255) return 255;
    return static_cast<int>(RoundHalfAway(value));
}

double PcNow(Platform& p, const Configuration& c) {
    return PcUtcHours(p.clock().Now(), c.TimeDifference);
}

void Spaces(Screen& s, int column, int row, int count) {
    WriteAt(s, column, row, std::string(static_cast<std::size_t>(count), ' '));
}

// Where an unanswered measurement leaves a converter that had never been
// written: nothing tells where the rotator stands, and the middle of the
// range is away from both of its ends.
constexpr int kMidScale = 128;

// Measures the selected axis, which leaves its converter where the rotator
// stands and so holds it there. When the comparator never answers, the
// measurement has run the converter up to 255; it goes back to the value it
// had (or to the middle, if it had none), so that the rotator is not sent to
// the end of its range. True when the comparator answered.
bool HoldAxis(PortCard& card, Platform& p) {
    const int axis = card.SelectedAxis;
    const int index = axis == kElevationAxis ? 1 : 0;
    const int before = card.AxisValue[index];
    const Measurement m = MeasureAxis(card, p);
    if (!m.responded && card.AxisValue[index] != before)
        WriteAxisConverter(card, p, axis, before >= 0 ? before : kMidScale);
    return m.responded;
}

// An axis whose control is not on the card: shown, and skipped.
void ShowNotConnected(Screen& s, int axis) {
    if (axis == kElevationAxis) {
        Spaces(s, 48, 14, 31);
        WriteAt(s, 48, 15, cp437("Korkeus: Ei ohjausta           "));
    } else {
        Spaces(s, 13, 14, 32);
        WriteAt(s, 13, 15, cp437(" Suunta: Ei ohjausta            "));
    }
}

// The manual-mode measurement: steps the converter up from 0 until the
// comparator answers (the axis is not driven in manual mode).
std::optional<int> MeasureManualAxis(PortCard& card, Platform& p, int axis, int settleMs) {
    for (int v = 0; v <= 255; ++v) {
        WriteAxisConverter(card, p, axis, v);
        if (settleMs > 0) p.Wait(settleMs);
        if (AxisAtValue(card, p)) return v;
    }
    return std::nullopt;
}

// Whether the selected axis is in automatic mode; one that has just come back
// to it (or is seen for the first time) has its status place cleared and is
// commanded anew.
bool Automatic(PortCard& card, Platform& p, bool& autoFlag, bool& force, int column, int width) {
    if (AxisManual(card, p)) {
        autoFlag = false;
        return false;
    }
    if (!autoFlag) {
        Spaces(p.screen, column, 15, width);
        force = true;
    }
    autoFlag = true;
    return true;
}

void DetectAxis(AntennaState& a, PortCard& card, Platform& p, int axis, const char* tag) {
    SelectAxis(card, p, axis);
    if (!HoldAxis(card, p)) return;
    a.DetectionTags += tag;
    if (a.DetectionTags.size() > 5) a.DetectionTags.resize(5);
}

// Whether the axis gets a command in this cycle: a change above the
// threshold, or a forced one. A command from idle gets the allowance of its
// change; a forced one (after F1, back from manual mode, after F8) the time
// of the axis's whole travel, since the rotator may stand anywhere.
bool Decide(double target, double& lastTarget, bool& force, int state, SupervisionState& sup,
            const Configuration& c, int axis, double fullTravel) {
    const double change = std::fabs(target - lastTarget);
    if (!(change > c.AntennaThreshold) && !force) return false;
    if (force)
        SetAllowance(sup, c, axis, fullTravel);
    else if (state == kIdle)
        SetAllowance(sup, c, axis, change);
    lastTarget = target;
    force = false;
    return true;
}

// An automatic axis that was not written in this cycle. Above the control
// elevation the comparator decides the text and starts a movement; below it
// a movement that has arrived still ends, so that it does not become overdue
// while nothing is steered. The comparator compares the axis with its
// converter, which does not always hold the command: atValue is the text for
// an axis at its converter value, the ready text only when the converter
// holds the command (none while a forced command is still to come).
void WatchAxis(SupervisionState& sup, PortCard& card, Platform& p, const Configuration& c, int axis,
               bool active, int column, std::string_view atValue, std::string_view moving) {
    const int state = axis == kElevationAxis ? sup.ElState : sup.AzState;
    if (!active) {
        if ((state == kMoving || state == kOverdue) && AxisAtValue(card, p)) EndMovement(sup, axis);
        return;
    }
    if (AxisAtValue(card, p)) {
        if (!atValue.empty()) WriteAt(p.screen, column, 15, atValue);
        EndMovement(sup, axis);
    } else {
        WriteAt(p.screen, column, 15, moving);
        if (state == kIdle) StartMovement(sup, axis, PcNow(p, c));
    }
}

// The stop of an overdue axis under the lock, at the pass after it became
// overdue (and the stopped elevation on every pass after). An axis in manual
// mode is left to the manual handling, which ends the stop; a card that is
// gone reads every status line set, the manual one too, so only a connected
// axis counts as manual. One not connected is not measured: the card does not
// drive it. True when the step ends here, connected set to what the card reads.
bool StopStep(SupervisionState& sup, PortCard& card, Platform& p, int axis, bool lock, bool& answered,
              bool& connected) {
    const int state = axis == kElevationAxis ? sup.ElState : sup.AzState;
    if (state <= kMoving || !lock) return false;
    connected = AxisConnected(card, p);
    if (connected && AxisManual(card, p)) return false;
    // An axis the card does not drive is not measured, so what an earlier
    // measurement found stands.
    if (state == kOverdue && connected) answered = HoldAxis(card, p);
    AxisStopped(sup, axis);
    return true;
}

void AzimuthStep(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, const Configuration& c,
                 AntennaMap& m, double azimuth, double elevation) {
    Screen& s = p.screen;
    SelectAxis(card, p, kAzimuthAxis);
    bool answered = true, connected = true;
    if (StopStep(sup, card, p, kAzimuthAxis, c.AzLock, answered, connected)) {
        if (!connected)
            ShowNotConnected(s, kAzimuthAxis);
        else if (answered)
            WriteAt(s, 13, 15, kAzStopped);
        else
            WriteAt(s, 13, 15, cp437(" Suunta: ???                    "));
        // The measurement left the converter where the rotator stood.
        a.AzHeld = connected && answered;
        a.AzStatusShown = true;
        return;
    }
    if (a.StartupDetection) {
        DetectAxis(a, card, p, kAzimuthAxis, "AZ");
        return;
    }
    a.AzCommand = azimuth + a.AzCorrection;
    if (a.AutoAz) {
        a.AntennaAzimuth = NormalDegrees(a.AzCommand);
        m.DirectionLine(a.AntennaAzimuth);
    }
    if (!AxisConnected(card, p)) {
        ShowNotConnected(s, kAzimuthAxis);
        a.AzStatusShown = true;
        return;
    }
    CheckManualAzimuth(a, sup, card, p, m);
    if (!a.AutoAz) return;
    if (a.SendAz) {
        const double value = AzimuthToConverter(a.Calibration, a.AzCommand);
        if (LongWayRound(a.Calibration, a.LastAzValue, value))
            SetLongWay(sup, kAzimuthAxis, AzimuthTravel(a.Calibration));
        a.LastAzValue = value;
        WriteAxisConverter(card, p, kAzimuthAxis, ConverterByte(value));
        a.AzHeld = false;
        return;
    }
    const bool active = elevation >= a.ControlElevation;
    if (active) a.AzStatusShown = true;
    const std::string_view atValue = a.AzHeld ? kAzStopped : a.ForceAz ? std::string_view() : kAzReady;
    WatchAxis(sup, card, p, c, kAzimuthAxis, active, 13, atValue, cp437(" Suunta: Muuttuu                "));
}

void ElevationStep(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p,
                   const Configuration& c, AntennaMap& m, double elevation) {
    Screen& s = p.screen;
    SelectAxis(card, p, kElevationAxis);
    bool connected = true;
    if (StopStep(sup, card, p, kElevationAxis, c.ElLock, a.ElStopAnswered, connected)) {
        if (!connected)
            ShowNotConnected(s, kElevationAxis);
        else if (a.ElStopAnswered)
            WriteAt(s, 48, 15, cp437("Korkeus: Ohjaus SEIS            "));
        else
            WriteAt(s, 48, 15, cp437("Korkeus: ???                   "));
        return;
    }
    if (a.StartupDetection) {
        DetectAxis(a, card, p, kElevationAxis, "EL");
        return;
    }
    a.ElCommand = std::min(std::max(elevation + a.ElCorrection, 0.0), a.Calibration.Elevation.ElMax);
    if (!AxisConnected(card, p)) {
        ShowNotConnected(s, kElevationAxis);
        return;
    }
    CheckManualElevation(a, sup, card, p, m, elevation);
    if (!a.AutoEl) return;
    m.ElevationMarkers(a.ElCommand, elevation);
    if (a.SendEl) {
        WriteAxisConverter(card, p, kElevationAxis,
                           ConverterByte(ElevationToConverter(a.Calibration, a.ElCommand)));
        return;
    }
    WatchAxis(sup, card, p, c, kElevationAxis, elevation >= a.ControlElevation, 48,
              a.ForceEl ? std::string_view() : kElReady, cp437("Korkeus: Muuttuu               "));
}

// A correction is an offset of a few degrees; an answer beyond a whole turn
// either way is a slip of the keys, asked again like an answer that is no
// number. Within it the question shows the correction in at most four places.
constexpr double kLargestCorrection = 360;

// Row 14 from column to its end: the key bar under the question, an answer
// of an earlier question.
void ClearCorrectionRow(Screen& s, int column) {
    Spaces(s, column, 14, kTextColumns + 1 - column);
}

// One correction question at column, row 14, until a number within a whole
// turn is typed. The answer stays on the row, its last column left for the
// cursor: keys beyond it are not taken.
double AskOneCorrection(Platform& p, int column, std::string_view prompt, double current) {
    Screen& s = p.screen;
    for (;;) {
        ClearCorrectionRow(s, column);
        WriteAt(s, column, 14, std::string(prompt) + FormatWhole(current, 3) + ") ? ");
        const std::size_t room = static_cast<std::size_t>(kTextColumns - s.WhereX());
        const NumberRead typed = ParseReal(ReadLine(p.keyboard(), s, room));
        if (typed.isNumber && std::fabs(typed.value) <= kLargestCorrection) return typed.value;
    }
}

}  // namespace

void DetectAntennas(AntennaState& a, PortCard& card, Platform& p, int row1, int row2, int row3) {
    Screen& s = p.screen;
    Keyboard& k = p.keyboard();
    a.StartupDetection = true;
    uint8_t lastExtended = 0;
    for (;;) {
        a.DetectionTags.clear();
        DetectAxis(a, card, p, kAzimuthAxis, "AZ");
        DetectAxis(a, card, p, kElevationAxis, "EL");
        if (a.DetectionTags == "AZEL" || a.DetectionTags == "ELAZ") {
            a.AntennaControlOn = true;
            break;
        }
        s.TextColor(kWhite + kBlink);
        if (a.DetectionTags == "EL") {
            WriteAt(s, 19, row1, cp437(" Automaattinen suunnan ohjaus EI käytössä  "));
            p.sound().Tone(300);
            p.Wait(2000);
            p.sound().NoTone();
        } else if (a.DetectionTags == "AZ") {
            WriteAt(s, 19, row1, cp437(" Automaattinen korkeuden ohjaus EI käytössä"));
            p.sound().Tone(800);
            p.Wait(2000);
            p.sound().NoTone();
        } else {
            s.TextColor(kWhite);
            WriteAt(s, 19, row1, cp437(" Suunta- ja korkeusohjaus POISSA käytöstä  "));
        }
        WriteAt(s, 15, row2, kYellow, cp437("Ei antennien ohjausta <F2>   Jos antennien ohjaus,"));
        WriteAt(s, 15, row3, cp437("kytke "));
        WriteIn(s, kLightRed, cp437("VASTA NYT "));
        WriteIn(s, kYellow, cp437("sekä Az- että El-automaattiohjaus"));
        if (k.KeyPressed() && k.ReadKey() == 0) lastExtended = k.ReadKey();
        if (lastExtended == scan::F2) break;
        if (lastExtended == scan::F10) {
            s.TextMode();
            throw ProgramExit{0, "the operator ended the program with F10"};
        }
        // Without a card nothing here takes time: pace the rounds as passes
        // of the loop, so that the screen and the keys keep up.
        p.EndOfPass();
    }
    a.StartupDetection = false;
    s.TextColor(kYellow);
    if (a.AntennaControlOn) {
        a.Calibration = LoadCalibration(p);
        a.ControlElevation = a.Calibration.Elevation.ElControlFrom;
    }
}

void AntennaCycle(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, const Configuration& c,
                  AntennaMap& m, double azimuthWhole, double elevationWhole) {
    const double e = elevationWhole;
    const double from = a.Calibration.Elevation.ElControlFrom;
    if (a.FirstElevation == kFirstElevationUnset) {
        a.FirstElevation = e;
    } else if (a.FirstElevation < 0 && e < a.FirstElevation) {
        a.FirstElevation = 100;
        a.ControlElevation = from;
    }
    if (e < from && e <= 0) a.ControlElevation = from;

    if (e >= a.ControlElevation) {
        if (e > 1 && e > from) a.ControlElevation = 0;
        a.SendAz = Decide(azimuthWhole, a.LastAzTarget, a.ForceAz, sup.AzState, sup, c, kAzimuthAxis,
                          AzimuthTravel(a.Calibration));
        a.SendEl = Decide(e, a.LastElTarget, a.ForceEl, sup.ElState, sup, c, kElevationAxis,
                          ElevationTravel(a.Calibration));
    } else {
        if (a.AutoAz && a.AutoEl) {
            Screen& s = p.screen;
            if (a.AzStatusShown) {
                Spaces(s, 14, 15, 31);
                a.AzStatusShown = false;
            }
            s.SetColor(kLightRed);
            s.OutTextXY(102, 228, cp437("F9=SEURANTATAULUKOT .LOC       "));
            s.SetColor(kYellow);
            WriteAt(
                s, 48, 15,
                std::string(cp437("Ohjaus, kun korkeus > ")) + FormatWhole(a.ControlElevation, 3) + "     ");
        }
        // Also with one axis manual: an old command is not written again on
        // every pass while nothing is steered.
        a.SendAz = a.SendEl = false;
    }
    MaintainAntennas(a, sup, card, p, c, m, azimuthWhole, elevationWhole);
}

void MaintainAntennas(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p,
                      const Configuration& c, AntennaMap& m, double azimuthWhole, double elevationWhole) {
    AzimuthStep(a, sup, card, p, c, m, azimuthWhole, elevationWhole);
    ElevationStep(a, sup, card, p, c, m, elevationWhole);
}

void CheckManualAzimuth(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, AntennaMap& m) {
    Screen& s = p.screen;
    if (Automatic(card, p, a.AutoAz, a.ForceAz, 13, 32)) return;
    EndMovement(sup, kAzimuthAxis);
    a.AzStatusShown = true;
    const std::optional<int> v = MeasureManualAxis(card, p, kAzimuthAxis, 1);
    if (!v) {
        WriteAt(s, 13, 15, cp437(" Suunta: ???                    "));
        return;
    }
    // The lowest values are where a comparator answers with no rotator on the axis.
    if (*v > 3) a.AntennaAzimuth = NormalDegrees(ConverterToAzimuth(a.Calibration, *v));
    WriteAt(s, 13, 15,
            std::string(cp437(" Käsinohjaus Suunta: ")) + FormatWhole(a.AntennaAzimuth, 3) + "       ");
    m.DirectionLine(a.AntennaAzimuth);
}

void CheckManualElevation(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, AntennaMap& m,
                          double elevationWhole) {
    Screen& s = p.screen;
    if (Automatic(card, p, a.AutoEl, a.ForceEl, 48, 31)) return;
    EndMovement(sup, kElevationAxis);
    const std::optional<int> v = MeasureManualAxis(card, p, kElevationAxis, 0);
    if (!v) {
        WriteAt(s, 48, 15, cp437("Korkeus: ???                   "));
        return;
    }
    const double antennaElevation = ConverterToElevation(a.Calibration, *v);
    WriteAt(s, 48, 15,
            std::string(cp437("Käsinohjaus Korkeus: ")) + FormatWhole(antennaElevation, 3) + "      ");
    m.ElevationMarkers(antennaElevation, elevationWhole);
}

void ResetAntennaControl(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p) {
    a.ControlElevation = a.Calibration.Elevation.ElControlFrom;
    a.ForceAz = a.ForceEl = true;
    a.FirstElevation = kFirstElevationUnset;
    ResetSupervision(sup, AzimuthTravel(a.Calibration), ElevationTravel(a.Calibration));
    a.ElStopAnswered = true;
    a.AzHeld = false;
    // Without antenna control the operator has not given the rotator to the
    // program: it is not touched.
    if (a.AntennaControlOn) HoldAxis(card, p);
    a.StartupDetection = false;
}

void AskCorrection(AntennaState& a, Platform& p) {
    Screen& s = p.screen;
    if (a.AutoAz) {
        ClearCorrectionRow(s, 4);
        a.AzCorrection = AskOneCorrection(p, 14, cp437("Suuntakorjaus (on "), a.AzCorrection);
    }
    if (a.AutoEl) a.ElCorrection = AskOneCorrection(p, 48, cp437("Korkeuskorjaus (on "), a.ElCorrection);
    a.ForceAz = a.ForceEl = true;
    ClearCorrectionRow(s, 4);
}

void ReleaseAntennaLock(AntennaState& a, SupervisionState& sup) {
    if (!a.AntennaControlOn) return;
    if (ReleaseAxis(sup, kAzimuthAxis) || a.AzHeld) a.ForceAz = true;
    if (ReleaseAxis(sup, kElevationAxis)) {
        a.ForceEl = true;
        a.ElStopAnswered = true;
    }
}

}  // namespace kiertola
