#include "radio/doppler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_latches.h"
#include "program/receiver_map.h"
#include "session.h"

namespace kiertola {
namespace {

using testing::LatchesOf;
using testing::Session;

// One receiver control on a headless platform: the help's two-row table
// (Fmax 184.6, Fmin 183.1 kHz) and a station whose samples a test gives.
struct Receiver {
    Session s;
    ReceiverControl rx;
    RitTable rit = MakeRitTable({184.6, 183.1}, {10.25, 10.5});
    PortCard card;
    MapState map;

    void Run(const std::function<void(Platform&)>& body) { ASSERT_EQ(s.RunWith(body), 0); }
    void Sample(Platform& p, const ReceiverInputs& in) {
        BaseMapReceiverMap m(map, p.screen);
        SampleReceiver(rx, rit, card, p, m, in);
    }
    // Two samples `hours` apart ending at `in`, the range falling by closingKmh.
    void Update(Platform& p, ReceiverInputs in, double closingKmh, double hours = 0.002) {
        ReceiverInputs first = in;
        first.Range = in.Range + closingKmh * hours;
        first.UtcHours = in.UtcHours - hours;
        Sample(p, first);
        Sample(p, in);
    }
    std::string Line(int row, std::size_t length) const {
        return s.TextAt(53, row, static_cast<int>(length));
    }
    std::vector<int> Latched() const { return LatchesOf(s.PortTrace()).receiver; }
};

ReceiverInputs At(double downlink, double tuning = 0, double correctionKhz = 0, bool testMode = false) {
    ReceiverInputs in;
    in.Range = 2000;
    in.UtcHours = 14.5;
    in.ElevationWhole = 10;
    in.Downlink = downlink;
    in.InitialTuning = tuning;
    in.CorrectionKhz = correctionKhz;
    in.TestMode = testMode;
    return in;
}

TEST(Doppler, FiguresOfOneUpdate) {
    // Closing at 25 200 km/h: D = 23.3 Hz/MHz, and 145.9 MHz is heard 3.4 kHz higher.
    const DopplerFigures f = DopplerOf(2000 - 25200 * 0.002, 2000, 0.002, 145.9, 0);
    EXPECT_NEAR(f.D, 23.333, 0.001);
    EXPECT_NEAR(f.Frx, 145.9 + 145.9 * 25200 / 1.08e9, 1e-12);
    EXPECT_NEAR(DopplerOf(2000, 2000, 0.002, 435.64, -0.5).Frx, 435.6395, 1e-12);  // the correction once
    EXPECT_NEAR(DialFrequency(145.9, 184.6), 145.7154, 1e-12);
    EXPECT_NEAR(RitShiftFor(145.899, 145.9, 184.6), 183.6, 1e-9);
    EXPECT_FALSE(FrequencyControlOn(10.0));
    EXPECT_TRUE(FrequencyControlOn(10.001));
}

TEST(Doppler, TheLinesOfAnUpdate) {
    struct Case {
        const char* what;
        ReceiverInputs in;
        double closingKmh;
        const char* row11;  // from column 53; "" when nothing is written there
        const char* row12;
        std::vector<int> latched;
    };
    const Case cases[] = {
        {"closing, no down-link", At(0), 25200, "", " Doppler  + 23 Hz/MHz    ", {}},
        {"receding, no down-link", At(0), -25200, "", " Doppler - 23 Hz/MHz    ", {}},
        {"closing, a down-link of 145.9 MHz", At(145.9), 25200, "", " Frx = 145.9034 MHz     ", {}},
        {"the receive correction, kHz, applied once",
         At(435.64, 0, -0.5),
         0,
         "",
         " Frx = 435.6395 MHz     ",
         {}},
        {"a tuning frequency of 5 MHz is no frequency control",
         At(145.9, 5),
         25200,
         "",
         " Frx = 145.9034 MHz     ",
         {}},
        // f0 = 145.9: the dial is 145.7154 MHz; Frx = 145.899 MHz needs x = 183.6 kHz, data 170.
        {"frequency control inside the range",
         At(145.899, 145.9),
         0,
         " Frit= 183.6    kHz     ",
         " Fset= 145.7154 MHz     ",
         {170}},
        {"frequency control in test mode shows Frx",
         At(145.899, 145.9, 0, true),
         0,
         " Frit= 183.6    kHz     ",
         " Frx = 145.8990 MHz     ",
         {170}},
        {"a thousandth of a kHz above Fmax",
         At(145.900001, 145.9),
         0,
         " Maks Frit ylitetty ",
         " Fset= 145.7154 MHz     ",
         {}},
        {"below Fmin", At(145.898, 145.9), 0, " Min  Frit alitettu ", " Fset= 145.7154 MHz     ", {}},
    };
    for (const Case& c : cases) {
        Receiver r;
        r.Run([&](Platform& p) { r.Update(p, c.in, c.closingKmh); });
        const std::string row11 = *c.row11 ? c.row11 : std::string(20, ' ');
        EXPECT_EQ(r.Line(11, testing::Cp437Length(row11)), row11) << c.what;
        EXPECT_EQ(r.Line(12, testing::Cp437Length(c.row12)), c.row12) << c.what;
        EXPECT_EQ(r.Latched(), c.latched) << c.what;
    }
}

TEST(Doppler, BeepsOnlyWhenTheByteChangesAndWhenAsked) {
    struct Case {
        const char* what;
        bool testMode, beepOnChange;
        int beeps;
    };
    for (const Case& c : {Case{"test mode", true, false, 2}, Case{"beep configured", false, true, 2},
                          Case{"neither", false, false, 0}}) {
        Receiver r;
        ReceiverInputs in = At(145.899, 145.9, 0, c.testMode);
        in.BeepOnRitChange = c.beepOnChange;
        r.Run([&](Platform& p) {
            r.Update(p, in, 0);  // data 170: a change from 0
            in.UtcHours += 0.002;
            r.Sample(p, in);  // 170 again: no beep
            in.UtcHours += 0.002;
            in.Downlink = 145.8995;  // x = 184.1 kHz, data 85
            r.Sample(p, in);
        });
        EXPECT_EQ(r.Latched(), (std::vector<int>{170, 170, 85})) << c.what;
        EXPECT_EQ(r.s.Tones().size(), static_cast<std::size_t>(c.beeps)) << c.what;
        EXPECT_EQ(r.rx.LastByte, 85) << c.what;
    }
}

TEST(Doppler, SamplesAreTakenEveryFivePointFourSeconds) {
    Receiver r;
    ReceiverInputs in = At(0);
    r.Run([&](Platform& p) {
        r.Sample(p, in);  // the first pass after a reset only stores the sample
        EXPECT_EQ(r.rx.TimePrev, 14.5);
        EXPECT_FALSE(p.screen.Shows("Doppler"));
        in.UtcHours += 5.0 / 3600;
        in.Range -= 35;
        r.Sample(p, in);  // 5 s later: no update, the first sample stays
        EXPECT_FALSE(p.screen.Shows("Doppler"));
        EXPECT_EQ(r.rx.TimePrev, 14.5);
        in.UtcHours = 14.5 + 5.5 / 3600;
        r.Sample(p, in);  // 5.5 s after the first: 35 km in 5.5 s, 22 909 km/h
        EXPECT_EQ(r.Line(12, 25), " Doppler  + 21 Hz/MHz    ");
        EXPECT_EQ(r.rx.TimePrev, in.UtcHours);
        EXPECT_EQ(r.rx.RangePrev, in.Range);
        ResetReceiverControl(r.rx, r.card, p);
        EXPECT_EQ(r.rx.TimePrev, 0);
        EXPECT_EQ(r.rx.RangePrev, 0);
        in.UtcHours += 1;
        r.Sample(p, in);  // after the reset, again only stored
        EXPECT_EQ(r.rx.TimePrev, in.UtcHours);
    });
    EXPECT_EQ(r.Latched(), std::vector<int>{0});  // the reset's 0
}

TEST(Doppler, AcrossMidnightTheUpdateShowsTheTrueShift) {
    Receiver r;
    ReceiverInputs in = At(0);
    r.Run([&](Platform& p) {
        in.UtcHours = 23.9990;
        r.Sample(p, in);
        in.UtcHours = 0.0004;  // 5.04 s later: not yet
        r.Sample(p, in);
        EXPECT_FALSE(p.screen.Shows("Doppler"));
        in.UtcHours = 0.0010;  // 7.2 s after the first sample, closing at 25 200 km/h
        in.Range -= 25200 * 0.002;
        r.Sample(p, in);
    });
    EXPECT_EQ(r.Line(12, 25), " Doppler  + 23 Hz/MHz    ");
    EXPECT_NEAR(r.rx.Doppler, 23.333, 0.001);
    EXPECT_NEAR(HoursSinceSample(23.9990, 0.0010), -0.002, 1e-12);  // a clock stepped back over midnight
}

TEST(Doppler, AClockSteppedBackUpdatesWithTheShiftOfTheRangeRate) {
    // The two samples taken in the other order give the same closing speed:
    // the range was longer at the earlier instant.
    struct Case {
        const char* what;
        double closingKmh;
        const char* row12;
        double D;
    };
    const Case cases[] = {
        {"closing", 25200, " Doppler  + 23 Hz/MHz    ", 23.333},
        {"receding", -25200, " Doppler - 23 Hz/MHz    ", -23.333},
    };
    for (const Case& c : cases) {
        Receiver r;
        ReceiverInputs in = At(0);
        r.Run([&](Platform& p) {
            r.Sample(p, in);
            in.UtcHours -= 0.01;  // 36 s back
            in.Range += c.closingKmh * 0.01;
            r.Sample(p, in);
        });
        EXPECT_EQ(r.Line(12, std::string(c.row12).size()), c.row12) << c.what;
        EXPECT_NEAR(r.rx.Doppler, c.D, 0.001) << c.what;
        EXPECT_EQ(r.rx.TimePrev, in.UtcHours) << c.what;  // the new sample kept
    }
    // With frequency control the RIT follows: 145.9 MHz closing at 25 200 km/h
    // is heard 3.4 kHz higher, 1.0 kHz below the tuning frequency.
    Receiver r;
    ReceiverInputs in = At(145.9, 145.9044);
    r.Run([&](Platform& p) {
        r.Sample(p, in);
        in.UtcHours -= 0.002;
        in.Range += 25200 * 0.002;
        r.Sample(p, in);
    });
    EXPECT_EQ(r.Line(11, 24), " Frit= 183.6    kHz     ");
    EXPECT_NEAR(r.rx.RitShift, 183.6043, 1e-4);
    // Across midnight too: 00:00:36 back to 23:59:56 is 40 s back.
    Receiver m;
    ReceiverInputs late = At(0);
    m.Run([&](Platform& p) {
        late.UtcHours = 0.01;
        m.Sample(p, late);
        late.UtcHours = 24 - 4.0 / 3600;
        late.Range -= 25200 * 40.0 / 3600;  // receding
        m.Sample(p, late);
    });
    EXPECT_EQ(m.Line(12, 24), " Doppler - 23 Hz/MHz    ");
}

TEST(Doppler, BelowMinus89DegreesTheRangeRateOrTheLastFrequencyIsShown) {
    {
        Receiver r;
        r.Run([&](Platform& p) {
            p.screen.EnterGraphics();
            const MapRect a = MapAreaRect(MapArea::Doppler);
            r.map.areas[static_cast<std::size_t>(MapArea::Doppler)] = Image{
                a.x2 - a.x1 + 1, a.y2 - a.y1 + 1,
                std::vector<uint8_t>(static_cast<std::size_t>((a.x2 - a.x1 + 1) * (a.y2 - a.y1 + 1)), 3)};
            ReceiverInputs in = At(145.9);
            in.ElevationWhole = -89;
            r.Update(p, in, 25205);  // 2520.5 tens of km/h: the whole tens
            EXPECT_EQ(r.Line(12, 24), " Lähestyi  25200 km/h   ");
            EXPECT_EQ(p.screen.Pixel(a.x1, a.y1), 3);  // the Doppler area restored: row 11 cleared
            EXPECT_EQ(p.screen.Pixel(a.x2, a.y1 + 10), 3);
            in.UtcHours += 0.002;
            in.Range += 25205 * 0.002;
            r.Sample(p, in);
            EXPECT_EQ(r.Line(12, 24), " Loittoni  25200 km/h   ");
        });
        EXPECT_EQ(r.rx.Frx, 0);  // nothing computed
    }
    {
        Receiver r;
        r.Run([&](Platform& p) {
            ReceiverInputs in = At(145.899, 145.9);
            r.Update(p, in, 0);  // Frx 145.899 MHz
            in.ElevationWhole = -90;
            in.UtcHours += 0.002;
            in.Range -= 25200 * 0.002;
            r.Sample(p, in);
        });
        EXPECT_EQ(r.Line(12, 21), "Frx = 145.8990 MHz   ");
        EXPECT_EQ(r.Latched(), std::vector<int>{170});  // the first update's only
    }
}

TEST(Doppler, TestModeShowsTheRitAndTheTuningWarnings) {
    Receiver r;
    ReceiverInputs in = At(145.90026, 145.9, -0.25, true);  // Frx 145.90001 MHz, x 184.61 kHz
    in.TransmitterData = 44;
    r.Run([&](Platform& p) {
        r.Update(p, in, 0);  // above Fmax at El 10
        EXPECT_EQ(r.s.RowTrimmed(18),
                  "Maks Frit=184.6 kHz  Min Frit=183.1 kHz     Frx taajuuskorjaus -0.25 kHz");
        EXPECT_EQ(p.screen.Cell(1, 18).fg, kLightCyan);  // above the maximum
        EXPECT_EQ(p.screen.Cell(22, 18).fg, kYellow);    // not below the minimum
        in.UtcHours += 0.002;
        in.Downlink = 145.89925;  // x = 183.6 kHz with the correction: inside, data 170
        r.Sample(p, in);
    });
    EXPECT_EQ(r.s.RowTrimmed(17), "Data=170 Urit=10.417 V  Taajuus laskee datan ja RIT-jännitteen kasvaessa");
    EXPECT_EQ(r.s.Cell(1, 17).fg, kLightGreen);
    EXPECT_EQ(r.s.Cell(25, 17).fg, kYellow);
    EXPECT_EQ(r.s.Cell(1, 18).fg, kYellow);
    EXPECT_EQ(r.s.RowTrimmed(19), "Tx-data  44");
    // Row 21 stays from the first update: the tuning was too low at least once.
    EXPECT_EQ(r.s.RowTrimmed(21), "Alkuviritystaajuus 145.9000 MHz oli ainakin kerran matala, kun El > -5");
    EXPECT_EQ(r.s.Cell(1, 21).fg, kLightCyan);
    EXPECT_EQ(r.s.RowTrimmed(22), "");
    EXPECT_EQ(r.s.screen().TextAttrForeground(), 14);
}

}  // namespace
}  // namespace kiertola
