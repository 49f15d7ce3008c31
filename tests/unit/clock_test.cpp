/*
 * Pins strict parsing of date-time text, its formatting, and the round trip through a microsecond
 * count on which time sums are done.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kiertola
