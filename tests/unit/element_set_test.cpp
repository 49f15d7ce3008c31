/*
 * Checks how a stored elements record becomes the set used for computing an orbit: Slot builds a
 * record, ElementSetFromRecord converts it, and the result is compared with stated figures. The
 * conversion also completes a missing orbit size, so the verdict of OrbitUsable depends on the
 * completed values as well as on the given ones. The later tests read the epoch of such a set as a
 * calendar date, as a UTC instant and as an age in whole days. Each test builds its own sets, so
 * their order does not matter.
 */
#include "orbit/element_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/cp437.h"

namespace kiertola {
namespace {

// The record holds its angles in degrees. The caller varies just the epoch and the two orbit-size
// values, where 0 stands for a value not given.
ElementsRecord Slot(int16_t epochYear, double epochDay, double meanMotion, double semiMajorAxis) {
    ElementsRecord r;
    r.Name = "AO-10";
    r.EpochYear = epochYear;
    r.EpochDay = epochDay;
    r.Inclination = 26.0103;
    r.Node = 193.6298;
    r.Perigee = 159.2832;
    r.Eccentricity = 0.5964937;
    r.MeanAnomalyAtEpoch = 241.9464;
    r.MeanMotion = meanMotion;
    r.Decay = -3e-7;
    r.EpochOrbit = 29878;
    r.SemiMajorAxis = semiMajorAxis;
    return r;
}

TEST(ElementSet, CompletesTheOrbitSizeByKeplersThirdLaw) {
    struct Case {
        const char* what;
        double meanMotion, semiMajorAxis;
        double wantMeanMotion, wantSemiMajorAxis, tolerance;
    };
    // One tolerance serves both columns of a row, so the 0 of the third row demands that neither
    // given value is touched. 14 revolutions a day give 7272 km, and 8000 km would need fewer.
    const Case cases[] = {
        {"axis from mean motion", 14.0, 0, 14.0, 7272, 1},
        {"mean motion from axis", 0, 26000, 2.07, 26000, 0.01},
        {"both given, both kept though they disagree", 14.0, 8000, 14.0, 8000, 0},
        {"a mean motion below 0.1 is recomputed from the axis", 0.05, 26000, 2.07, 26000, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElementSet set = ElementSetFromRecord(Slot(26, 100, c.meanMotion, c.semiMajorAxis));
        EXPECT_NEAR(set.MeanMotion, c.wantMeanMotion, c.tolerance);
        EXPECT_NEAR(set.SemiMajorAxis, c.wantSemiMajorAxis, c.tolerance);
        EXPECT_TRUE(OrbitUsable(set));
    }
    // Kepler's third law holds both ways.
    ElementSet iss = ElementSetFromRecord(Slot(26, 100, 15.49581740, 0));
    // The product of a cubed and n squared is of the order of 1e13, so the tolerance has to be
    // relative to the constant.
    EXPECT_NEAR(iss.SemiMajorAxis * iss.SemiMajorAxis * iss.SemiMajorAxis * iss.MeanMotion * iss.MeanMotion,
                kKeplerConstant, kKeplerConstant * 1e-12);

    // Neither value given: nothing can be completed, and the set is refused.
    ElementSet none;
    none.MeanMotion = 0;
    none.SemiMajorAxis = 0;
    EXPECT_FALSE(CompleteOrbitSize(none));
    EXPECT_FALSE(OrbitUsable(none));
}

TEST(ElementSet, FromRecordConvertsAnglesAndTheEpochYear) {
    const ElementSet set = ElementSetFromRecord(Slot(26, 328.07876512, 2.05871, 0));
    EXPECT_EQ(set.EpochYear, 26);
    // Exact equality holds because the day is copied without arithmetic, while the divided angles
    // below are compared within a few units in the last place.
    EXPECT_EQ(set.EpochDay, 328.07876512);
    // The divisor must be this rounded constant: 180/pi in full precision differs from it by about
    // 9 parts in 1e9, far more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(set.Inclination, 26.0103 / 57.295779);
    EXPECT_DOUBLE_EQ(set.Node, 193.6298 / 57.295779);
    EXPECT_DOUBLE_EQ(set.Perigee, 159.2832 / 57.295779);
    EXPECT_EQ(set.MeanAnomalyAtEpoch, 241.9464);  // degrees
    EXPECT_EQ(set.Eccentricity, 0.5964937);
    EXPECT_EQ(set.Decay, -3e-7);
    EXPECT_EQ(set.EpochOrbit, 29878);
    EXPECT_EQ(set.EpochYearFull, 2026);
    EXPECT_DOUBLE_EQ(set.YearStartAngle, YearStartAngle(2026));
}

TEST(ElementSet, EpochYearGivesYearLengthCenturyAndYearStartAngle) {
    struct Case {
        int16_t twoDigits;
        int fourDigits;
        double yearDays;
    };
    // The century turns between 56 and 57: 57..99 belong to the 1900s and 0..56 to the 2000s. 2000
    // is a leap year because it divides by 400.
    const Case cases[] = {{92, 1992, 366}, {93, 1993, 365}, {57, 1957, 365}, {99, 1999, 365},
                          {0, 2000, 366},  {26, 2026, 365}, {56, 2056, 366}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoDigits);
        const ElementSet set = ElementSetFromRecord(Slot(c.twoDigits, 100, 14, 0));
        EXPECT_EQ(set.EpochYearFull, c.fourDigits);
        EXPECT_EQ(set.EpochYearDays, c.yearDays);
        EXPECT_DOUBLE_EQ(set.YearStartAngle, YearStartAngle(c.fourDigits));
    }
}

TEST(ElementSet, YearStartAngleOfTheReferenceYearAndTheLeapDaysAroundIt) {
    EXPECT_NEAR(YearStartAngle(1989) * 360, 99.6367, 1e-9);
    EXPECT_NEAR(YearStartAngle(1990) * 360, 99.6367 - 0.2387, 1e-9);
    EXPECT_NEAR(YearStartAngle(1993) * 360, 99.6367 - 4 * 0.2387 + 0.9856, 1e-9);
    // Before 1989 the leap days between the year and 1989 are counted too:
    // 1988 is a leap year, so its 0 January stands 366 days' turn before 1989's.
    EXPECT_NEAR(YearStartAngle(1988) * 360, 99.6367 + 0.2387 - 0.9856, 1e-9);
    // Four years back but one leap day, that of 1988: 99.6367 + 0.9548 - 0.9856 = 99.6059.
    EXPECT_NEAR(YearStartAngle(1985) * 360, 99.6367 + 4 * 0.2387 - 0.9856, 1e-9);
}

TEST(ElementSet, OnlyEllipsesAreUsable) {
    struct Case {
        double eccentricity;
        bool usable;
    };
    // NaN makes every ordered comparison false, so a check that merely looked for e < 0 or e >= 1
    // would let it through.
    const Case cases[] = {{0, true},
                          {0.5964937, true},
                          {0.9999, true},
                          {1.0, false},
                          {1.2, false},
                          {-0.01, false},
                          {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        ElementSet set = ElementSetFromRecord(Slot(26, 100, 14, 0));
        // Set after the conversion, so the rest of the set is known to be usable and the
        // eccentricity alone decides.
        set.Eccentricity = c.eccentricity;
        EXPECT_EQ(OrbitUsable(set), c.usable) << c.eccentricity;
    }
}

// A set that goes round faster than any satellite can, given or completed
// from an orbit size inside the Earth, is not usable: the pass search's
// steps would vanish beside the day number and the search never end.
TEST(ElementSet, NoSetGoesRoundMoreThanTwentyTimesADay) {
    struct Case {
        double meanMotion, semiMajorAxis;
        bool usable;
    };
    // The limit of 20 is itself allowed. By completion 6800 km gives about 15.5 revolutions a day,
    // and 2000 km about 97, which is refused though the record gave no mean motion.
    const Case cases[] = {{20, 0, true},   {20.01, 0, false}, {1.472e26, 0, false},
                          {0, 6800, true}, {0, 2000, false},  {0, 2.0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(OrbitUsable(ElementSetFromRecord(Slot(26, 100, c.meanMotion, c.semiMajorAxis))), c.usable)
            << c.meanMotion << " " << c.semiMajorAxis;
    }
}

TEST(EpochDate, MonthAndDayOfTheEpoch) {
    struct Case {
        double year, day;
        double month, dayOfMonth;
    };
    // Day 60 is 1 March in 1993, after 31 + 28 days, but 29 February in 1992. The fraction is
    // dropped, not rounded: 365.9 is still 31 December.
    const Case cases[] = {
        // The epoch's own date: 1 January 00:00 UTC is day 1.0.
        {93, 45.5, 2, 14},   {93, 31.0, 1, 31},          {92, 59.5, 2, 28}, {92, 60.5, 2, 29},
        {92, 61.0, 3, 1},    {93, 1.25, 1, 1},           {93, 60.0, 3, 1},  {92, 366.5, 12, 31},
        {93, 365.9, 12, 31}, {26, 328.55633844, 11, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const EpochCalendarDate d = EpochDate(c.year, c.day);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.dayOfMonth);
    }
}

TEST(EpochDate, EpochLineShowsDayMonthAndTwoDigitYear) {
    ElementSet set = ElementSetFromRecord(Slot(94, 64.25, 2.05871, 0));  // 5 March 1994 06:00
    EXPECT_EQ(EpochLineText("AO-10", set), "AO-10  Ratatiedot 05.03.94");
    // A year below 10 is padded with a space, unlike the day and month, which get a zero: " 5" for
    // 2005 but "05.03" above.
    set = ElementSetFromRecord(Slot(5, 300.5, 2.05871, 0));  // 27 October 2005
    EXPECT_EQ(EpochLineText(cp437("Ärrä").str(), set), cp437("Ärrä  Ratatiedot 27.10. 5").str());
}

// Whole days completed since the epoch, at UTC instants around it: a set
// counts as a day older only when the whole day has passed, across the end
// of the epoch year and in a leap year; before its epoch it is negative.
TEST(ElementAge, CountsTheWholeDaysSinceTheEpoch) {
    // The age is rounded down, not towards zero: one second before the epoch gives -1, where plain
    // integer division would give 0.
    struct Case {
        int16_t year;
        double day;
        const char* utc;
        int age;
    } cases[] = {
        {26, 329.0, "2026-11-25 00:00:00", 0},  {26, 329.0, "2026-12-09 23:59:59", 14},
        {26, 329.0, "2026-12-10 00:00:00", 15}, {26, 329.5, "2026-12-10 11:59:59", 14},
        {26, 360.75, "2027-01-03 18:00:00", 8}, {24, 60.0, "2024-03-01 00:00:00", 1},
        {26, 329.0, "2026-11-24 23:59:59", -1}, {94, 64.25, "2026-11-25 06:00:00", 11953},
    };
    for (const Case& c : cases) {
        const ElementSet set = ElementSetFromRecord(Slot(c.year, c.day, 2.05871, 0));
        EXPECT_EQ(ElementAgeDays(set, ToMicros(ParseDateTime(c.utc).value())), c.age)
            << c.year << " " << c.day << " at " << c.utc;
    }
    // Day 1.0 is 1 January 00:00, so day 60.5 lies 59.5 days later, at noon on the leap day.
    EXPECT_EQ(FormatDateTime(FromMicros(EpochUtcMicros(ElementSetFromRecord(Slot(24, 60.5, 2.05871, 0))))),
              "2024-02-29 12:00:00");
}

// The age must exceed the limit: 14 against 14 gives an empty text, 15 against 14 the warning.
TEST(ElementAge, IsToldOnlyPastTheLimit) {
    EXPECT_EQ(ElementAgeText(14, 14), "");
    EXPECT_EQ(ElementAgeText(-3, 14), "");
    EXPECT_EQ(ElementAgeText(15, 14), "  15 vrk vanhat !");
    EXPECT_EQ(ElementAgeText(40, 60), "");
}

}  // namespace
}  // namespace kiertola
