// Receiver Doppler control: every 0.0015 hour of UTC the change of the range
// gives the Doppler shift of the down-link. With frequency control (a tuning
// frequency above 10 MHz) the receiver stays on a fixed dial frequency and the
// RIT converter adds the shift that brings it to the corrected frequency; the
// lines at column 53 of rows 11 and 12 show the dial frequency, the RIT shift
// and the range warnings. Without it they show the corrected receive frequency,
// or the shift in Hz per MHz when the down-link is not known. A station radio
// (a Hamlib one) is tuned at the same updates (radio_tuning.h).
#pragma once

#include <string>

#include "antenna/port_card.h"
#include "platform/platform.h"
#include "radio/radio_tuning.h"
#include "radio/rit_table.h"

namespace kiertola {

inline constexpr double kReceiverSampleHours = 0.0015;         // 5.4 s between updates
inline constexpr double kLightKmPerHour = 108000.0 * 10000.0;  // the program's speed of light, km/h
inline constexpr double kHzPerMhzDivisor = 1080.0;             // km/h to Hz per MHz, by the same speed

// Kept between updates, from one satellite start to the next.
struct ReceiverControl {
    double RangePrev = 0;  // km, of the previous sample; 0 with TimePrev 0: none yet
    double TimePrev = 0;   // UTC hours of the previous sample
    double Frx = 0;        // receive frequency of the last update, MHz
    double Doppler = 0;    // Hz per MHz
    double RitShift = 0;   // the RIT shift x the last update asked for, kHz
    int LastByte = 0;      // the byte last sent to the receiver converter, for the beep
    // The texts last written at column 53 of rows 11 (the shift) and 12 (the
    // frequency), CP437; empty when the row holds none.
    std::string ShiftLine, FrequencyLine;
    RadioTuning Radio;  // the station's radio, when there is one
};

// The map under the receiver's lines, given by the program: the area from
// column 53 of row 11 put back from the image saved when the map was drawn,
// which takes the shift line away.
class ReceiverMap {
public:
    virtual ~ReceiverMap() = default;
    virtual void RestoreLinesArea() = 0;
};

// What one pass gives the control: the satellite now, its frequencies (from
// the frequency list; all 0 when the satellite is not in it) and the settings
// of the run.
struct ReceiverInputs {
    double Range = 0;           // km
    double UtcHours = 0;        // time of day, 0..24
    double ElevationWhole = 0;  // whole degrees, as the look angles give it
    double Downlink = 0;        // MHz, 0 when none
    double InitialTuning = 0;   // MHz; above 10 MHz the RIT control is on
    double CorrectionKhz = 0;   // receive correction, kHz
    int TransmitterData = 0;    // shown in test mode
    bool TestMode = false;      // a time step above 0
    bool BeepOnRitChange = false;
    double Uplink = 0;  // MHz, 0 when none: the radio's transmit side
};

// The hours from the previous sample to this one. Across 00:00 UTC the time
// of day restarts, so a drop of more than 12 hours counts a day more, and a
// rise of more than 12 hours (a clock stepped back over midnight) a day less.
double HoursSinceSample(double hours, double hoursPrev);

// The Doppler figures of one update from two samples `elapsedHours` apart: Frx
// in MHz (the corrected down-link; a falling range gives a positive shift), D
// in Hz per MHz, and the closing speed they come from.
struct DopplerFigures {
    double Frx = 0;
    double D = 0;
    double ClosingKmh = 0;
};
DopplerFigures DopplerOf(double range, double rangePrev, double elapsedHours, double downlinkMhz,
                         double correctionKhz);

bool FrequencyControlOn(double initialTuningMhz);
// The dial frequency the receiver is left on, MHz.
double DialFrequency(double initialTuningMhz, double fmaxKhz);
// The shift x (kHz) the RIT adds to the dial frequency to reach frx.
double RitShiftFor(double frxMhz, double initialTuningMhz, double fmaxKhz);

// Sampling and update, on every pass of the tracking loop. The first pass
// after a reset only stores the sample; afterwards an update is made when more
// than 0.0015 hour has passed since the stored sample, which then becomes this
// one. A sample taken earlier than the stored one (the clock stepped back)
// updates too: the range was longer at the earlier instant of a closing
// satellite, so the shift keeps its sign either way.
void SampleReceiver(ReceiverControl& rx, RitTable& rit, PortCard& card, Platform& p, ReceiverMap& map,
                    const ReceiverInputs& in);

// The update itself, for the sample `in` taken elapsedHours after rx's
// (below 0: before it).
void UpdateReceiver(ReceiverControl& rx, RitTable& rit, PortCard& card, Platform& p, ReceiverMap& map,
                    const ReceiverInputs& in, double elapsedHours);

// The two lines of the last update written again, over a map area restored
// from its saved image (the return from the tracking tables).
void RewriteFrequencyLines(const ReceiverControl& rx, Screen& s);

// At every satellite start: the sample and the figures forgotten, and 0 written
// to the receiver converter.
void ResetReceiverControl(ReceiverControl& rx, PortCard& card, Platform& p);

// At a satellite change: the sample forgotten, so that the first pass after
// it stores one and makes no update; the figures and lines stay until the
// new satellite's start resets them.
void ForgetReceiverSample(ReceiverControl& rx);

}  // namespace kiertola
