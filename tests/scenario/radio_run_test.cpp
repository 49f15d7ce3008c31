// The radio control in the whole program on the demo station with the
// simulated interface card: the receiver's RIT converter through an ISS pass,
// held to an independent range rate, with the frequency lines of rows 11 and
// 12; and the transmitter converter at the changes of satellite.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "card_latches.h"
#include "core/number_format.h"
#include "demo_run.h"
#include "doppler_reference.h"
#include "radio/doppler.h"

namespace kiertola::testing {
namespace {

// The demo's frequencies for the ISS: down-link 145.8 MHz, tuning 145.812 MHz.
constexpr double kIssDownlink = 145.8, kIssTuning = 145.812;

struct Update {
    double midDay = 0;  // the instant halfway between the update's two samples
    int latched = 0;    // the receiver converter on the card after it
    std::string row11, row12, row17;
    std::size_t tones = 0;  // tones and beeps so far
};

TEST(RadioRun, TheReceiverLatchFollowsTheDopplerShiftThroughTheDemoIssPass) {
    const std::vector<RateRow> reference = ReadRates();
    ASSERT_FALSE(reference.empty());
    // Without test mode row 12 shows the dial frequency; in test mode (the
    // clock running at twice its speed) the receive frequency, with the
    // diagnostic lines and a beep at every changed byte.
    for (const int testStep : {0, 1}) {
        SCOPED_TRACE(testStep);
        Session s;
        s.SimCard();
        WriteDemoFiles(s);
        // The ISS rises over Helsinki at 14:27 UTC and sets ten minutes later.
        StartDemoAt(s, "2026-11-25 16:26:40", 1, Antennas::Card, testStep);
        s.RunFor(testStep > 0 ? 330 : 650);
        Program program;
        std::vector<Update> updates;
        double sampled = 0;
        ASSERT_EQ(
            RunDemo(s, program,
                    [&](const Program& pr, const Platform&, PassEnd) {
                        const ReceiverControl& rx = pr.receiver;
                        if (sampled != 0 && rx.TimePrev != sampled)
                            updates.push_back({329 + (sampled + rx.TimePrev) / 48,
                                               s.Sim()->Card().ReceiverValue(), s.Row(11).substr(52, 24),
                                               s.Row(12).substr(52, 24), s.Row(17), s.Tones().size()});
                        sampled = rx.TimePrev;
                    }),
            kExitBoundReached);
        ASSERT_EQ(program.selection.CurrentName, "ISS");

        // The satellite start wrote 0 (the change's reset and the set-up's),
        // then every update latched a byte on the card, and the card saw on
        // its pins what the port wrote.
        const std::vector<int> pins = LatchesOf(s.PortTrace()).receiver;
        ASSERT_GT(pins.size(), updates.size());
        EXPECT_EQ(s.Sim()->Card().ReceiverLatches(), static_cast<int>(pins.size()));
        const std::size_t starts = pins.size() - updates.size();
        EXPECT_LE(starts, 2u);
        for (std::size_t k = 0; k < pins.size(); ++k)
            EXPECT_EQ(pins[k], k < starts ? 0 : updates[k - starts].latched) << "latch " << k;

        // Within the reference's span (AOS to LOS) each byte is the one the
        // independent range rate asks for, and the lines show the dial (or
        // receive) frequency and the shift: x = Fmax + 1000 (Frx - f0), Frx
        // the shifted down-link.
        const RitTable& rit = program.rit;
        const std::string dial = " Fset= " + FormatFixed(kIssTuning - rit.Fmax / 1000, 8, 4) + " MHz     ";
        ASSERT_EQ(dial, " Fset= 145.6274 MHz     ");
        int compared = 0, previous = 0;
        for (std::size_t k = 0; k < updates.size(); ++k) {
            const Update& u = updates[k];
            // A beep when the byte changed, none when it stayed.
            if (k > 0) {
                const bool changed = u.latched != updates[k - 1].latched;
                EXPECT_EQ(u.tones - updates[k - 1].tones, testStep > 0 && changed ? 1u : 0u)
                    << "update " << k;
            }
            if (u.midDay < reference.front().day || u.midDay > reference.back().day) continue;
            const double rate = ReferenceRate(reference, u.midDay);
            const double frx = kIssDownlink * (1 - rate * 3600 / kLightKmPerHour);
            const double x = rit.Fmax + 1000 * (frx - kIssTuning);
            EXPECT_NEAR(u.latched, RitLookup(rit, x).data, 1) << "day " << u.midDay;
            if (testStep > 0) {
                ASSERT_EQ(u.row12.substr(0, 7), " Frx = ") << u.row12;
                EXPECT_NEAR(std::stod(u.row12.substr(7, 8)), frx, 0.0001) << "day " << u.midDay;
                EXPECT_EQ(u.row12.substr(15), " MHz     ");
                EXPECT_EQ(u.row17.substr(0, 14), "Data=" + FormatWhole(u.latched, 3) + " Urit=");
            } else {
                EXPECT_EQ(u.row12, dial) << "day " << u.midDay;
            }
            ASSERT_EQ(u.row11.substr(0, 7), " Frit= ") << u.row11;
            EXPECT_NEAR(std::stod(u.row11.substr(7, 5)), x, 0.1) << "day " << u.midDay;
            EXPECT_EQ(u.row11.substr(12), "    kHz     ");
            // Approaching, then receding: the shift only falls, the byte only rises.
            EXPECT_GE(u.latched, previous) << "day " << u.midDay;
            previous = u.latched;
            ++compared;
        }
        EXPECT_GT(compared, 90);  // an update every 5.4 s of UTC or a little more for ten minutes
        // From about +3.1 kHz at AOS to -3.1 kHz at LOS around the table's middle, 172.6 kHz.
        EXPECT_NEAR(updates.front().latched, 255 * (184.6 - (172.6 + 3.06)) / 24, 2);
        EXPECT_NEAR(previous, 255 * (184.6 - (172.6 - 3.06)) / 24, 2);
    }
}

// The card's transmitter value at each satellite's first pass.
struct Seen {
    std::string name;
    int value;
    bool operator==(const Seen&) const = default;
};

struct ChangesRun {
    std::vector<Seen> seen;
    int latches = 0;        // on the card
    std::vector<int> pins;  // the transmitter latches the port's pins made
    std::size_t beeps = 0;  // the beeps of the whole run
    int dataNumber = 0;     // the program's number at the end
};

// SO-50, then F5 to the ISS, RS-44 and FO-29, three seconds each.
ChangesRun ThroughFourSatellites(bool transmitterFile) {
    Session s;
    s.SimCard();
    WriteDemoFiles(s);
    if (!transmitterFile) std::filesystem::remove(s.Dir() / "TXTAAJ.TXT");
    StartDemoAt(s, "2026-11-25 16:00:00", 9, Antennas::Card);
    for (const int satellite : {1, 8, 4}) {
        s.WaitMs(3000);
        ChangeToSatellite(s, satellite);
    }
    s.WaitMs(3000).Key("F10");
    Program program;
    ChangesRun r;
    EXPECT_EQ(
        RunDemo(s, program,
                [&](const Program& pr, const Platform&, PassEnd end) {
                    if (end != PassEnd::Paced) return;
                    if (r.seen.empty() || r.seen.back().name != pr.selection.CurrentName)
                        r.seen.push_back({pr.selection.CurrentName, s.Sim()->Card().TransmitterValue()});
                }),
        0)
        << s.Dump();
    r.latches = s.Sim()->Card().TransmitterLatches();
    r.pins = LatchesOf(s.PortTrace()).transmitter;
    for (const ToneRecord& tone : s.Tones()) r.beeps += tone.hertz == kBeepHertz ? 1 : 0;
    r.dataNumber = program.transmitter.DataNumber;
    return r;
}

TEST(RadioRun, TheTransmitterConverterTakesEachNewSatellitesNumber) {
    // The demo's TXTAAJ.TXT: SO-50 128, RS-44 96, FO-29 40, no line for the ISS.
    const ChangesRun r = ThroughFourSatellites(true);
    EXPECT_EQ(r.seen, (std::vector<Seen>{{"SO-50", 128}, {"ISS", 128}, {"RS-44", 96}, {"FO-29", 40}}));
    // One latch a satellite with a line, none for the ISS; the pins agree.
    EXPECT_EQ(r.latches, 3);
    EXPECT_EQ(r.pins, (std::vector<int>{128, 96, 40}));
    EXPECT_EQ(r.dataNumber, 40);
}

TEST(RadioRun, AMissingTransmitterFileIsToldOnceAndTheConverterIsLeftAlone) {
    const ChangesRun with = ThroughFourSatellites(true), without = ThroughFourSatellites(false);
    EXPECT_EQ(without.seen, (std::vector<Seen>{{"SO-50", -1}, {"ISS", -1}, {"RS-44", -1}, {"FO-29", -1}}));
    EXPECT_EQ(without.latches, 0);
    EXPECT_TRUE(without.pins.empty());
    EXPECT_EQ(without.dataNumber, 0);
    // The message's two bells, at the first satellite only.
    EXPECT_EQ(without.beeps, with.beeps + 2);
}

}  // namespace
}  // namespace kiertola::testing
