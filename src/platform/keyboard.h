// The PC keyboard: a key waiting, read a key (character, or 0 then the scan
// code), and read a line with echo.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kiertola {

class Screen;

// Scan codes of the extended keys the program uses.
namespace scan {
inline constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                         F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                         PgDn = 81, Insert = 82, Delete = 83;
}
inline constexpr uint8_t kEsc = 27, kEnter = 13, kBackspace = 8, kTab = 9;

// One key press: a CP437 character (code != 0), or an extended key (code == 0, scan set).
struct KeyPress {
    uint8_t code = 0;
    uint8_t scan = 0;
    bool operator==(const KeyPress&) const = default;
    static KeyPress Char(uint8_t c) { return {c, 0}; }
    static KeyPress Extended(uint8_t s) { return {0, s}; }
};

// Key names of the key scripts and the front ends: "F1".."F10", "Up", "Down",
// "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del", "Esc", "Enter",
// "Backspace", "Tab", "Space".
std::optional<KeyPress> KeyByName(std::string_view name);

class Keyboard {
public:
    virtual ~Keyboard() = default;
    bool KeyPressed();  // never blocks
    uint8_t ReadKey();  // blocks; an extended key gives 0, then its scan code

protected:
    // Front ends: is a key press available now; take it, waiting as long as needed.
    virtual bool Available() = 0;
    virtual KeyPress Take() = 0;

private:
    std::optional<uint8_t> pendingScan_;
};

// A line typed with echo at the cursor, ended by Enter; Backspace deletes.
std::string ReadLine(Keyboard& keyboard, Screen& screen, std::size_t maxLength = 78);

struct NumberRead {
    bool isNumber = false;
    double value = 0.0;
};
// Number parsing of typed lines: surrounding spaces are ignored; a real is an
// optional sign, digits with an optional decimal point and fraction, and an
// optional exponent; a whole number is an optional sign and digits that fit 32 bits.
NumberRead ParseReal(std::string_view text);
NumberRead ParseWhole(std::string_view text);
NumberRead ReadReal(Keyboard& keyboard, Screen& screen);
NumberRead ReadWhole(Keyboard& keyboard, Screen& screen);

}  // namespace kiertola
