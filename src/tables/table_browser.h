// The tracking-table browser of F9: lists the .LOC tables of the working
// directory with their dates, opens the chosen one at today's day marker on
// the 80 x 25 text screen and pages through it with the cursor keys.
//
// A table is CP437 text. Its last line with "UTC" in columns 2..4 is the
// header shown on the top row of every page (such lines are never shown in
// the body); a day marker is a line holding "--" and, after a "*", the day
// and the month right-aligned in two places each: "-- * 5. 3.2024 --".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace kiertola {

inline constexpr std::size_t kTableListSize = 50;
inline constexpr std::size_t kTableLineLength = 80;  // longer lines are cut
// The largest table read, as every text data file: some 28,000 lines of a
// tracking table, held in memory while it is paged.
inline constexpr std::size_t kTableFileLimit = kTextFileLimit;

// Today's date as the PC gives it (local time).
struct TableDay {
    int Day = 1;
    int Month = 1;
};
inline TableDay TodayOf(const LocalDateTime& now) {
    return {now.day, now.month};
}

struct TableEntry {
    std::string name;
    FileDate date;
};

// The table files in name order (case-blind, as the file search gives them),
// the first 50 of them, and how many more there are. A file whose date
// cannot be read (gone since the search) is left out.
struct TableList {
    std::vector<TableEntry> entries;
    std::size_t more = 0;
};
TableList ListTables(const Files& files);

// 22, or the number in LOCSATS.DTA (record 1) + 3, held within 2..22; a file
// with fewer than two records gives 22 as a missing one does.
int TablePageHeight(const Files& files);

bool IsHeaderLine(std::string_view line);
bool IsDayMarker(std::string_view line, const TableDay& day);

// One table as the browser reads it: its lines (cut to 80 characters), the
// last header line, and the number (from 1) of the first line that marks
// today, 0 when none does.
struct TableText {
    std::vector<std::string> lines;
    std::string header;
    int markerLine = 0;
};
TableText ReadTableText(std::vector<std::string> lines, const TableDay& today);

// The view of an open table: lines WindowTop..WindowTop + page height that
// lie within 1..LastLine are shown.
struct TableWindow {
    int WindowTop = 0;
    int LastLine = 0;
    bool operator==(const TableWindow&) const = default;
};
// The window after the extended key of that scan code (Down, Up, PgDn,
// PgUp); nothing for any other code, which closes the table.
std::optional<TableWindow> MoveTableWindow(const TableWindow& window, uint8_t scanCode, int lineCount,
                                           int pageHeight);

// The browser, on the 80 x 25 text screen the caller has set. Returns when
// the operator chooses 0 or answers E, or after the notice that there are
// no tables; the screen is left cleared (or showing that notice).
void BrowseTables(Platform& p, const TableDay& today);

}  // namespace kiertola
