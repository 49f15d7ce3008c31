/*
 * Checks how a table of frequency shifts and RIT voltages becomes the byte sent to a converter.
 * Table lines pass through ParseRitTable and RitRowsOf into MakeRitTable, which scales the
 * voltages so that the first row gives 0 and the last gives 255. RitLookup then interpolates
 * between the rows around a shift, and SetRit latches the resulting byte through the port card.
 * The load tests put ARVOT.TXT in a Session's directory first, then run LoadRitTable and look at
 * the table it returns or at what it tells the operator.
 */
#include "radio/rit_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_latches.h"
#include "radio/rit_table_file.h"
#include "session.h"
#include "watching_front.h"

namespace kiertola {
namespace {

using testing::LatchesOf;
using testing::Session;

// Takes table text through the file parser, so the lookup cases also cover skipped blank lines and
// unreadable fields. Both vectors grow in step: the same index must mean the same row in each.
RitTable TableOf(const std::vector<std::string>& lines) {
    std::vector<double> shifts, voltages;
    for (const RitRow& r : RitRowsOf(ParseRitTable(lines))) {
        shifts.push_back(r.shift);
        voltages.push_back(r.voltage);
    }
    return MakeRitTable(shifts, voltages);
}

// A row's D is 255 * (V - Vfirst) / (Vlast - Vfirst), rounded. With 12, 11 and 10 V the middle row
// gives 255 * (-1 / -2) = 127.5, hence 128. Voltages may fall down the table; Descending follows
// the shifts alone.
TEST(RitTable, ConverterValuesSpanTheFirstAndLastVoltage) {
    const RitTable two = MakeRitTable({184.6, 183.1}, {10.25, 10.5});
    EXPECT_EQ(two.D, (std::vector<double>{0, 255}));
    EXPECT_TRUE(two.Descending);
    EXPECT_DOUBLE_EQ(two.Fmax, 184.6);
    EXPECT_DOUBLE_EQ(two.Fmin, 183.1);
    const RitTable up = MakeRitTable({170.0, 175.0, 180.0}, {12.0, 11.0, 10.0});
    EXPECT_FALSE(up.Descending);
    EXPECT_EQ(up.D, (std::vector<double>{0, 128, 255}));  // 127.5 rounds away from zero
}

// The scale divides by the last voltage minus the first. A single row is both first and last, so
// the difference is 0 just as with equal ends; D stays 0 and HasScale is what tells callers that
// the table is unusable.
TEST(RitTable, EqualEndVoltagesHaveNoScale) {
    const RitTable flat = MakeRitTable({184.6}, {10.25});
    EXPECT_FALSE(flat.HasScale);
    EXPECT_EQ(flat.D, std::vector<double>{0});
    EXPECT_FALSE(MakeRitTable({}, {}).HasScale);
}

// The table as ARVOT.TXT writes it, and the byte and voltage a shift gets.
TEST(RitTable, LookUpByTheRowsAroundTheShift) {
    const std::vector<std::string> two = {"184.6    10.250", "183.1    10.500"};
    const std::vector<std::string> three = {"184.6    10.250", "184.0    10.450", "183.1    10.500"};
    // Rows 2 and 3 share a shift: D = 0, 51, 204, 255.
    const std::vector<std::string> equal = {"184.6    10.250", "183.8    10.300", "183.8    10.450",
                                            "183.1    10.500"};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        double x;
        int data;
        double voltage;
    };
    // Shifts beyond either end take the end row's values, with no extrapolation. The scale follows
    // row order, not the size of the shift, so reversing the rows swaps the ends: 10.45 V is 204
    // counted from 10.25 V but 51 counted from 10.5 V. In the last case 10.6 V lies past the end
    // voltage: 255 * 0.35 / 0.25 = 357, whose low eight bits are 101.
    const Case cases[] = {
        {"between the two rows of the help", two, 183.85, 128, 10.375},  // round(127.5)
        {"at the first row", two, 184.6, 0, 10.25},
        {"above the first row", two, 190.0, 0, 10.25},
        {"at the last row", two, 183.1, 255, 10.5},
        {"below the last row", two, 150.0, 255, 10.5},
        {"an inner row hit exactly", three, 184.0, 204, 10.45},
        {"between the inner and the last row", three, 183.7, 221, 10.45 + 0.3 * 0.05 / 0.9},  // 204 + 17
        {"on two rows of equal shift: the first of them", equal, 183.8, 51, 10.3},
        {"after two rows of equal shift", equal, 183.5, 226, 10.45 + 0.3 * 0.05 / 0.7},  // 204 + 21.9
        {"ascending: the same rows in reverse order", {two[1], two[0]}, 183.85, 128, 10.375},
        {"ascending, below its first row", {two[1], two[0]}, 183.0, 0, 10.5},
        {"ascending, above its last row", {two[1], two[0]}, 185.0, 255, 10.25},
        {"ascending, an inner row", {three[2], three[1], three[0]}, 184.0, 51, 10.45},
        {"spaces inside, before and after the fields",
         {"84 .6    10 .25", " 83.1     10.5"},
         83.85,
         128,
         10.375},
        {"a shift of 8x.6 reads as 0: an ascending table from 0",
         {"8x.6     10.250", "83.1     10.500"},
         41.55,
         128,
         10.375},
        {"a voltage outside the end rows: its low eight bits",
         {"184.6    10.250", "184.0    10.600", "183.1    10.500"},
         184.0,
         357 & 0xFF,
         10.6},
    };
    for (const Case& c : cases) {
        const RitTable t = TableOf(c.lines);
        const RitSetting s = RitLookup(t, c.x);
        EXPECT_EQ(s.data, c.data) << c.what;
        EXPECT_NEAR(s.voltage, c.voltage, 1e-9) << c.what;
    }
}

// Each call must put its byte on the port, while the table remembers just the latest one: the
// trace holds 128 and then 255, and LastData ends at 255.
TEST(RitTable, SetRitLatchesTheByteAndKeepsTheResult) {
    Session s;
    RitTable t = MakeRitTable({184.6, 183.1}, {10.25, 10.5});
    PortCard card;
    s.RunWith([&](Platform& p) {
        SetRit(t, card, p, 183.85);
        EXPECT_EQ(t.LastData, 128);
        EXPECT_DOUBLE_EQ(t.LastVoltage, 10.375);
        SetRit(t, card, p, 183.1);
    });
    EXPECT_EQ(LatchesOf(s.PortTrace()).receiver, (std::vector<int>{128, 255}));
    EXPECT_EQ(t.LastData, 255);
}

// ARVOT.TXT as the start-up loads it.
TEST(RitTableLoad, TrailingBlankLinesAreNotRows) {
    Session s;
    // Were the last line of blanks taken as a row of zeros, Fmin would be 0 and the scale would
    // run to 0 V instead of 10.5 V.
    s.WriteTextFile(kRitTableFile, {"184.6    10.250", "", "183.1    10.500", "     ", "               "});
    RitTable t;
    EXPECT_EQ(s.RunWith([&](Platform& p) { t = LoadRitTable(p, MessageRows{}); }), 0);
    ASSERT_EQ(t.F.size(), 2u);
    EXPECT_DOUBLE_EQ(t.Fmin, 183.1);
    EXPECT_EQ(t.D, (std::vector<double>{0, 255}));
}

TEST(RitTableLoad, ATableWithoutAConverterScaleIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> reason;  // rows 1 and 2
    };
    // The inner 10.400 V of the first case does not help, since the end rows alone set the scale.
    const Case cases[] = {
        {"equal end voltages",
         {"184.6    10.250", "184.0    10.400", "183.1    10.250"},
         {"Taulukon ensimmäinen ja viimeinen RIT-jännite ovat samat, 10.250 V:",
          "datamuuntimen asteikkoa 0..255 ei voi laskea."}},
        {"one row",
         {"184.6    10.250"},
         {"Taulukon ensimmäinen ja viimeinen RIT-jännite ovat samat, 10.250 V:",
          "datamuuntimen asteikkoa 0..255 ei voi laskea."}},
        {"no rows", {"", "    "}, {"ARVOT.TXT:ssä ei ole yhtään taulukon riviä.", ""}},
    };
    for (const Case& c : cases) {
        Session s;
        // The key is queued before the run starts, because RunWith returns only when the session
        // is over.
        s.WriteTextFile(kRitTableFile, c.lines).Key("Enter");
        EXPECT_EQ(s.RunWith([&](Platform& p) { LoadRitTable(p, MessageRows{}); }), 0) << c.what;
        EXPECT_EQ(s.RowTrimmed(1), c.reason[0]) << c.what;
        EXPECT_EQ(s.RowTrimmed(2), c.reason[1]) << c.what;
        EXPECT_EQ(s.Cell(1, 1).fg, kLightRed) << c.what;
        EXPECT_EQ(s.RowTrimmed(3), "Tiedosto ARVOT.TXT puuttuu tai on virheellien") << c.what;
        EXPECT_EQ(s.Outcome().endReason, "ARVOT.TXT unusable") << c.what;
    }
}

