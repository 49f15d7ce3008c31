// A file's modification date as the start-up shows it.
#pragma once

namespace kiertola {

struct FileDateText {
    int day = 0, month = 0, year = 0;
};

}  // namespace kiertola
