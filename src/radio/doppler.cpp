/*
 * Turns successive range samples into a Doppler-corrected receive frequency, shows it and applies
 * it. On each pass SampleReceiver compares the new sample with the one held in ReceiverControl,
 * and once enough time has gone by UpdateReceiver computes the figures, writes the two rows and
 * drives the RIT converter and the station's radio. The texts are kept in the same state, so they
 * can be written again without a new computation. A satellite start must reset that state before
 * its first sample.
 */
#include "radio/doppler.h"

#include <cmath>
#include <string>

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"
#include "radio/frequency_list.h"

namespace kiertola {

namespace {

constexpr int kColumn = 53;
constexpr int kShiftRow = 11, kFrequencyRow = 12;

// A line at column 53 of row 11 or 12, yellow, kept for RewriteFrequencyLines.
void WriteLine(ReceiverControl& rx, Screen& s, int row, const std::string& text) {
    // The texts end in blanks that wipe the tail of a longer one written before, as the row is not
    // cleared first.
    WriteAt(s, kColumn, row, kYellow, text);
    (row == kShiftRow ? rx.ShiftLine : rx.FrequencyLine) = text;
}

// Rows 17 to 22 in test mode: the RIT result, the table's range, the
// correction and the transmitter number; rows 21 and 22 stay once written.
void TestModeLines(Screen& s, const RitTable& rit, const ReceiverInputs& in, double x) {
    WriteAt(s, 1, 17, kLightGreen,
            cp437("Data=").str() + FormatWhole(rit.LastData, 3) + cp437(" Urit=").str() +
                FormatFixed(rit.LastVoltage, 6, 3) + cp437(" V  ").str());
    WriteIn(s, kYellow,
            rit.Descending ? cp437("Taajuus laskee datan ja RIT-jännitteen kasvaessa")
                           : cp437("Taajuus nousee datan ja RIT-jännitteen kasvaessa"));
    WriteAt(s, 1, 18, x > rit.Fmax ? kLightCyan : kYellow,
            cp437("Maks Frit=").str() + FormatFixed(rit.Fmax, 5, 1) + cp437(" kHz").str());
    WriteIn(s, x < rit.Fmin ? kLightCyan : kYellow,
            cp437("  Min Frit=").str() + FormatFixed(rit.Fmin, 5, 1) +
                cp437(" kHz     Frx taajuuskorjaus ").str() + FormatFixed(in.CorrectionKhz, 5, 2) +
                cp437(" kHz").str());
    WriteAt(s, 1, 19, cp437("Tx-data ").str() + FormatWhole(in.TransmitterData, 3));
    s.TextColor(kLightCyan);
    const std::string tuning = cp437("Alkuviritystaajuus ").str() + FormatFixed(in.InitialTuning, 8, 4);
    // A shift above Fmax means that the receive frequency lies above the initial tuning frequency,
    // so the tuning was too low.
    if (x > rit.Fmax && in.ElevationWhole > -5)
        WriteAt(s, 1, 21, tuning + cp437(" MHz oli ainakin kerran matala, kun El > -5").str());
    if (x < rit.Fmin && in.ElevationWhole > -5)
        WriteAt(s, 1, 22, tuning + cp437(" MHz oli ainakin kerran korkea, kun EL > -5").str());
    s.TextColor(kYellow);
}

// The forms of an update at E <= -89, which show the range rate or the last
// receive frequency and leave the figures and the converter as they were.
void FarSideLine(ReceiverControl& rx, Screen& s, ReceiverMap& map, const ReceiverInputs& in,
                 double elapsedHours) {
    if (FrequencyControlOn(in.InitialTuning)) {
        // Frx is not computed here; it is the value of the last full update, or 0 when there has
        // been none since the reset.
        WriteLine(rx, s, kFrequencyRow,
                  cp437("Frx = ").str() + FormatFixed(rx.Frx, 8, 4) + cp437(" MHz   ").str());
        return;
    }
    // The stored shift text goes together with its picture, or RewriteFrequencyLines would bring
    // it back.
    map.RestoreLinesArea();
    rx.ShiftLine.clear();
    // Speed is cut to tens: 12345 km/h closing gives v = 1234 and shows 12340. A slow retreat of 7
    // km/h truncates to minus zero, which passes v >= 0 and shows as approaching at 0.
    const double v = std::trunc((in.Range - rx.RangePrev) / -elapsedHours / 10);
    WriteLine(rx, s, kFrequencyRow,
              (v >= 0 ? cp437(" Lähestyi ").str() : cp437(" Loittoni ").str()) +
                  FormatWhole(std::fabs(10 * v), 6) + cp437(" km/h   ").str());
}

}  // namespace

// From 23.999 to 0.001 the difference is -23.998, which becomes 0.002 hours; the opposite step
// gives -0.002.
double HoursSinceSample(double hours, double hoursPrev) {
    const double d = hours - hoursPrev;
    if (d < -12) return d + 24;
    if (d > 12) return d - 24;
    return d;
}

// elapsedHours must not be 0. A range that falls 21.6 km in 0.002 hours closes at 10800 km/h,
// which is 10 Hz per MHz, or 1.45 kHz on a 145 MHz down-link. The correction is added as it is and
// does not enter the shift.
DopplerFigures DopplerOf(double range, double rangePrev, double elapsedHours, double downlinkMhz,
                         double correctionKhz) {
    const double closingKmh = (range - rangePrev) / -elapsedHours;
    return {downlinkMhz + correctionKhz / 1000 + downlinkMhz * closingKmh / kLightKmPerHour,
            closingKmh / kHzPerMhzDivisor, closingKmh};
}

bool FrequencyControlOn(double initialTuningMhz) {
    return initialTuningMhz > kFrequencyControlMinMhz;
}

double DialFrequency(double initialTuningMhz, double fmaxKhz) {
    return initialTuningMhz - fmaxKhz / 1000;
}

double RitShiftFor(double frxMhz, double initialTuningMhz, double fmaxKhz) {
    return fmaxKhz + 1000 * (frxMhz - initialTuningMhz);
}

void UpdateReceiver(ReceiverControl& rx, RitTable& rit, PortCard& card, Platform& p, ReceiverMap& map,
                    const ReceiverInputs& in, double elapsedHours) {
    Screen& s = p.screen;
    if (in.ElevationWhole <= -89) return FarSideLine(rx, s, map, in, elapsedHours);
    const DopplerFigures f = DopplerOf(in.Range, rx.RangePrev, elapsedHours, in.Downlink, in.CorrectionKhz);
    rx.Frx = f.Frx;
    rx.Doppler = f.D;
    const std::string frxLine = cp437(" Frx = ").str() + FormatFixed(f.Frx, 8, 4) + cp437(" MHz     ").str();
    // Without frequency control the update ends here: neither the radio nor the RIT converter is
    // touched.
    if (!FrequencyControlOn(in.InitialTuning)) {
        if (in.Downlink > 0)
            WriteLine(rx, s, kFrequencyRow, frxLine);
        else
            WriteLine(rx, s, kFrequencyRow,
                      cp437(" Doppler ").str() +
                          (f.D >= 0 ? cp437(" +").str() + FormatWhole(f.D, 3)
                                    : cp437("-").str() + FormatWhole(-f.D, 3)) +
                          cp437(" Hz/MHz    ").str());
        return;
    }
    std::string frequencyLine =
        in.TestMode ? frxLine
                    : cp437(" Fset= ").str() + FormatFixed(DialFrequency(in.InitialTuning, rit.Fmax), 8, 4) +
                          cp437(" MHz     ").str();
    // The station's radio is tuned to the receive frequency, with the
    // operator's tuning once the dial has been turned; row 12 then shows it.
    if (p.radio != nullptr && in.Downlink > 0) {
        const double tuned = TuneRadio(rx.Radio, *p.radio, s, f.Frx, in.Uplink, f.ClosingKmh);
        if (rx.Radio.OperatorTuned) frequencyLine = TunedFrequencyLine(tuned);
    }
    WriteLine(rx, s, kFrequencyRow, frequencyLine);
    const double x = RitShiftFor(f.Frx, in.InitialTuning, rit.Fmax);
    rx.RitShift = x;
    // Both limits count as within range. Outside them SetRit is not called, so the converter keeps
    // its last setting and only the warning replaces the shift.
    if (rit.Fmin <= x && x <= rit.Fmax) {
        SetRit(rit, card, p, x);
        WriteLine(rx, s, kShiftRow,
                  cp437(" Frit= ").str() + FormatFixed(x, 5, 1) + cp437("    kHz     ").str());
        // LastByte follows the data even when no beep is wanted. It starts at 0, the value the
        // reset writes to the converter, so a first result of 0 is no change.
        if (rit.LastData != rx.LastByte) {
            if (in.TestMode || in.BeepOnRitChange) s.Write(cp437("\a"));
            rx.LastByte = rit.LastData;
        }
    }
    if (x > rit.Fmax) WriteLine(rx, s, kShiftRow, cp437(" Maks Frit ylitetty ").str());
    if (x < rit.Fmin) WriteLine(rx, s, kShiftRow, cp437(" Min  Frit alitettu ").str());
    // Comes after SetRit, so that the data and voltage shown belong to this update when the shift
    // was within range.
    if (in.TestMode) TestModeLines(s, rit, in, x);
}

void SampleReceiver(ReceiverControl& rx, RitTable& rit, PortCard& card, Platform& p, ReceiverMap& map,
                    const ReceiverInputs& in) {
    if (rx.RangePrev != 0 && rx.TimePrev != 0) {
        const double elapsed = HoursSinceSample(in.UtcHours, rx.TimePrev);
        // The old sample must stay stored here. Replacing it on each pass would keep the elapsed
        // time near zero, and with passes closer together than the interval no update would come.
        if (std::fabs(elapsed) <= kReceiverSampleHours) return;
        UpdateReceiver(rx, rit, card, p, map, in, elapsed);
    }
    // Stored only after the update, which still needs the previous range. An update on the far
    // side of the Earth also moves the sample on.
    rx.RangePrev = in.Range;
    rx.TimePrev = in.UtcHours;
}

void RewriteFrequencyLines(const ReceiverControl& rx, Screen& s) {
    if (!rx.ShiftLine.empty()) WriteAt(s, kColumn, kShiftRow, kYellow, rx.ShiftLine);
    if (!rx.FrequencyLine.empty()) WriteAt(s, kColumn, kFrequencyRow, kYellow, rx.FrequencyLine);
}

void ResetReceiverControl(ReceiverControl& rx, PortCard& card, Platform& p) {
    // This also starts the radio's tuning state afresh, including the operator's own tuning.
    rx = {};
    WriteReceiverConverter(card, p, 0);
}

// Without this the difference between two satellites' ranges would be taken for motion and give a
// false shift.
void ForgetReceiverSample(ReceiverControl& rx) {
    rx.RangePrev = 0;
    rx.TimePrev = 0;
}

}  // namespace kiertola
