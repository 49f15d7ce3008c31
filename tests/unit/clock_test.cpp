#include "platform/clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "time_zone.h"

namespace kiertola {
namespace {

TEST(Clock, ParsesOnlyRealDatesAndTimes) {
    const auto t = ParseDateTime("2024-02-29 23:59:58");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, (LocalDateTime{2024, 2, 29, 23, 59, 58, 0}));
    for (const char* bad :
         {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00", "2024-01-01", "yesterday",
          "2024-01-01T00:00:00", "2024-01-01 00:00:0x", " 2024-01-01 00:00:00", "2013-12-25 12:00:-1",
          "2024-01-01 -1:00:00", "2024-01-01  1:00:00", "+024-01-01 00:00:00"})
        EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

TEST(Clock, CivilArithmeticCrossesMonthsYearsAndLeapDays) {
    const LocalDateTime newYear{2024, 12, 31, 23, 59, 59, 50};
    // The last field counts hundredths, so 50 plus 500000 microseconds completes the second and
    // carries through every field to 2025.
    EXPECT_EQ(FromMicros(ToMicros(newYear) + 500000), (LocalDateTime{2025, 1, 1, 0, 0, 0, 0}));
    const LocalDateTime leap{2024, 2, 28, 12, 0, 0, 0};
    EXPECT_EQ(FromMicros(ToMicros(leap) + 86400LL * 1000000), (LocalDateTime{2024, 2, 29, 12, 0, 0, 0}));
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    // The hundredths are dropped, not rounded: 59.50 s still prints as 59.
    EXPECT_EQ(FormatDateTime(newYear), "2024-12-31 23:59:59");
}

// An instant of the system's clock, given as its UTC "YYYY-MM-DD HH:MM:SS".
int64_t Utc(const std::string& text) {
    return ToMicros(ParseDateTime(text).value());
}

struct PcClockCase {
    const char* zone;
    const char* system;  // the system's UTC at the start
    ClockChoice choice;
    std::optional<int> told;  // the time difference the program tells
    const char* reading;      // the PC clock 90 s after the start
};

// The PC clock in a zone with daylight saving time, summer and winter, and on
// a machine kept on UTC: made from the system's UTC it is UTC plus the
// difference told, whatever the zone and season; the system's local time
// only until the difference is told, or with --local-clock; a start given on
// the command line is the zone's no matter.
TEST(PcClock, IsTheSystemsUtcPlusTheTimeDifferenceInAnyZoneAndSeason) {
    const ClockChoice system{}, local{std::nullopt, std::nullopt, true};
    const ClockChoice utcStart{std::nullopt, LocalDateTime{2026, 11, 25, 14, 0, 0, 0}, false};
    const ClockChoice localStart{LocalDateTime{2026, 11, 25, 16, 0, 0, 0}, std::nullopt, false};
    const PcClockCase cases[] = {
        {"UTC", "2027-01-15 12:00:00", system, 2, "2027-01-15 14:01:30"},
        {"UTC", "2027-07-15 12:00:00", system, 2, "2027-07-15 14:01:30"},
        {"UTC", "2027-01-15 12:00:00", system, std::nullopt, "2027-01-15 12:01:30"},
        {"UTC", "2027-01-15 12:00:00", local, 2, "2027-01-15 12:01:30"},
        {"UTC", "2027-01-15 23:30:00", system, 2, "2027-01-16 01:31:30"},
        {"Europe/Helsinki", "2027-01-15 12:00:00", system, 2, "2027-01-15 14:01:30"},
        {"Europe/Helsinki", "2027-07-15 12:00:00", system, 2, "2027-07-15 14:01:30"},
        {"Europe/Helsinki", "2027-07-15 12:00:00", system, 3, "2027-07-15 15:01:30"},
        {"Europe/Helsinki", "2027-01-15 12:00:00", system, std::nullopt, "2027-01-15 14:01:30"},
        {"Europe/Helsinki", "2027-07-15 12:00:00", system, std::nullopt, "2027-07-15 15:01:30"},
        {"Europe/Helsinki", "2027-01-15 12:00:00", local, 2, "2027-01-15 14:01:30"},
        {"Europe/Helsinki", "2027-07-15 12:00:00", local, 2, "2027-07-15 15:01:30"},
        {"Europe/Helsinki", "2027-07-15 12:00:00", utcStart, 2, "2026-11-25 16:01:30"},
        {"Europe/Helsinki", "2027-07-15 12:00:00", utcStart, std::nullopt, "2026-11-25 16:01:30"},
        {"UTC", "2027-07-15 12:00:00", utcStart, -5, "2026-11-25 09:01:30"},
        {"UTC", "2027-07-15 12:00:00", localStart, 5, "2026-11-25 16:01:30"},
    };
    for (const PcClockCase& c : cases) {
        testing::TimeZone zone(c.zone);
        PcClock clock(c.choice, Utc(c.system));
        if (c.told) clock.SetTimeDifference(*c.told);
        const std::string where = std::string(c.zone) + " " + c.system + " told " +
                                  (c.told ? std::to_string(*c.told) : "nothing") +
                                  (c.choice.localClock ? " --local-clock" : "");
        EXPECT_EQ(FormatDateTime(clock.After(90'000'000)), c.reading) << where;
        // A window's clock that follows the system's reads the same at that instant.
        if (!clock.Started()) {
            EXPECT_EQ(FormatDateTime(clock.AtSystem(Utc(c.system) + 90'000'000)), c.reading) << where;
        }
    }
}

TEST(PcClock, TellsOfTheSystemsClockOnlyWhenItFollowsIt) {
    testing::TimeZone zone("Europe/Helsinki");
    const int64_t summer = Utc("2027-07-15 12:00:00"), winter = Utc("2027-01-15 12:00:00");
    const auto note = PcClock({}, summer).System(summer);
    ASSERT_TRUE(note.has_value());
    EXPECT_FALSE(note->localClock);
    EXPECT_EQ(note->localOffsetSeconds, 3 * 3600);
    EXPECT_EQ(PcClock({}, winter).System(winter)->localOffsetSeconds, 2 * 3600);
    EXPECT_TRUE(PcClock({std::nullopt, std::nullopt, true}, winter).System(winter)->localClock);
    EXPECT_FALSE(
        PcClock({LocalDateTime{2027, 1, 1, 0, 0, 0, 0}, std::nullopt, false}, winter).System(winter));
    EXPECT_FALSE(
        PcClock({std::nullopt, LocalDateTime{2027, 1, 1, 0, 0, 0, 0}, false}, winter).System(winter));
}

TEST(PcClock, LocalTimeOfTheSystemAtAnInstant) {
    testing::TimeZone zone("Europe/Helsinki");
    // The spring change: 01:00 UTC is 03:00 before and 04:00 after it, a second apart.
    EXPECT_EQ(FormatDateTime(LocalTimeAt(Utc("2027-03-28 00:59:59"))), "2027-03-28 02:59:59");
    EXPECT_EQ(FormatDateTime(LocalTimeAt(Utc("2027-03-28 01:00:00"))), "2027-03-28 04:00:00");
    EXPECT_EQ(LocalTimeAt(Utc("2027-03-28 01:00:00") + 370000).hundredths, 37);
    EXPECT_EQ(LocalOffsetSeconds(Utc("2027-03-28 01:00:00")), 3 * 3600);
}

}  // namespace
}  // namespace kiertola
