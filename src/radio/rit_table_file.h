// ARVOT.TXT: the hand-written RIT table, pairs of a receiver frequency shift
// (kHz) and the RIT voltage (V) that causes it, one row per line:
//   "184.6    10.250": shift in columns 1..5, voltage in columns 10..15.
// ParseRitTable is the tracker's reading rule; FormatRitRow writes a row that
// reads back as the same numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiertola {

inline constexpr char kRitTableFile[] = "ARVOT.TXT";
inline constexpr std::size_t kRitTableRows = 100;      // the table holds 100 rows
inline constexpr std::size_t kRitLineReadLength = 30;  // a line is read up to its 30th character
inline constexpr std::size_t kRitShiftColumn = 1, kRitShiftWidth = 5;
inline constexpr std::size_t kRitVoltageColumn = 10, kRitVoltageWidth = 6;

struct RitRow {
    double shift = 0;    // kHz
    double voltage = 0;  // V
};

// One row as read, with what the checks need to know about its source line.
struct RitTableLine {
    RitRow row;
    int line = 0;            // the line of the file, from 1
    bool shiftRead = false;  // false: the field was empty or not a number, and reads as 0
    bool voltageRead = false;
    std::string shiftText;  // the field with its spaces removed
    std::string voltageText;
};

struct RitTableText {
    std::vector<RitTableLine> rows;  // at most kRitTableRows, in file order
    std::size_t rowsLeftOut = 0;     // rows after the 100th, which the table has no room for
};

// The value of one field: its spaces removed, a decimal number (an optional
// sign, digits with at most one point, an optional exponent); anything else,
// and an empty field, is nothing (the tracker reads 0).
std::optional<double> ReadRitField(std::string_view field);

// The tracker's reading of the lines: each line up to its 30th character; a
// line that is empty or holds only blanks (spaces, tabs) is skipped; every
// other line is a row.
RitTableText ParseRitTable(const std::vector<std::string>& lines);
std::vector<RitRow> RitRowsOf(const RitTableText& table);

// "184.6    10.250": the shift right-aligned in columns 1..5, four blanks,
// the voltage right-aligned in columns 10..15; one decimal for the shift and
// three for the voltage where the columns have room, more where a value
// needs them to read back as itself. Nothing when a value is not finite or
// does not fit its columns; `error` then says why.
std::optional<std::string> FormatRitRow(const RitRow& row, std::string* error = nullptr);

}  // namespace kiertola
