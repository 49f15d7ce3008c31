// The three screen rows through which prompts, questions and short messages
// are written; their places change with the phase of the run.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace kiertola {

struct MessageRows {
    int row1 = 5;
    int row2 = 7;
    int row3 = 18;

    int operator[](int k) const { return k == 1 ? row1 : k == 2 ? row2 : row3; }
    void Set(int r1, int r2, int r3) {
        row1 = r1;
        row2 = r2;
        row3 = r3;
    }
};

// Writes 80 spaces from column 1 of the row and leaves the cursor at column 1
// of the same row.
inline void ClearMessageRow(Screen& screen, int row) {
    screen.GotoXY(1, row);
    // On the bottom row the 80th space would scroll the screen; leave that cell.
    screen.Write(std::string(row == kTextRows ? 79 : 80, ' '));
    screen.GotoXY(1, row);
}

// The row under the tracking screen's map where the station's Hamlib devices
// tell of themselves (a link lost or back, a radio without a second VFO): a
// line written there replaces the last one, and stays until the next.
inline constexpr int kDeviceLineRow = 23;

// Writes the line (CP437, cut at column 79) at column 1 of the device row in
// the colour, over the rest of the row; the text colour and the cursor are
// left as they were.
inline void WriteDeviceLine(Screen& screen, int colour, std::string_view cp437) {
    const int saved = screen.TextAttrForeground(), column = screen.WhereX(), row = screen.WhereY();
    screen.GotoXY(1, kDeviceLineRow);
    screen.Write(std::string(79, ' '));
    screen.GotoXY(1, kDeviceLineRow);
    screen.TextColor(colour);
    screen.Write(cp437.substr(0, std::min<std::size_t>(cp437.size(), 79)));
    screen.TextColor(saved);
    screen.GotoXY(column, row);
}

}  // namespace kiertola
