// What kiertola-data check tells of time in the demo station's directory:
// every set's age, a warning for each past the limit, and the time
// difference against the machine's local offset.
#include <gtest/gtest.h>

#include "data/time_check.h"
#include "demo_run.h"
#include "platform/fault.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// Checks the ages and warnings that CheckTimes gives for the demo station's files. Each test
// writes those files into a Session's directory, or leaves it empty, and passes in the time, the
// machine's offset from UTC in seconds and the age limit in days. The real clock therefore plays
// no part. Utc turns a readable time into the microseconds that the call takes, and Shown turns
// faults into text, so that wording and order are compared together.
int64_t Utc(const std::string& text) {
    return ToMicros(ParseDateTime(text).value());
}

std::vector<std::string> Shown(const data::Faults& faults) {
    std::vector<std::string> out;
    for (const auto& f : faults) out.push_back(FormatFault(f));
    return out;
}

TEST(CheckTimes, ListsEveryAgeAndWarnsPastTheLimit) {
    Session s;
    WriteDemoFiles(s);
    // 9 December 05:00 UTC: SO-50 (23 November 13:11) and AO-10 (24 November
    // 01:53) have 15 whole days, the others 14 or fewer.
    const data::TimeCheck times = data::CheckTimes(s.Dir(), {Utc("2026-12-09 05:00:00"), 7200, 14});
    ASSERT_EQ(times.ages.size(), 9u);
    // From 25 November 03:19 to 9 December 05:00 is 14 days and under two hours. Whole days are
    // counted, so the set is at the limit and not past it.
    EXPECT_EQ(times.ages[0], "RADAT.SAT record 0 \"ISS\": epoch 2026-11-25 03:19 UTC, 14 days old");
    EXPECT_EQ(times.ages[8], "RADAT.SAT record 8 \"SO-50\": epoch 2026-11-23 13:11 UTC, 15 days old");
    EXPECT_EQ(Shown(times.warnings),
              (std::vector<std::string>{
                  "RADAT.SAT record 2 field EpochDay: \"AO-10\" is 15 days old, older than 14 days: the "
                  "tracker tells of it at the satellite's start; import fresh sets",
                  "RADAT.SAT record 8 field EpochDay: \"SO-50\" is 15 days old, older than 14 days: the "
                  "tracker tells of it at the satellite's start; import fresh sets"}));
    // Another limit, and a clock before the sets.
    EXPECT_TRUE(data::CheckTimes(s.Dir(), {Utc("2026-12-09 05:00:00"), 7200, 15}).warnings.empty());
    const data::TimeCheck early = data::CheckTimes(s.Dir(), {Utc("2026-11-20 00:00:00"), 7200, 14});
    // 20 November 00:00 to 25 November 03:19 is five whole days. A set ahead of the clock gets no
    // age warning.
    EXPECT_EQ(early.ages[0],
              "RADAT.SAT record 0 \"ISS\": epoch 2026-11-25 03:19 UTC, 5 days ahead of the clock");
    EXPECT_TRUE(early.warnings.empty());
}

TEST(CheckTimes, TellsOfAMachineWhoseLocalTimeIsNotTheDifference) {
    Session s;
    WriteDemoFiles(s);  // time difference 2
    // Close enough to the epochs that no set is past 14 days, which leaves the time difference as
    // the one cause of warnings.
    const int64_t fresh = Utc("2026-11-25 14:00:00");
    const auto warnings = [&](int offsetSeconds) {
        return Shown(data::CheckTimes(s.Dir(), {fresh, offsetSeconds, 14}).warnings);
    };
    EXPECT_EQ(warnings(7200), std::vector<std::string>{});
    // The offset less the station's difference gives the error: 0 - 2 is two hours behind, and
    // below 3 - 2 is one hour ahead.
    EXPECT_EQ(warnings(0),
              std::vector<std::string>{
                  "ASETUS.DTA record 0 field TimeDifference: 2 hours, but this machine's local time "
                  "is UTC+0 now: kiertola's PC clock reads UTC+2 (its UTC is right); with "
                  "--local-clock its UTC would be 2 hours behind"});
    EXPECT_EQ(warnings(10800),
              std::vector<std::string>{
                  "ASETUS.DTA record 0 field TimeDifference: 2 hours, but this machine's local "
                  "time is UTC+3 now: kiertola's PC clock reads UTC+2 (its UTC is right); with "
                  "--local-clock its UTC would be 1 hour ahead"});
}

TEST(CheckTimes, LeavesFilesItCannotReadToTheCheck) {
    Session s;
    const data::TimeCheck times = data::CheckTimes(s.Dir(), {Utc("2026-11-25 14:00:00"), 0, 14});
    EXPECT_TRUE(times.ages.empty());
    EXPECT_TRUE(times.warnings.empty());
}

}  // namespace
}  // namespace kiertola::testing
