// The station's radio beside the receiver latch (a Hamlib radio, --rig): with
// frequency control, every receiver update that computes the receive
// frequency tunes the radio to it. When the list gives the satellite an
// up-link and the radio has a second VFO, the transmit side is tuned so that
// the satellite hears the operator on the up-link; a radio without one gets
// the receive side alone, told once per satellite start on the device row.
//
// The operator's dial: when the radio reads back more than 100 Hz from what
// it had taken from the program, the dial is the operator's tuning from then
// on, kept as an offset from the receive frequency and added to it at every
// later update until the next satellite start, and row 12 shows the tuned
// frequency. The transmit side keeps to the up-link: the list holds no sense
// of the transponder (inverting or not), so moving the up-link with the
// operator's receive tuning could as well move it the wrong way, while the
// up-link as the list gives it is where the satellite is to hear the operator.
#pragma once

#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/station_links.h"

namespace kiertola {

// A dial farther than this from what the program set is the operator's.
inline constexpr double kOperatorTurnHz = 100;

// Kept from one satellite start to the next, with the receiver's state.
struct RadioTuning {
    double OperatorOffsetHz = 0;       // the operator's tuning: added to the receive frequency
    bool OperatorTuned = false;        // the dial has been turned since the satellite start
    std::optional<double> AskedHz;     // the receive frequency last given to the radio
    double AskedFrxHz = 0;             // the receive frequency of the update that gave it, without the offset
    std::optional<double> TransmitHz;  // the transmit frequency last given, none: the receive side alone
    bool NoSplitShown = false;         // the line of a radio without a second VFO, written for this satellite
};

// The transmit frequency (MHz) that the satellite, closing at closingKmh,
// hears on the up-link: the down-link's shift turned around, so that the
// shift of the satellite's motion brings it back to the up-link.
double UplinkTransmitFrequency(double uplinkMhz, double closingKmh);

// The operator's offset (Hz) when the reading shows the dial more than 100 Hz
// from the last receive frequency the program asked, read after the radio
// had taken it; none when the dial is where the program put it, when the
// reading is older than that tuning (or the radio refused it), and when the
// dial shows the transmit frequency the program set.
std::optional<double> OperatorOffset(const RadioTuning& tuning, const RadioReading& reading);

// One update's tuning of the radio: the operator's dial taken first, then the
// receive frequency frx (MHz) plus the operator's offset, and the transmit
// side for an up-link (MHz, 0 when none) when the radio has a second VFO,
// else the device row's line once. Gives the receive frequency tuned, MHz.
double TuneRadio(RadioTuning& tuning, RadioLink& radio, Screen& s, double frxMhz, double uplinkMhz,
                 double closingKmh);

// The text of row 12 at column 53 once the operator has tuned: the tuned
// receive frequency, as wide as the dial frequency's line.
std::string TunedFrequencyLine(double tunedMhz);

}  // namespace kiertola
