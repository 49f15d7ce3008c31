/*
 * Keeps the radio on the computed receive frequency while letting the operator's dial add to it.
 * TuneRadio reads the radio first, and OperatorOffset compares that reading with what the previous
 * call stored in RadioTuning; only then are the new frequencies sent and stored for the next
 * comparison. Callers work in MHz, the radio and the kept state in Hz.
 */
#include "radio/radio_tuning.h"

#include <cmath>

#include "core/message_rows.h"
#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"
#include "radio/doppler.h"

namespace kiertola {

double UplinkTransmitFrequency(double uplinkMhz, double closingKmh) {
    return uplinkMhz / (1 + closingKmh / kLightKmPerHour);
}

std::optional<double> OperatorOffset(const RadioTuning& tuning, const RadioReading& reading) {
    if (!tuning.AskedHz || !reading.dialHz || reading.dialSetHz != tuning.AskedHz) return std::nullopt;
    const double dial = *reading.dialHz;
    if (std::fabs(dial - *tuning.AskedHz) <= kOperatorTurnHz) return std::nullopt;
    if (tuning.TransmitHz && std::fabs(dial - *tuning.TransmitHz) <= kOperatorTurnHz) return std::nullopt;
    // Measured from AskedFrxHz because AskedHz already holds the earlier offset: with 145900000
    // computed, 145900500 asked and the dial at 145900800, the offset becomes 800 Hz, not 300.
    return dial - tuning.AskedFrxHz;
}

double TuneRadio(RadioTuning& tuning, RadioLink& radio, Screen& s, double frxMhz, double uplinkMhz,
                 double closingKmh) {
    const RadioReading reading = radio.Read();
    if (const std::optional<double> offset = OperatorOffset(tuning, reading)) {
        tuning.OperatorOffsetHz = *offset;
        tuning.OperatorTuned = true;
    }
    const double frxHz = frxMhz * 1e6;
    const double receiveHz = frxHz + tuning.OperatorOffsetHz;
    // Cleared only after OperatorOffset has used the previous value; it stays empty when the
    // receive side is tuned alone.
    tuning.TransmitHz.reset();
    if (uplinkMhz > 0 && reading.split) {
        tuning.TransmitHz = UplinkTransmitFrequency(uplinkMhz, closingKmh) * 1e6;
    } else if (uplinkMhz > 0 && !tuning.NoSplitShown) {
        WriteDeviceLine(s, kYellow,
                        cp437("Radiossa ei toista VFO:ta: vain vastaanottotaajuutta ohjataan (").str() +
                            radio.Where() + ")");
        tuning.NoSplitShown = true;
    }
    radio.Tune(receiveHz, tuning.TransmitHz);
    tuning.AskedHz = receiveHz;
    tuning.AskedFrxHz = frxHz;
    return receiveHz / 1e6;
}

std::string TunedFrequencyLine(double tunedMhz) {
    return cp437(" Fvir= ").str() + FormatFixed(tunedMhz, 8, 4) + cp437(" MHz     ").str();
}

}  // namespace kiertola
