#include "radio/rit_table_file.h"

#include <charconv>
#include <cmath>

namespace kiertola {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number and nothing else: [+-] digits [. digits] | [+-] . digits, then [eE [+-] digits].
bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    return i == s.size();
}

std::string WithoutSpaces(std::string_view field) {
    std::string out;
    for (char c : field)
        if (c != ' ') out.push_back(c);
    return out;
}

// Columns first..first+width-1 (from 1) of a line, as far as the line reaches.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t width) {
    if (line.size() < first) return {};
    return line.substr(first - 1, width);
}

// The shortest fixed-point text that reads back as value.
std::string ShortestFixed(double value) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, ec == std::errc{} ? end : buf);
}

// The value right-aligned in `width` columns, with zeros after it up to
// `decimals` decimals as far as the columns have room for them.
std::optional<std::string> Field(double value, std::size_t decimals, std::size_t width, const char* what,
                                 std::string* error) {
    if (!std::isfinite(value)) {
        if (error) *error = std::string(what) + " is not a finite number";
        return std::nullopt;
    }
    std::string text = ShortestFixed(value);
    if (text.size() > width) {
        if (error)
            *error =
                std::string(what) + " " + text + " does not fit in " + std::to_string(width) + " columns";
        return std::nullopt;
    }
    if (text.find('.') == std::string::npos && text.size() + 1 < width) text += '.';
    const std::size_t point = text.find('.');
    while (point != std::string::npos && text.size() - point - 1 < decimals && text.size() < width)
        text += '0';
    return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::optional<double> ReadRitField(std::string_view field) {
    const std::string s = WithoutSpaces(field);
    if (!IsDecimalNumber(s)) return std::nullopt;
    const bool negative = s.front() == '-';
    const std::size_t skip = (s.front() == '-' || s.front() == '+') ? 1 : 0;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + skip, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) return std::nullopt;  // too large or too small for a double
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return negative ? -value : value;
}

RitTableText ParseRitTable(const std::vector<std::string>& lines) {
    RitTableText table;
    int lineNumber = 0;
    for (const std::string& whole : lines) {
        ++lineNumber;
        const std::string_view line = std::string_view(whole).substr(0, kRitLineReadLength);
        // A line of blanks is an empty line: read as a row it would add (0 kHz,
        // 0 V) and move Fmin or Fmax, and with them every converter value.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (table.rows.size() == kRitTableRows) {
            ++table.rowsLeftOut;
            continue;
        }
        RitTableLine row;
        row.line = lineNumber;
        row.shiftText = WithoutSpaces(Columns(line, kRitShiftColumn, kRitShiftWidth));
        row.voltageText = WithoutSpaces(Columns(line, kRitVoltageColumn, kRitVoltageWidth));
        const auto shift = ReadRitField(row.shiftText);
        const auto voltage = ReadRitField(row.voltageText);
        row.shiftRead = shift.has_value();
        row.voltageRead = voltage.has_value();
        row.row = {shift.value_or(0.0), voltage.value_or(0.0)};
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<RitRow> RitRowsOf(const RitTableText& table) {
    std::vector<RitRow> rows;
    rows.reserve(table.rows.size());
    for (const auto& line : table.rows) rows.push_back(line.row);
    return rows;
}

std::optional<std::string> FormatRitRow(const RitRow& row, std::string* error) {
    const auto shift = Field(row.shift, 1, kRitShiftWidth, "shift", error);
    if (!shift) return std::nullopt;
    const auto voltage = Field(row.voltage, 3, kRitVoltageWidth, "voltage", error);
    if (!voltage) return std::nullopt;
    std::string line = *shift + std::string(kRitVoltageColumn - 1 - kRitShiftWidth, ' ') + *voltage;
    // The row must read back as itself through the tracker's rule.
    const RitTableText back = ParseRitTable({line});
    if (back.rows.size() != 1 || back.rows[0].row.shift != row.shift ||
        back.rows[0].row.voltage != row.voltage) {
        if (error) *error = "\"" + line + "\" does not read back as the same row";
        return std::nullopt;
    }
    return line;
}

}  // namespace kiertola
