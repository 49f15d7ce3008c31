/*
 * Checks key reading, key names, line input and number parsing without a real keyboard.
 * QueueKeyboard takes the device's place: a test fills its queue in typing order, and the reading
 * code draws from it through Available and Take. ReadLine also writes to a Screen, whose text and
 * cursor show what was echoed.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/screen.h"

namespace kiertola {
namespace {

struct QueueKeyboard : Keyboard {
    std::deque<KeyPress> keys;
    bool Available() override { return !keys.empty(); }
    KeyPress Take() override {
        // Reading past the scripted keys throws; front() on an empty deque would be undefined.
        if (keys.empty()) throw std::runtime_error("no key");
        KeyPress k = keys.front();
        keys.pop_front();
        return k;
    }
    void Type(std::string_view s) {
        // The cast keeps bytes above 127 positive where char is signed.
        for (char c : s) keys.push_back(KeyPress::Char(static_cast<uint8_t>(c)));
    }
};

TEST(Keyboard, ExtendedKeysGiveZeroThenTheScanCode) {
    QueueKeyboard k;
    k.keys = {KeyPress::Extended(scan::F10), KeyPress::Char('k')};
    EXPECT_TRUE(k.KeyPressed());
    // One extended press takes two reads, 0 and then 68 for F10, before 'k' gets its turn.
    EXPECT_EQ(k.ReadKey(), 0);
    EXPECT_TRUE(k.KeyPressed());  // the scan code is still waiting
    EXPECT_EQ(k.ReadKey(), 68);
    EXPECT_EQ(k.ReadKey(), 'k');
    EXPECT_FALSE(k.KeyPressed());
}

TEST(Keyboard, KeyNamesGiveThePcCodes) {
    const std::pair<const char*, KeyPress> cases[] = {
        {"F1", {0, 59}},   {"F2", {0, 60}},   {"F3", {0, 61}},   {"F5", {0, 63}},  {"F6", {0, 64}},
        {"F7", {0, 65}},   {"F8", {0, 66}},   {"F9", {0, 67}},   {"F10", {0, 68}}, {"Up", {0, 72}},
        {"PgUp", {0, 73}}, {"Down", {0, 80}}, {"PgDn", {0, 81}}, {"Esc", {27, 0}}, {"enter", {13, 0}},
    };
    for (const auto& [name, key] : cases) {
        ASSERT_TRUE(KeyByName(name).has_value()) << name;
        EXPECT_EQ(*KeyByName(name), key) << name;
    }
    EXPECT_FALSE(KeyByName("F11").has_value());
}

TEST(Keyboard, ReadLineEchoesAndHandlesBackspace) {
    QueueKeyboard k;
    Screen s;
    s.GotoXY(5, 3);
    k.Type("59.x");
    k.keys.push_back(KeyPress::Char(kBackspace));
    k.keys.push_back(KeyPress::Extended(scan::Up));  // ignored while typing
    // The carriage return ends the input: backspace has removed the x, so 4 completes "59.4".
    k.Type("4\r");
    EXPECT_EQ(ReadLine(k, s), "59.4");
    // Column 5 is index 4; the two blanks after the number show that the x was wiped.
    EXPECT_EQ(s.RowText(3).substr(4, 6), "59.4  ");
    EXPECT_EQ(s.WhereX(), 1);
    EXPECT_EQ(s.WhereY(), 4);
}

TEST(Keyboard, NumberParsing) {
    struct Case {
        const char* text;
        bool realOk, wholeOk;
        double value;
    };
    const Case cases[] = {
        {"59.4", true, false, 59.4}, {" -30 ", true, true, -30},
        {"0", true, true, 0},        {"+7", true, true, 7},
        {"1e3", true, false, 1000},  {".5", true, false, 0.5},
        {"5.", true, false, 5},      {"abc", false, false, 0},
        {"", false, false, 0},       {"12a", false, false, 0},
        {"1,5", false, false, 0},    {"-", false, false, 0},
        {"1e", false, false, 0},     {"99999999999", true, false, 99999999999.0},
    };
    // The two parsers differ: "5." and "1e3" are real but not whole, and so is 99999999999, which
    // has no fraction.
    for (const auto& c : cases) {
        const NumberRead r = ParseReal(c.text);
        EXPECT_EQ(r.isNumber, c.realOk) << c.text;
        if (c.realOk) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        }
        const NumberRead w = ParseWhole(c.text);
        EXPECT_EQ(w.isNumber, c.wholeOk) << c.text;
        if (c.wholeOk) {
            EXPECT_DOUBLE_EQ(w.value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace kiertola
