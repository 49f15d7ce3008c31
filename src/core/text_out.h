// Small helpers for writing text at a place and in a colour.
#pragma once

#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace kiertola {

inline void WriteAt(Screen& s, int column, int row, std::string_view cp437) {
    s.GotoXY(column, row);
    s.Write(cp437);
}

inline void WriteAt(Screen& s, int column, int row, int colour, std::string_view cp437) {
    s.TextColor(colour);
    WriteAt(s, column, row, cp437);
}

inline void WriteIn(Screen& s, int colour, std::string_view cp437) {
    s.TextColor(colour);
    s.Write(cp437);
}

// A name read from a data file (or a line holding one): text, never a control sequence.
inline void WriteNameAt(Screen& s, int column, int row, std::string_view cp437Text) {
    s.GotoXY(column, row);
    s.WriteGlyphs(cp437Text);
}
inline void WriteNameIn(Screen& s, int colour, std::string_view cp437Name) {
    s.TextColor(colour);
    s.WriteGlyphs(cp437Name);
}

// Any key; an extended key's scan code is taken too.
inline void WaitForAnyKey(Keyboard& k) {
    if (k.ReadKey() == 0) k.ReadKey();
}

// One key of a "k/e" question, taken as upper case: 'K', 'E' or something else.
inline char ReadUpperKey(Keyboard& k) {
    const uint8_t c = k.ReadKey();
    if (c == 0) {
        k.ReadKey();
        return 0;
    }
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
}

}  // namespace kiertola
