/*
 * Turns the lines of TXTAAJ.TXT into entries, and a name and number back into such a line.
 * ParseTransmitterFile cuts the fields by column and leaves the number to ReadTransmitterData;
 * TransmitterName gives the form in which names are compared.
 */
#include "radio/transmitter_file.h"

#include <charconv>

namespace kiertola {

std::optional<int> ReadTransmitterData(std::string_view field) {
    std::string s;
    // Spaces go wherever they stand, so "1 7" reads as 17.
    for (char c : field)
        if (c != ' ') s.push_back(c);
    std::size_t skip = 0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) skip = 1;
    if (s.size() == skip) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + skip, s.data() + s.size(), value);
    // The number must reach the end of the field: "12A" is nothing, not 12, and so is a value too
    // large for int.
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return s[0] == '-' ? -value : value;
}

std::vector<TransmitterLine> ParseTransmitterFile(const std::vector<std::string>& lines) {
    std::vector<TransmitterLine> out;
    int lineNumber = 0;
    for (const std::string& whole : lines) {
        ++lineNumber;
        if (whole.empty()) continue;
        TransmitterLine entry;
        entry.line = lineNumber;
        entry.text = whole.substr(0, kTransmitterLineReadLength);
        entry.name = entry.text.substr(0, kTransmitterNameWidth);
        while (!entry.name.empty() && entry.name.back() == ' ') entry.name.pop_back();
        // substr throws when it starts past the end of the text, so a short line gets an empty
        // dataText and reads as 0.
        if (entry.text.size() >= kTransmitterDataColumn) {
            for (char c : entry.text.substr(kTransmitterDataColumn - 1, kTransmitterDataWidth))
                if (c != ' ') entry.dataText.push_back(c);
        }
        const auto data = ReadTransmitterData(entry.dataText);
        entry.dataRead = data.has_value();
        entry.data = data.value_or(0);
        out.push_back(std::move(entry));
    }
    return out;
}

std::string TransmitterName(std::string_view satelliteName) {
    std::string out;
    for (char c : satelliteName) {
        if (c == ' ') continue;
        // Only a..z change; other bytes, such as CP437 letters with accents, stay as they are.
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

Result<std::string> FormatTransmitterLine(std::string_view name, int data) {
    if (name.empty()) return Fault("the name is empty");
    if (name.size() > kTransmitterNameWidth)
        return Fault("the name " + ShownText(name) + " is longer than 13 characters");
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == ' ' || b < 0x20 || b == 0x7F)
            return Fault("the name " + ShownText(name) + " holds a blank or a control character");
    }
    if (data < 0 || data > 255)
        return Fault("the data number " + std::to_string(data) + " is outside 0..255");
    const std::string number = std::to_string(data);
    // Both checks above keep these subtractions from wrapping below zero. For "AO-10" and 17: 5
    // characters, 14 - 5 = 9 blanks, 4 - 2 = 2 blanks and 2 digits make 18 columns.
    return std::string(name) + std::string(kTransmitterDataColumn - 1 - name.size(), ' ') +
           std::string(kTransmitterDataWidth - number.size(), ' ') + number;
}

}  // namespace kiertola
