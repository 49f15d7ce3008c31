#include "radio/rit_table_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kiertola {
namespace {

TEST(RitTableFile, ReadsEachLineByItsColumns) {
    struct Case {
        const char* line;
        double shift;
        double voltage;
        bool shiftRead;
        bool voltageRead;
    };
    const Case cases[] = {
        {"184.6    10.250", 184.6, 10.25, true, true},
        {"183.1    10.500", 183.1, 10.5, true, true},
        {" 84.6    10.250", 84.6, 10.25, true, true},  // a leading space in the field
        {"84.6     10.250", 84.6, 10.25, true, true},  // a trailing one
        {"84 .6    10 .25", 84.6, 10.25, true, true},  // spaces inside are removed
        {"8x.6     10.250", 0, 10.25, false, true},    // not a number: 0
        {"184.6", 184.6, 0, true, false},              // no voltage columns at all
        {"184.6    ", 184.6, 0, true, false},
        {"         10.250", 0, 10.25, false, true},
        {"184.6   10.250", 184.6, 0.25, true, true},  // voltage begun in column 9: columns 10..15 hold 0.250
        {"184.6    10.25099", 184.6, 10.25, true, true},  // column 16 on is not read
        {"-1.5     -2.000", -1.5, -2.0, true, true},
        {"184.6    10.250      31st->99999", 184.6, 10.25, true, true},
        {"1.2.3    .", 0, 0, false, false},
    };
    for (const auto& c : cases) {
        const RitTableText t = ParseRitTable({c.line});
        ASSERT_EQ(t.rows.size(), 1u) << c.line;
        const RitTableLine& r = t.rows[0];
        EXPECT_EQ(r.row.shift, c.shift) << c.line;
        EXPECT_EQ(r.row.voltage, c.voltage) << c.line;
        EXPECT_EQ(r.shiftRead, c.shiftRead) << c.line;
        EXPECT_EQ(r.voltageRead, c.voltageRead) << c.line;
    }
}

TEST(RitTableFile, EmptyAndBlankLinesAreSkippedAndRowsAfterTheHundredthLeftOut) {
    // A line of blanks would be a row (0 kHz, 0 V), and the table's range would reach down to 0.
    const RitTableText t = ParseRitTable(
        {"", "184.6    10.250", "   ", "183.1    10.500", "\t ", std::string(30, ' ') + "184.6    10.250"});
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].line, 2);
    EXPECT_EQ(t.rows[1].line, 4);
    EXPECT_EQ(t.rows[1].row.shift, 183.1);

    std::vector<std::string> lines;
    for (int k = 0; k < 101; ++k) lines.push_back(std::to_string(k) + "        1");
    const RitTableText big = ParseRitTable(lines);
    ASSERT_EQ(big.rows.size(), kRitTableRows);
    EXPECT_EQ(big.rows.back().row.shift, 99);
    EXPECT_EQ(big.rowsLeftOut, 1u);
}

TEST(RitTableFile, FormatsInTheTrackersColumns) {
    struct Case {
        RitRow row;
        const char* line;  // nullptr: refused
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{184.6, 10.25}, "184.6    10.250"},
        {{183.1, 10.5}, "183.1    10.500"},
        {{5, 0}, "  5.0     0.000"},
        {{84.65, 1.2345}, "84.65    1.2345"},  // more decimals where they fit
        {{-0.5, -2.25}, " -0.5    -2.250"},
        {{999.9, 99.999}, "999.9    99.999"},
        {{1234.5, 1}, nullptr},
        {{184.65, 1}, nullptr},
        {{1, 10.2505}, nullptr},
        {{1, 1000.25}, nullptr},
        {{1, 100.25}, "  1.0    100.25"},  // the decimals the columns have room for
        {{nan, 1}, nullptr},
        {{1e-7, 1}, nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto line = FormatRitRow(c.row, &error);
        if (c.line) {
            ASSERT_TRUE(line) << c.row.shift << " " << c.row.voltage << ": " << error;
            EXPECT_EQ(*line, c.line);
        } else {
            EXPECT_FALSE(line) << c.row.shift << " " << c.row.voltage << ": " << *line;
            EXPECT_FALSE(error.empty());
        }
    }
}

// Every shift of 0.1 kHz steps and every voltage of 1 mV steps that fit the
// columns read back as the same number through the tracker's rule.
TEST(RitTableFile, EveryWrittenValueReadsBackEqual) {
    for (int k = -999; k <= 9999; ++k) {
        const RitRow row{k / 10.0, ((k * 37) % 100000 + 100000) % 100000 / 1000.0};
        const auto line = FormatRitRow(row);
        ASSERT_TRUE(line) << row.shift << " " << row.voltage;
        const RitTableText back = ParseRitTable({*line});
        ASSERT_EQ(back.rows.size(), 1u);
        ASSERT_EQ(back.rows[0].row.shift, row.shift) << *line;
        ASSERT_EQ(back.rows[0].row.voltage, row.voltage) << *line;
    }
    for (int k = -9999; k <= 99999; ++k) {
        const auto line = FormatRitRow({1, k / 1000.0});
        ASSERT_TRUE(line) << k;
        ASSERT_EQ(ParseRitTable({*line}).rows[0].row.voltage, k / 1000.0) << *line;
    }
}

}  // namespace
}  // namespace kiertola
