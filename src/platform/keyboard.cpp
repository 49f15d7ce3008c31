/*
 * Turns key presses into characters, typed lines and numbers, and finds keys by name. ReadKey
 * takes presses from the front end and hands an extended key out over two calls, keeping the scan
 * code in between. ReadLine loops over ReadKey until Enter and echoes what it accepts. ReadReal
 * and ReadWhole pass the finished line to the parsers, which report bad text through isNumber.
 */
#include "platform/keyboard.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/screen.h"

namespace kiertola {

namespace {
struct NamedKey {
    std::string_view name;
    KeyPress key;
};
// Entries with code 0 are extended keys, the last five are characters; ReadKey tells the two kinds
// apart by code alone. Adding a key means raising the array size as well: too large a size would
// leave an entry with an empty name, which an empty string matches.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"F1", KeyPress{0, scan::F1}},
    {"F2", KeyPress{0, scan::F2}},
    {"F3", KeyPress{0, scan::F3}},
    {"F4", KeyPress{0, scan::F4}},
    {"F5", KeyPress{0, scan::F5}},
    {"F6", KeyPress{0, scan::F6}},
    {"F7", KeyPress{0, scan::F7}},
    {"F8", KeyPress{0, scan::F8}},
    {"F9", KeyPress{0, scan::F9}},
    {"F10", KeyPress{0, scan::F10}},
    {"Up", KeyPress{0, scan::Up}},
    {"Down", KeyPress{0, scan::Down}},
    {"Left", KeyPress{0, scan::Left}},
    {"Right", KeyPress{0, scan::Right}},
    {"PgUp", KeyPress{0, scan::PgUp}},
    {"PgDn", KeyPress{0, scan::PgDn}},
    {"Home", KeyPress{0, scan::Home}},
    {"End", KeyPress{0, scan::End}},
    {"Ins", KeyPress{0, scan::Insert}},
    {"Del", KeyPress{0, scan::Delete}},
    {"Esc", KeyPress{kEsc, 0}},
    {"Enter", KeyPress{kEnter, 0}},
    {"Backspace", KeyPress{kBackspace, 0}},
    {"Tab", KeyPress{kTab, 0}},
    {"Space", KeyPress{' ', 0}},
}};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because tolower is undefined for negative values, and bytes above 127
    // are negative where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<KeyPress> KeyByName(std::string_view name) {
    for (const auto& k : kNamedKeys)
        if (EqualNoCase(k.name, name)) return k.key;
    return std::nullopt;
}

// A half-read extended key counts as a key waiting, so a caller that polls before each read still
// gets the scan code.
bool Keyboard::KeyPressed() {
    return pendingScan_.has_value() || Available();
}

uint8_t Keyboard::ReadKey() {
    if (pendingScan_) {
        const uint8_t s = *pendingScan_;
        pendingScan_.reset();
        return s;
    }
    const KeyPress k = Take();
    // F1 arrives as code 0, scan 59: this call returns 0 and the next one returns 59 without
    // calling Take.
    if (k.code == 0) pendingScan_ = k.scan;
    return k.code;
}

std::string ReadLine(Keyboard& keyboard, Screen& screen, std::size_t maxLength) {
    std::string line;
    for (;;) {
        const uint8_t c = keyboard.ReadKey();
        // Without the second read the scan code would be taken for a character: F1's 59 would be
        // typed as a semicolon.
        if (c == 0) {
            keyboard.ReadKey();  // extended keys do nothing while a line is typed
            continue;
        }
        if (c == kEnter) break;
        if (c == kBackspace) {
            // On an empty line Backspace writes nothing, so it cannot rub out text that stood
            // before the input.
            if (!line.empty()) {
                line.pop_back();
                screen.Write("\b \b");
            }
            continue;
        }
        // A full line drops further characters without echo; Enter and Backspace are handled above
        // and still work.
        if (c < 32 || line.size() >= maxLength) continue;
        line.push_back(static_cast<char>(c));
        screen.Write(std::string_view(&line.back(), 1));
    }
    screen.WriteLn();
    return line;
}

// The form is checked by hand first because strtod alone would also accept "inf", "nan",
// hexadecimal and trailing text.
NumberRead ParseReal(std::string_view text) {
    const std::string_view s = Trim(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    if (digits == 0) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return {};
    }
    if (i != s.size()) return {};
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(s);
    const double v = std::strtod(copy.c_str(), nullptr);
    // The form can be right and the value still too large: "1e999" becomes infinity and is
    // refused.
    if (!std::isfinite(v)) return {};
    return {true, v};
}

NumberRead ParseWhole(std::string_view text) {
    std::string_view s = Trim(text);
    // from_chars takes a minus sign but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text left over ("12a", "1.5") shows in end, and a value beyond 32 bits such as 2147483648
    // shows in ec.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return {};
    return {true, static_cast<double>(v)};
}

NumberRead ReadReal(Keyboard& keyboard, Screen& screen) {
    return ParseReal(ReadLine(keyboard, screen));
}
NumberRead ReadWhole(Keyboard& keyboard, Screen& screen) {
    return ParseWhole(ReadLine(keyboard, screen));
}

}  // namespace kiertola
