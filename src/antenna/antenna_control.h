// Automatic antenna control: the start-up detection of the two axes, the
// per-pass decision of when to command the rotator (threshold on the change
// of direction, a control elevation with hysteresis), the axis steps that
// write the converters, watch the comparators and measure an axis in manual
// mode, the antenna's direction line and elevation markers on the map, the
// stop of an overdue axis under the lock, F1's direction correction and F8's
// release of the lock.
//
// The tracking loop calls, in its pass: AntennaCycle (antenna control on),
// then SuperviseAntennas (supervision.h) after the clock reading; F1 calls
// AskCorrection, F8 ReleaseAntennaLock; the satellite change calls
// ResetAntennaControl (which also measures the axis selected last), and the
// selection keys and the alternation set ForceAz and ForceEl. Start-up calls
// DetectAntennas, which loads the calibration when both axes answer.
#pragma once

#include <string>

#include "antenna/calibration.h"
#include "antenna/port_card.h"
#include "antenna/supervision.h"
#include "config/configuration.h"
#include "platform/platform.h"

namespace kiertola {

struct AntennaState {
    bool AntennaControlOn = false;  // both axes answered at start-up
    bool StartupDetection = true;   // the axis steps measure instead of steering
    std::string DetectionTags;      // "AZ", "EL" of the axes that answered, up to 5 characters
    bool AutoAz = false, AutoEl = false;
    double AzCorrection = 0, ElCorrection = 0;  // degrees, F1
    double AzCommand = 0, ElCommand = 0;        // wanted antenna direction, corrections included
    double LastAzTarget = 0, LastElTarget = 0;  // satellite direction at the last command
    bool ForceAz = false, ForceEl = false;      // command anew whatever the change
    bool SendAz = false, SendEl = false;        // write the converter in this cycle
    double LastAzValue = 0;                     // converter value of the last azimuth command
    double ControlElevation = 0;                // steering is active from this elevation up
    double FirstElevation = 200;                // of the first cycle after a change; 200 not yet
    bool AzStatusShown = false;                 // an azimuth text stands on row 15
    double AntennaAzimuth = 0;                  // where the map's direction line points, 0..360
    bool ElStopAnswered = true;                 // the lock's measurement found the elevation
    bool AzHeld = false;  // the lock's stop holds the azimuth where it stood, off the command
    CalibrationTables Calibration;
};

// The map the antenna control draws on, given by the program: the direction
// line from the station along the antenna's azimuth (0..360), redrawn when the
// azimuth changes or when the start mode asks for it on every pass, and the
// antenna's and the satellite's elevation markers.
class AntennaMap {
public:
    virtual ~AntennaMap() = default;
    virtual void DirectionLine(double azimuthDeg) = 0;
    virtual void ElevationMarkers(double antennaElevationDeg, double satelliteElevationDeg) = 0;
};

// The start-up detection on the three message rows: measures both axes until
// both answer (antenna control on, the calibration loaded) or the operator
// presses F2 (no antenna control); F10 ends the program. Each round is paced
// as a pass of the loop.
void DetectAntennas(AntennaState& a, PortCard& card, Platform& p, int row1, int row2, int row3);

// One pass of the antenna control for the satellite's whole-degree azimuth and
// elevation: the control elevation, the commands, then MaintainAntennas.
void AntennaCycle(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, const Configuration& c,
                  AntennaMap& m, double azimuthWhole, double elevationWhole);
// The azimuth step, then the elevation step.
void MaintainAntennas(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p,
                      const Configuration& c, AntennaMap& m, double azimuthWhole, double elevationWhole);
// Inside the axis steps, with that axis selected: an axis in manual mode is
// measured and shown; one just back from it is commanded anew.
void CheckManualAzimuth(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, AntennaMap& m);
void CheckManualElevation(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p, AntennaMap& m,
                          double elevationWhole);

// The satellite change: control elevation, force flags, movement records
// reset; with antenna control on, the axis selected last is measured, which
// holds it where it stands.
void ResetAntennaControl(AntennaState& a, SupervisionState& sup, PortCard& card, Platform& p);

// F1 with antenna control on: asks the correction of each automatic axis on
// row 14 (a manual axis keeps its own) and commands both axes anew.
void AskCorrection(AntennaState& a, Platform& p);

// F8 with antenna control on: an overdue or stopped axis goes back to idle
// and is commanded anew, as is an azimuth the lock holds.
void ReleaseAntennaLock(AntennaState& a, SupervisionState& sup);

}  // namespace kiertola
