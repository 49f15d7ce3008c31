// TXTAAJ.TXT: the hand-written transmitter data numbers, one satellite per line:
//   columns 1..13 the satellite's name without spaces, in capitals;
//   column 14 blank; columns 15..18 the data number 0..255 for the
//   transmitter's converter.
// ParseTransmitterFile is the tracker's reading of it; FormatTransmitterLine
// writes a line in those columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"

namespace kiertola {

inline constexpr char kTransmitterFile[] = "TXTAAJ.TXT";
inline constexpr std::size_t kTransmitterNameWidth = 13;
inline constexpr std::size_t kTransmitterDataColumn = 15, kTransmitterDataWidth = 4;
inline constexpr std::size_t kTransmitterLineReadLength = 30;  // a line is read up to its 30th character

struct TransmitterLine {
    std::string text;       // the line up to its 30th character, as the tracker reads it
    std::string name;       // columns 1..13, trailing blanks removed
    std::string dataText;   // columns 15..18, spaces removed
    int data = 0;           // the number there, 0 when it is not a whole number
    bool dataRead = false;  // false: empty or not a whole number
    int line = 0;           // the line of the file, from 1
    uint8_t DataByte() const { return static_cast<uint8_t>(data & 0xFF); }  // what the converter gets
};

// Every non-empty line, in file order.
std::vector<TransmitterLine> ParseTransmitterFile(const std::vector<std::string>& lines);

// A whole number with an optional sign, after the spaces are removed; nothing otherwise.
std::optional<int> ReadTransmitterData(std::string_view field);

// A satellite name as the file holds it: spaces removed and letters a..z in capitals.
std::string TransmitterName(std::string_view satelliteName);

// "AO-10           17": the name (1..13 characters, no blanks) in columns
// 1..13, a blank, the data number 0..255 right-aligned in columns 15..18;
// a fault when either does not fit.
Result<std::string> FormatTransmitterLine(std::string_view name, int data);

}  // namespace kiertola
