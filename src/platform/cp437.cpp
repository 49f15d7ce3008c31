/*
 * Converts text between UTF-8 and code page 437 one character at a time. The way in can fail,
 * since many characters have no place in the code page; the way out has a character for each byte.
 */
#include "platform/cp437.h"

namespace kiertola {

// One character without a code page byte fails the whole text. DecodeUtf8 moves i forward, which
// is what ends the loop.
std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const int b = UnicodeToCp437(DecodeUtf8(utf8, i));
        if (b < 0) return std::nullopt;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// The value's size picks one to four bytes, six bits in each continuation byte: U+00E9 becomes C3
// A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Cp437ToUtf8(std::string_view cp437, bool keepControls) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (char ch : cp437) {
        const auto b = static_cast<unsigned char>(ch);
        // Without keepControls, control bytes become their table characters and byte 0 a blank.
        if (keepControls && (b < 0x20 || b == 0x7F))
            out.push_back(ch);
        else
            AppendUtf8(out, b == 0 ? U' ' : kCp437ToUnicode[b]);
    }
    return out;
}

}  // namespace kiertola
