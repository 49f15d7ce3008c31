/*
 * Builds the text of faults and makes it printable. FormatFault joins the parts and passes the
 * whole through EscapeControls, which walks the bytes one UTF-8 sequence at a time. Text already
 * escaped by ShownText comes through unchanged, because a backslash and hex digits are ordinary
 * characters.
 */
#include "platform/fault.h"

#include <cstdint>

namespace kiertola {

namespace {

void AppendEscape(std::string& out, uint8_t b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

// The length of the UTF-8 sequence at s[i], 0 when it is not one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<uint8_t>(s[i]);
    const std::size_t n = b < 0x80             ? 1
                          : (b & 0xE0) == 0xC0 ? 2
                          : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 ? 4
                                               : 0;
    // A sequence cut off by the end of the text counts as none, which also keeps the loop below
    // inside the text.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
    // Lead bytes C0 and C1 could only encode characters that fit in one byte.
    if (n == 2 && b < 0xC2) return 0;  // an overlong form
    return n;
}

}  // namespace

std::string EscapeControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        const std::size_t n = SequenceLength(s, i);
        // Only one byte is consumed, so reading picks up again at the next one: E2 followed by "A"
        // gives \xE2 and then a plain A.
        if (n == 0 || b < 0x20 || b == 0x7F) {
            AppendEscape(out, b);
            ++i;
            continue;
        }
        // U+0080..U+009F: the C1 controls (CSI among them), C2 80..C2 9F in UTF-8.
        if (n == 2 && b == 0xC2 && static_cast<uint8_t>(s[i + 1]) < 0xA0) {
            AppendEscape(out, b);
            AppendEscape(out, static_cast<uint8_t>(s[i + 1]));
            i += 2;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string ShownText(std::string_view utf8) {
    std::string out = "\"";
    out += EscapeControls(utf8);
    out += '"';
    return out;
}

std::string FormatFault(const SourceFault& f) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about `":" + std::to_string(...)`.
    std::string s = f.file;
    if (f.line > 0) {
        s += ':';
        s += std::to_string(f.line);
    }
    if (f.record >= 0) {
        s += " record ";
        s += std::to_string(f.record);
    }
    if (!f.field.empty()) {
        s += " field ";
        s += f.field;
    }
    if (!s.empty()) s += ": ";
    s += f.message;
    // Escaping comes last so that it covers the file and field names as well as the message.
    return EscapeControls(s);
}

}  // namespace kiertola
