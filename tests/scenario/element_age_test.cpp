// The age of an old element set on the epoch line of each satellite start,
// by the PC clock's UTC, against the limit of --max-element-age.
#include <gtest/gtest.h>

#include "demo_run.h"
#include "session.h"
#include "watching_front.h"

namespace kiertola::testing {
namespace {

// Row 1 of the screen at each wait that shows an epoch line, in order.
std::vector<std::string> EpochLines(const Session& s) {
    std::vector<std::string> lines;
    for (const std::string& screen : s.ScreensAtWaits())
        if (DumpRow(screen, 1).find("Ratatiedot") != std::string::npos) lines.push_back(DumpRow(screen, 1));
    return lines;
}

// The demo at a local clock (two hours ahead of UTC), the ISS followed, then
// F5 and SO-50 (number 9): two satellite starts.
std::vector<std::string> EpochLinesAt(const std::string& localClock, int maxAgeDays = 14) {
    Session s;
    WriteDemoFiles(s);
    StartDemoAt(s, localClock, 1, Antennas::None);
    s.WaitMs(5000);
    ChangeToSatellite(s, 9);
    s.WaitMs(5000).Key("F10");
    s.MaxElementAge(maxAgeDays).WatchWaits().Run();
    return EpochLines(s);
}

TEST(ElementAgeLine, AnOldSetIsToldAtEachSatelliteStart) {
    // The ISS's set is of 25 November 03:19 UTC, SO-50's of 23 November 13:11.
    EXPECT_EQ(EpochLinesAt("2026-12-20 12:00:00"),
              (std::vector<std::string>{"  ISS  Ratatiedot 25.11.26  25 vrk vanhat !",
                                        "  SO-50  Ratatiedot 23.11.26  26 vrk vanhat !"}));
    // The limit counts whole days of UTC: 14 days after the ISS's epoch SO-50 is past it.
    EXPECT_EQ(EpochLinesAt("2026-12-09 07:00:00"),
              (std::vector<std::string>{"  ISS  Ratatiedot 25.11.26",
                                        "  SO-50  Ratatiedot 23.11.26  15 vrk vanhat !"}));
}

TEST(ElementAgeLine, FreshSetsAndAHigherLimitAddNothing) {
    const std::vector<std::string> plain{"  ISS  Ratatiedot 25.11.26", "  SO-50  Ratatiedot 23.11.26"};
    EXPECT_EQ(EpochLinesAt("2026-11-25 16:00:00"), plain);
    EXPECT_EQ(EpochLinesAt("2026-12-20 12:00:00", 30), plain);
}

}  // namespace
}  // namespace kiertola::testing
