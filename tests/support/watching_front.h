// A headless platform whose front end keeps the text screen as it stood at
// each wait, for messages that a module shows for a while and then clears.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kiertola::testing {

struct WatchingFront : HeadlessFrontEnd {
    explicit WatchingFront(Screen& s) : HeadlessFrontEnd(s, {}), screen(s) { s.SetBell(this); }
    const Screen& screen;
    std::vector<std::string> seenAtWaits;  // the text dump at each wait
    void Wait(int milliseconds) override {
        seenAtWaits.push_back(screen.TextDump());
        HeadlessFrontEnd::Wait(milliseconds);
    }
};

// Row r (from 1) of a text dump, without its trailing blanks.
inline std::string DumpRow(const std::string& dump, int r) {
    std::size_t at = 0;
    for (int k = 1; k < r && at != std::string::npos; ++k) at = dump.find('\n', at) + 1;
    std::string line = dump.substr(at, dump.find('\n', at) - at);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A platform on that front end, over a working directory, with a port that
// keeps every access.
struct WatchedPlatform {
    explicit WatchedPlatform(const std::filesystem::path& dir) : files(dir) {}
    Screen screen;
    WatchingFront front{screen};
    Files files;
    NonePort card;
    TracePort port{card, [this] { return front.ElapsedMicros(); }};
    Platform p{screen, front, files, port};
};

}  // namespace kiertola::testing
