#include "orbit/element_set.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "orbit/time_base.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace kiertola {

int FourDigitYear(int twoDigitYear) {
    return twoDigitYear >= 57 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

double YearStartAngle(int year) {
    // 99.6367° at 0 January 1989; each year of 365 days turns the Earth
    // 0.2387° less than whole turns, each leap day adds 0.9856°. The leap days
    // passed are counted with floor, not truncation, so that years before 1989
    // (element sets of 1957..1988) count the leap years between them and 1989.
    const int years = year - 1989;
    const double leapDays = std::floor(years / 4.0);
    return (99.6367 - 0.2387 * years + 0.9856 * leapDays) / 360.0;
}

bool CompleteOrbitSize(ElementSet& set) {
    if (set.SemiMajorAxis < 1000) {
        if (!(set.MeanMotion > 0)) return false;
        set.SemiMajorAxis = std::exp(std::log(kKeplerConstant / (set.MeanMotion * set.MeanMotion)) / 3);
    }
    if (set.MeanMotion < 0.1) {
        const double a = set.SemiMajorAxis;
        set.MeanMotion = std::sqrt(kKeplerConstant / (a * a * a));
    }
    return true;
}

ElementSet ElementSetFromRecord(const ElementsRecord& record) {
    ElementSet set;
    set.EpochYear = record.EpochYear;
    set.EpochDay = record.EpochDay;
    set.Inclination = record.Inclination / kDegreesPerRadian;
    set.Node = record.Node / kDegreesPerRadian;
    set.Perigee = record.Perigee / kDegreesPerRadian;
    set.Eccentricity = record.Eccentricity;
    set.Decay = record.Decay;
    set.EpochOrbit = record.EpochOrbit;
    set.MeanAnomalyAtEpoch = record.MeanAnomalyAtEpoch;
    set.MeanMotion = record.MeanMotion;
    set.SemiMajorAxis = record.SemiMajorAxis;
    set.EpochYearDays = record.EpochYear % 4 == 0 ? 366 : 365;
    set.EpochYearFull = FourDigitYear(record.EpochYear);
    set.YearStartAngle = YearStartAngle(set.EpochYearFull);
    CompleteOrbitSize(set);
    return set;
}

bool OrbitUsable(const ElementSet& set) {
    const double e = set.Eccentricity;
    return std::isfinite(e) && e >= 0 && e < 1 && std::isfinite(set.SemiMajorAxis) && set.SemiMajorAxis > 0 &&
           std::isfinite(set.MeanMotion) && set.MeanMotion > 0 && set.MeanMotion <= kMostRevolutionsPerDay;
}

// The calendar date of the epoch's day of year (1 January 00:00 UTC = 1.0):
// 45.5 is 14 February, 31.0 is 31 January, and in a leap year 60.5 is
// 29 February.
EpochCalendarDate EpochDate(double epochYear, double epochDay) {
    const bool leapYear = std::floor(epochYear / 4) == epochYear / 4;
    int dayOfYear = static_cast<int>(std::floor(std::clamp(epochDay, 1.0, 366.99)));
    if (leapYear && dayOfYear == 60) return {2, 29};
    if (leapYear && dayOfYear > 60) --dayOfYear;
    dayOfYear = std::min(dayOfYear, 365);
    int month = 12;
    while (month > 1 && kDaysBeforeMonth[month] >= dayOfYear) --month;
    return {static_cast<double>(month), static_cast<double>(dayOfYear - kDaysBeforeMonth[month])};
}

std::string EpochLineText(std::string_view name, const ElementSet& set) {
    const EpochCalendarDate date = EpochDate(set.EpochYear, set.EpochDay);
    return std::string(name) + cp437("  Ratatiedot ").str() + TwoDigitText(date.day) + "." +
           TwoDigitText(date.month) + "." + FormatWhole(set.EpochYear, 2);
}

namespace {
constexpr int64_t kDayMicros = int64_t{86400} * 1'000'000;
}

int64_t EpochUtcMicros(const ElementSet& set) {
    // EpochDay 1.0 is 1 January 00:00 UTC of the epoch year; a value no
    // set holds is kept within a few thousand years, so that the sum holds.
    const double day = std::isfinite(set.EpochDay) ? std::clamp(set.EpochDay, -1e6, 1e6) : 1.0;
    return DaysFromCivil(set.EpochYearFull, 1, 1) * kDayMicros +
           std::llround((day - 1.0) * static_cast<double>(kDayMicros));
}

int ElementAgeDays(const ElementSet& set, int64_t utcMicros) {
    const int64_t since = utcMicros - EpochUtcMicros(set);
    return static_cast<int>(since / kDayMicros - (since % kDayMicros < 0));
}

std::string ElementAgeText(int ageDays, int maxAgeDays) {
    if (ageDays <= maxAgeDays) return {};
    return "  " + std::to_string(ageDays) + std::string(cp437(" vrk vanhat !"));
}

}  // namespace kiertola
