#include "radio/radio_tuning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fake_radio.h"
#include "program/receiver_map.h"
#include "radio/doppler.h"
#include "session.h"

namespace kiertola {
namespace {

using testing::Session;
using testing::SingleVfoRadio;

constexpr double kLightKmh = 1.08e9;  // the program's speed of light, km/h

TEST(RadioTuning, TheSatelliteHearsTheTransmitterOnTheUplink) {
    struct Case {
        double closingKmh;
        double below;  // how far the transmitter sits below the up-link, MHz (negative: above)
    };
    // 145.99 MHz closing at 25 200 km/h: the satellite hears 3.4 kHz more
    // than is sent, so 3.4 kHz less is sent; receding, 3.4 kHz more.
    for (const Case& c : {Case{25200, 0.0034063}, Case{-25200, -0.0034065}, Case{0, 0}}) {
        SCOPED_TRACE(c.closingKmh);
        const double sent = UplinkTransmitFrequency(145.99, c.closingKmh);
        EXPECT_NEAR(145.99 - sent, c.below, 2e-7);
        // What the satellite hears, shifted as the down-link is.
        EXPECT_NEAR(sent * (1 + c.closingKmh / kLightKmh), 145.99, 1e-9);
    }
}

TEST(RadioTuning, OnlyADialTurnedAwayFromTheProgramsTuningIsTheOperators) {
    RadioTuning tuned;
    tuned.AskedHz = 145'803'000;
    tuned.AskedFrxHz = 145'802'000;  // the program had added an earlier tuning of 1 kHz
    tuned.TransmitHz = 145'987'000;
    struct Case {
        const char* what;
        std::optional<double> dial, dialSet;
        std::optional<double> offset;
    };
    const Case cases[] = {
        {"where the program put it", 145'803'000, 145'803'000, std::nullopt},
        {"100 Hz off: the radio's own step", 145'803'100, 145'803'000, std::nullopt},
        {"turned up 2.5 kHz", 145'805'500, 145'803'000, 3'500},
        {"turned down below the receive frequency", 145'801'000, 145'803'000, -1'000},
        {"turned just past 100 Hz", 145'802'899, 145'803'000, 899},
        {"read before the last tuning reached the radio", 145'790'000, 145'790'000, std::nullopt},
        {"the radio refused the last tuning", 145'790'000, std::nullopt, std::nullopt},
        {"never read", std::nullopt, std::nullopt, std::nullopt},
        {"showing the transmit frequency the program set", 145'987'050, 145'803'000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OperatorOffset(tuned, {true, c.dial, c.dialSet}), c.offset);
    }
    // Before the program has tuned the radio, nothing on it is the operator's.
    EXPECT_EQ(OperatorOffset(RadioTuning{}, {true, 145'805'500, 145'805'500}), std::nullopt);
}

// The receiver control on a headless platform with a radio of one VFO: the
// help's two-row RIT table and a satellite with frequency control.
TEST(RadioTuning, ARadioWithoutASecondVfoIsTunedOnTheReceiveSideAndToldOncePerSatellite) {
    Session s;
    ReceiverControl rx;
    RitTable rit = MakeRitTable({184.6, 183.1}, {10.25, 10.5});
    PortCard card;
    MapState map;
    SingleVfoRadio radio;
    const std::string told = "Radiossa ei toista VFO:ta: vain vastaanottotaajuutta ohjataan (/dev/ttyUSB0)";
    std::vector<std::string> row23;  // after each update
    ASSERT_EQ(s.RunWith([&](Platform& p) {
        p.radio = &radio;
        BaseMapReceiverMap m(map, p.screen);
        ReceiverInputs in;
        in.Range = 2000;
        in.UtcHours = 14.5;
        in.ElevationWhole = 10;
        in.Downlink = 145.9;
        in.InitialTuning = 145.9;
        in.Uplink = 145.99;
        // The first sample; an update 0.002 hour later, the range falling at
        // 25 200 km/h; a satellite start with its first sample; two updates.
        const auto sample = [&](bool later) {
            if (later) {
                in.Range -= 25200 * 0.002;
                in.UtcHours += 0.002;
            }
            SampleReceiver(rx, rit, card, p, m, in);
            row23.push_back(s.RowTrimmed(23));
            p.screen.GotoXY(1, 23);
            p.screen.Write(std::string(79, ' '));
        };
        sample(false);
        sample(true);
        ResetReceiverControl(rx, card, p);
        sample(false);
        sample(true);
        sample(true);
    }),
              0);
    ASSERT_EQ(radio.tuned.size(), 3u);
    for (const SingleVfoRadio::Tuned& t : radio.tuned) {
        EXPECT_NEAR(t.receiveHz, 145'903'404, 1);  // 145.9 MHz heard 3.4 kHz higher
        EXPECT_EQ(t.transmitHz, std::nullopt);
    }
    EXPECT_EQ(row23, (std::vector<std::string>{"", told, "", told, ""}));
    EXPECT_LE(told.size(), 79u);
}

}  // namespace
}  // namespace kiertola
