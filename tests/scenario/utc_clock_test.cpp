// The UTC the tracking screen shows against the system's clock, in a zone
// with daylight saving time in summer and winter and on a machine kept on
// UTC, with the system's UTC behind the PC clock and with its local time
// (--local-clock); --clock-utc; and the start-up's line when the machine's
// local time is not UTC plus the configured time difference.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "config/configuration.h"
#include "demo_run.h"
#include "platform/cp437.h"
#include "session.h"
#include "time_zone.h"
#include "watching_front.h"

namespace kiertola::testing {
namespace {

int64_t Utc(const std::string& text) {
    return ToMicros(ParseDateTime(text).value());
}

// The demo station with another time difference in its ASETUS.DTA.
void WriteDemoWithTimeDifference(Session& s, int hours) {
    const std::filesystem::path setup = std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml";
    std::ifstream in(setup);
    std::stringstream text;
    text << in.rdbuf();
    const std::string changed = std::regex_replace(text.str(), std::regex("time_difference_hours = 2 "),
                                                   "time_difference_hours = " + std::to_string(hours) + " ");
    ASSERT_TRUE(hours == 2 || changed != text.str()) << "no time difference in " << setup;
    const data::BuildResult built = data::BuildFromSetupText(changed, setup);
    ASSERT_TRUE(built.ok());
    for (const auto& [name, bytes] : built.files) s.WriteFile(name, bytes);
}

// " HH.MM.SS ", as the status display writes UTC.
std::string UtcTimeTextOf(int64_t utcMicros) {
    const LocalDateTime t = FromMicros(utcMicros);
    char text[16];
    std::snprintf(text, sizeof text, " %02d.%02d.%02d ", t.hour, t.minute, t.second);
    return text;
}

struct ScreenUtc {
    std::string shown;     // the UTC text at column 36, row 12
    int64_t elapsed = -1;  // the run's virtual time when it was written
};

// The demo run tracking the ISS: the UTC on the screen at the first pass 30
// virtual seconds into the run.
ScreenUtc TrackTheIss(Session& s) {
    s.RunFor(60);
    Program program;
    ScreenUtc seen;
    RunDemo(s, program, [&](const Program&, const Platform&, PassEnd end) {
        if (end != PassEnd::Paced || seen.elapsed >= 0 || s.ElapsedMicros() < 30'000'000) return;
        seen.elapsed = s.ElapsedMicros();
        seen.shown = s.TextAt(36, 12, 10);
    });
    return seen;
}

struct UtcCase {
    const char* zone;
    const char* system;  // the system's UTC at the start
    bool localClock;
    int timeDifference;  // in ASETUS.DTA
    int hoursOff;        // the screen's UTC less the system's
};

TEST(UtcOnScreen, IsTheSystemsUtcInAnyZoneAndSeason) {
    const UtcCase cases[] = {
        // The system's UTC behind the PC clock: right whatever the difference.
        {"UTC", "2027-01-15 23:30:00", false, 2, 0},
        {"UTC", "2027-07-15 10:00:00", false, 2, 0},
        {"Europe/Helsinki", "2027-01-15 10:00:00", false, 2, 0},
        {"Europe/Helsinki", "2027-07-15 10:00:00", false, 2, 0},
        {"Europe/Helsinki", "2027-07-15 10:00:00", false, 3, 0},
        // The local time behind it: right when the difference is the zone's
        // offset now, and off by the rest when it is not.
        {"UTC", "2027-01-15 23:30:00", true, 0, 0},
        {"Europe/Helsinki", "2027-01-15 10:00:00", true, 2, 0},
        {"Europe/Helsinki", "2027-07-15 10:00:00", true, 3, 0},
        {"Europe/Helsinki", "2027-07-15 10:00:00", true, 2, 1},
        {"UTC", "2027-01-15 10:00:00", true, 2, -2},
    };
    for (const UtcCase& c : cases) {
        TimeZone zone(c.zone);
        Session s;
        WriteDemoWithTimeDifference(s, c.timeDifference);
        const int64_t system = Utc(c.system);
        StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
        s.SystemClock(system, c.localClock);
        const ScreenUtc seen = TrackTheIss(s);
        ASSERT_GE(seen.elapsed, 0) << c.zone << " " << c.system << ": tracking never showed the time";
        EXPECT_EQ(seen.shown, UtcTimeTextOf(system + seen.elapsed + int64_t{c.hoursOff} * 3'600'000'000))
            << c.zone << " " << c.system << (c.localClock ? " --local-clock" : "") << " difference "
            << c.timeDifference;
    }
}

TEST(UtcOnScreen, ClockUtcStartsTheClockAtThatUtc) {
    TimeZone zone("Europe/Helsinki");
    Session s;
    WriteDemoFiles(s);
    StartDemoAt(s, "2026-11-25 16:00:00", 1, Antennas::None);
    s.ClockUtc("2026-11-25 14:00:00");
    const ScreenUtc seen = TrackTheIss(s);
    ASSERT_GE(seen.elapsed, 0);
    EXPECT_EQ(seen.shown, UtcTimeTextOf(Utc("2026-11-25 14:00:00") + seen.elapsed));
}

// The line of the start-up: the machine's local offset, ASETUS.DTA's
// difference, and what follows for the program's UTC.
TEST(TimeDifferenceLine, SaysWhatTheMachinesOffsetMeansForTheUtc) {
    struct Case {
        int difference;
        int offsetSeconds;
        bool localClock;
        const char* line;
    } cases[] = {
        {2, 2 * 3600, false, ""},
        {2, 2 * 3600, true, ""},
        {2, 0, false, "Koneen aikaero 0 H, asetusten 2 H: UTC on oikea, PC-aika = UTC + 2 H"},
        {2, 3 * 3600, false, "Koneen aikaero 3 H, asetusten 2 H: UTC on oikea, PC-aika = UTC + 2 H"},
        {-5, -4 * 3600, false, "Koneen aikaero -4 H, asetusten -5 H: UTC on oikea, PC-aika = UTC - 5 H"},
        {2, 3 * 3600, true, "Koneen aikaero 3 H, asetusten 2 H: UTC on 1 H edellä (--local-clock)"},
        {2, 0, true, "Koneen aikaero 0 H, asetusten 2 H: UTC on 2 H jäljessä (--local-clock)"},
        {5, 19800, true, "Koneen aikaero 5.5 H, asetusten 5 H: UTC on 0.5 H edellä (--local-clock)"},
        {6, 20700, true, "Koneen aikaero 5.75 H, asetusten 6 H: UTC on 0.25 H jäljessä (--local-clock)"},
    };
    for (const Case& c : cases) {
        const std::string line = TimeDifferenceLine(c.difference, {c.localClock, c.offsetSeconds});
        EXPECT_EQ(Cp437ToUtf8(line), c.line) << c.difference << " " << c.offsetSeconds;
        EXPECT_LE(line.size(), 80u);
    }
}

// Row 5 of the start-up's screen while it waits after ASETUS.DTA, in a run
// on a system clock at that instant, or on a clock set on the command line.
std::string StartUpLine(Session& s) {
    s.WatchWaits().Run();
    for (const std::string& screen : s.ScreensAtWaits())
        if (DumpRow(screen, 5).find("Koneen aikaero") != std::string::npos) return DumpRow(screen, 5);
    return "";
}

TEST(TimeDifferenceLine, IsShownAtTheStartWhenTheMachineDiffers) {
    TimeZone zone("Europe/Helsinki");
    const int64_t summer = Utc("2027-07-15 10:00:00"), winter = Utc("2027-01-15 10:00:00");
    {
        Session s;
        WriteDemoFiles(s);  // time difference 2
        s.SystemClock(summer);
        EXPECT_EQ(StartUpLine(s), "Koneen aikaero 3 H, asetusten 2 H: UTC on oikea, PC-aika = UTC + 2 H");
    }
    {
        Session s;
        WriteDemoFiles(s);
        s.SystemClock(summer, true);
        EXPECT_EQ(StartUpLine(s), "Koneen aikaero 3 H, asetusten 2 H: UTC on 1 H edellä (--local-clock)");
    }
    for (const bool localClock : {false, true}) {
        Session s;
        WriteDemoFiles(s);
        s.SystemClock(winter, localClock);
        EXPECT_EQ(StartUpLine(s), "") << "winter, local clock " << localClock;
    }
    // A clock set on the command line is not the machine's: no line.
    Session s;
    WriteDemoFiles(s);
    s.ClockUtc("2027-07-15 10:00:00");
    EXPECT_EQ(StartUpLine(s), "");
}

}  // namespace
}  // namespace kiertola::testing
