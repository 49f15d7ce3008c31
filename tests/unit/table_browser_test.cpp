/*
 * Checks how a text table is read and paged through. ReadTableText keeps the lines, picks out the
 * column header and finds today's marker line, by the rules that IsDayMarker and IsHeaderLine are
 * tested for separately. MoveTableWindow then turns a key press into a new window over those
 * lines.
 */
#include "tables/table_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace kiertola {
namespace {

TEST(TableBrowser, DayMarkerHoldsTheDayAndMonthRightAlignedAfterAnAsterisk) {
    const TableDay march5{5, 3}, november25{25, 11};
    struct Case {
        const char* line;
        TableDay day;
        bool marker;
    };
    // A marker needs "--" somewhere in the line, before or after the date, and an asterisk
    // directly followed by day and month, each padded with a blank to two places. What follows the
    // month does not matter.
    const Case cases[] = {
        {"----- * 5. 3.1994 -----", march5, true},
        {"----- *05.03.1994 -----", march5, false},  // leading zeros are another date
        {"* 5. 3.1994", march5, false},              // no "--"
        {"-- *1 *25.11.2026 --", november25, true},  // the asterisk that is followed by the date
        {"-- * 5. 4.", march5, false},
        {"-- * 5. ", march5, false},  // no month
        {"--*25.11", november25, true},
        {"*25.11. --", november25, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDayMarker(c.line, c.day), c.marker) << c.line;
}

TEST(TableBrowser, HeaderLinesHaveUtcInColumnsTwoToFour) {
    EXPECT_TRUE(IsHeaderLine(" UTC   Az  El"));
    EXPECT_TRUE(IsHeaderLine("#UTC"));
    EXPECT_FALSE(IsHeaderLine("UTC   Az  El"));
    EXPECT_FALSE(IsHeaderLine("  UTC"));
    EXPECT_FALSE(IsHeaderLine(" UT"));
}

TEST(TableBrowser, ReadingATableFindsTheLastHeaderAndTheFirstMarkerOfToday) {
    // 100 characters long, so it shows that lines are cut to kTableLineLength while the marker at
    // its start is still found.
    const std::string longLine = "-- * 5. 3." + std::string(90, 'x');
    const TableText t = ReadTableText(
        {" UTC first", "-- *05.03.", longLine, " UTC second", "-- * 5. 3. again"}, TableDay{5, 3});
    EXPECT_EQ(t.header, " UTC second");
    // Counted from 1, header lines included, which leaves 0 free to mean that no marker was found.
    EXPECT_EQ(t.markerLine, 3);
    EXPECT_EQ(t.lines[2].size(), kTableLineLength);
    EXPECT_EQ(ReadTableText({"-- * 6. 3."}, TableDay{5, 3}).markerLine, 0);
}

TEST(TableBrowser, PagingKeysKeepTheWindowWithinTheTable) {
    struct Case {
        const char* what;
        TableWindow from;
        uint8_t key;
        int lines;
        TableWindow to;
    };
    const int h = 22;
    // The new LastLine is WindowTop + 22 in each row. With 30 lines Down stops at top 8 (30 - 22)
    // and PgDn at 7, so PgDn from 8 moves back a line. A page is 21 lines, which keeps one line in
    // view: 10 becomes 31.
    const Case cases[] = {
        {"Down", {0, 30}, scan::Down, 30, {1, 23}},
        {"Down reaches the last line", {7, 29}, scan::Down, 30, {8, 30}},
        {"Down stops there", {8, 30}, scan::Down, 30, {8, 30}},
        {"Down beyond the last page goes back to it", {24, 30}, scan::Down, 30, {8, 30}},
        {"PgDn there too, a line short of it", {24, 30}, scan::PgDn, 30, {7, 29}},
        // The whole of a table shorter than a page, from its first line.
        {"Down on a table shorter than a page", {5, 10}, scan::Down, 10, {-12, 10}},
        {"Up", {8, 30}, scan::Up, 30, {7, 29}},
        {"Up stops at 0", {0, 30}, scan::Up, 30, {0, 22}},
        {"PgDn from the top leaves the last line to Down", {0, 30}, scan::PgDn, 30, {7, 29}},
        {"PgDn at the end", {8, 30}, scan::PgDn, 30, {7, 29}},
        {"PgDn in a long table", {10, 100}, scan::PgDn, 100, {31, 53}},
        {"PgUp", {40, 62}, scan::PgUp, 100, {19, 41}},
        {"PgUp stops at 1", {7, 29}, scan::PgUp, 30, {1, 23}},
        {"PgUp from 0 goes to 1", {0, 22}, scan::PgUp, 30, {1, 23}},
    };
    for (const Case& c : cases) {
        const auto to = MoveTableWindow(c.from, c.key, c.lines, h);
        ASSERT_TRUE(to.has_value()) << c.what;
        EXPECT_EQ(to->WindowTop, c.to.WindowTop) << c.what;
        EXPECT_EQ(to->LastLine, c.to.LastLine) << c.what;
    }
    // No value means the key is not a paging key, which differs from a paging key at the edge,
    // where an unchanged window is returned.
    for (uint8_t other : {scan::F1, scan::Home, uint8_t{'q'}, kEsc})
        EXPECT_FALSE(MoveTableWindow({0, 30}, other, 30, h).has_value()) << int{other};
}

}  // namespace
}  // namespace kiertola