TEST(RitTableLoad, RowsAfterTheHundredthAreLeftOutAndSaidOnce) {
    std::vector<std::string> lines;
    // Row 100 is 101 kHz at 10.99 V and row 102 would be 99 kHz at 11.01 V. If the rows left out
    // still set the scale, row 100 would get 255 * 0.99 / 1.01, about 250, instead of 255.
    for (int k = 0; k < 102; ++k) lines.push_back(*FormatRitRow({200.0 - k, 10.0 + k / 100.0}));
    Session s;
    s.WriteTextFile(kRitTableFile, lines);
    testing::WatchedPlatform w(s.Dir());
    const RitTable t = LoadRitTable(w.p, MessageRows{});
    ASSERT_EQ(t.F.size(), kRitTableRows);
    EXPECT_DOUBLE_EQ(t.Fn, 101.0);  // row 100: the last row kept sets the range and the scale
    EXPECT_EQ(t.D.back(), 255);
    // One recorded wait means one message. Its text is taken from the screen as it stood during
    // the wait, because it is gone by the time LoadRitTable returns.
    ASSERT_EQ(w.front.seenAtWaits.size(), 1u);
    EXPECT_NE(w.front.seenAtWaits[0].find("ARVOT.TXT:ssä on 102 riviä; taulukkoon otetaan 100 ensimmäistä."),
              std::string::npos);
    EXPECT_EQ(w.front.ElapsedMicros(), 3'000'000);
    EXPECT_FALSE(w.screen.Shows("ARVOT.TXT"));  // cleared after the wait
}

}  // namespace
}  // namespace kiertola
