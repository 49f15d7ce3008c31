/*
 * Checks how long each antenna axis may move before an alarm, in hours of UTC time of day.
 * SetAllowance sets an axis's limit, StartMovement notes when it set off, and each
 * SuperviseAntennas pass compares the time elapsed with that limit, sounding tones when it is
 * exceeded. State lives in a SupervisionState, where axis 0 is the azimuth and axis 1 the
 * elevation. The fixture runs on a simulated clock that both waiting and tones move on.
 */
#include "antenna/supervision.h"

#include <gtest/gtest.h>

#include "antenna_rig.h"

namespace kiertola {
namespace {

using testing::AntennaRig;

TEST(Supervision, AllowancesFollowTheAngleAndTheRotatorSpeed) {
    SupervisionState s;
    Configuration c;
    c.AzSupervisionTime = 90 / 3600.0;
    c.ElSupervisionTime = 60 / 3600.0;
    SetAllowance(s, c, 0, 36);
    SetAllowance(s, c, 1, 9);
    // Both results are a share of the full time plus 7.2 s: 90 s × 36/360 + 7.2 = 16.2 s here, and
    // 60 s × 9/90 + 7.2 = 13.2 s for the elevation.
    EXPECT_NEAR(s.AzAllowance, 0.0045, 1e-12);   // 16.2 s
    EXPECT_NEAR(s.ElAllowance, 0.003667, 1e-6);  // 13.2 s
}

TEST(Supervision, UtcTimeOfDayOfThePcClock) {
    struct Case {
        int hour, minute, second, difference;
        double hours;
    };
    // The result wraps into one day at either end: 1:30 less 2 h is -0.5, giving 23.5, and
    // 22:00:36 plus 3 h is 25.01, giving 1.01.
    const Case cases[] = {
        {1, 30, 0, 2, 23.5}, {22, 0, 36, -3, 1.01}, {12, 15, 0, 0, 12.25}, {0, 0, 0, 1, 23}};
    for (const Case& c : cases)
        EXPECT_NEAR(PcUtcHours({2026, 1, 1, c.hour, c.minute, c.second, 0}, c.difference), c.hours, 1e-12)
            << c.hour << " " << c.difference;
    EXPECT_NEAR(HoursSince(23.99, 0.01), 0.02, 1e-12);
    EXPECT_NEAR(HoursSince(10, 10.5), 0.5, 1e-12);
}

// The rig's clock is local time, two hours ahead of UTC.
struct SuperviseTest : ::testing::Test {
    AntennaRig rig{{}, {}, {2026, 11, 26, 1, 59, 50, 0}};  // 23:59:50 UTC
    double Now() { return PcUtcHours(rig.p.clock().Now(), rig.config.TimeDifference); }
    std::vector<int> Supervise() {
        // Taken before the pass, so that tones of earlier passes are left out of the result.
        const int64_t from = rig.front.ElapsedMicros();
        SuperviseAntennas(rig.sup, rig.config, rig.p);
        return rig.TonesSince(from);
    }
};

TEST_F(SuperviseTest, AnOverdueAxisSoundsItsAlarmOnEveryPass) {
    SetAllowance(rig.sup, rig.config, 0, 36);  // 16.2 s
    StartMovement(rig.sup, 0, Now());
    // 16 s is still within the 16.2 s; the further second below makes 17 s and is over it.
    rig.front.Wait(16000);
    EXPECT_TRUE(Supervise().empty());
    EXPECT_EQ(rig.sup.AzState, kMoving);
    rig.front.Wait(1000);
    EXPECT_EQ(Supervise(), (std::vector<int>{300, 600, 300, 600}));
    EXPECT_EQ(rig.sup.AzState, kOverdue);
    const ToneRecord last = rig.front.Tones().back();
    EXPECT_EQ(last.lengthMicros, 300000);
    EXPECT_EQ(Supervise(), (std::vector<int>{300, 600, 300, 600}));
    // The elevation has its own alarm; both together take 2.4 s.
    SetAllowance(rig.sup, rig.config, 1, 0);
    // The alarms above have moved the clock on, so the start is read afresh. An angle of 0 still
    // leaves 7.2 s, which the 8 s wait exceeds.
    StartMovement(rig.sup, 1, Now());
    rig.front.Wait(8000);
    const int64_t before = rig.front.ElapsedMicros();
    EXPECT_EQ(Supervise(), (std::vector<int>{300, 600, 300, 600, 800, 1200, 800, 1200}));
    EXPECT_EQ(rig.front.ElapsedMicros() - before, 2400000);
    EndMovement(rig.sup, 0);
    EndMovement(rig.sup, 1);
    EXPECT_TRUE(Supervise().empty());
}

// 23:59:50 to 00:00:05 is 15 seconds, not a day.
TEST_F(SuperviseTest, AMovementAcrossMidnightIsTimedAcrossIt) {
    SetAllowance(rig.sup, rig.config, 0, 36);
    StartMovement(rig.sup, 0, Now());
    rig.front.Wait(15000);
    ASSERT_NEAR(Now(), 5 / 3600.0, 1e-9);
    EXPECT_TRUE(Supervise().empty());
    EXPECT_EQ(rig.sup.AzState, kMoving);
    rig.front.Wait(2000);
    EXPECT_FALSE(Supervise().empty());
}

TEST_F(SuperviseTest, TheLongWayAndASatelliteChangeGetTheFullTime) {
    SetAllowance(rig.sup, rig.config, 0, 3);
    // The full time replaces the allowance during the next pass, so SetAllowance's value for 3
    // degrees does not survive it. StartMovement then clears the flag but keeps the longer
    // allowance, hence the silence at 89 s.
    SetLongWay(rig.sup, 0, 360);
    Supervise();
    EXPECT_DOUBLE_EQ(rig.sup.AzAllowance, rig.config.AzSupervisionTime);
    StartMovement(rig.sup, 0, Now());
    EXPECT_FALSE(rig.sup.AzLongWay);
    rig.front.Wait(89000);
    EXPECT_TRUE(Supervise().empty());

    ResetSupervision(rig.sup, 360, 90);
    EXPECT_EQ(rig.sup.AzState, kIdle);
    SetAllowance(rig.sup, rig.config, 1, 1);
    Supervise();
    EXPECT_DOUBLE_EQ(rig.sup.ElAllowance, rig.config.ElSupervisionTime);
}

TEST_F(SuperviseTest, NoSupervisionTimeNoAlarmWhateverTheLock) {
    rig.config.AzSupervisionTime = 0;
    rig.config.AzLock = true;
    SetAllowance(rig.sup, rig.config, 0, 10);
    StartMovement(rig.sup, 0, Now());
    // An hour would exceed any allowance worked out from the rig's usual times; a time of 0 means
    // the axis is not timed, and it stays kMoving.
    rig.front.Wait(3600 * 1000);
    EXPECT_TRUE(Supervise().empty());
    EXPECT_EQ(rig.sup.AzState, kMoving);
}

TEST(Supervision, StopsAndTheRelease) {
    SupervisionState s;
    s.AzState = kOverdue;
    AxisStopped(s, 0);
    EXPECT_EQ(s.AzState, kIdle);  // its first stop: steered again with the next command
    EXPECT_EQ(s.AzStopCount, 1);
    // Unlike the azimuth above, the elevation goes to kStopped at this first call. ReleaseAxis
    // returns true just for that state and leaves an idle or moving axis as it was.
    s.ElState = kOverdue;
    AxisStopped(s, 1);
    EXPECT_EQ(s.ElState, kStopped);
    EXPECT_FALSE(ReleaseAxis(s, 0));
    EXPECT_TRUE(ReleaseAxis(s, 1));
    EXPECT_EQ(s.ElState, kIdle);
    s.AzState = kMoving;
    EXPECT_FALSE(ReleaseAxis(s, 0));
    EXPECT_EQ(s.AzState, kMoving);
}

TEST(Supervision, TheKeyLineHasF8WithAntennaControlAndASupervisionTime) {
    struct Case {
        bool on;
        double az, el;
        bool f8;
    };
    // One positive time is enough, whichever axis has it. The -1 row would fail if the test were
    // for a nonzero time.
    const Case cases[] = {{true, 0.025, 0, true},
                          {true, 0, 0.01, true},
                          {true, 0, 0, false},
                          {false, 0.025, 0.01, false},
                          {true, -1, 0, false}};
    for (const Case& c : cases) {
        Configuration k;
        k.AzSupervisionTime = c.az;
        k.ElSupervisionTime = c.el;
        k.AzLock = true;
        EXPECT_EQ(KeyBarHasF8(c.on, k), c.f8) << c.on << " " << c.az << " " << c.el;
    }
}

}  // namespace
}  // namespace kiertola
