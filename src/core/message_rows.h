// The three screen rows through which prompts, questions and short messages
// are written; their places change with the phase of the run.
#pragma once

#include <string>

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

}  // namespace kiertola
