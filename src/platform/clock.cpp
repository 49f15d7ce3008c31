/*
 * Converts between UTC instants, civil dates and text, and makes a front end's PC clock from them.
 * Civil times pass through one signed count of microseconds since 1970-01-01, so an offset or an
 * elapsed time is a plain addition that carries over midnight and year ends. PcClock fixes its
 * start and its kind at construction; the time difference may arrive later and is applied when a
 * reading is made.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace kiertola {

int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Months count from March (March 0, February 11), so the leap day ends the year and shifts no
    // other month. (153 * m + 2) / 5 is the number of days before month m: 31 for April, 61 for
    // May. For 2000-03-01 era is 5 and yoe, doy and doe are 0, which gives 730485 - 719468 =
    // 11017.
    const unsigned doy = static_cast<unsigned>((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

namespace {
// The month indexes the table unchecked, so it must be 1..12.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}
}  // namespace

int64_t SystemUtcMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {
int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates towards zero; this rounds down. One microsecond before 1970 belongs
    // to second -1, and its hundredths come out as 99 rather than negative.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

std::tm LocalTm(int64_t utcMicros) {
    const auto seconds = static_cast<std::time_t>(FloorDiv(utcMicros, 1'000'000));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}
}  // namespace

LocalDateTime LocalTimeAt(int64_t utcMicros) {
    const std::tm local = LocalTm(utcMicros);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = std::min(local.tm_sec, 59);  // a leap second shows as :59
    t.hundredths = static_cast<int>((utcMicros - FloorDiv(utcMicros, 1'000'000) * 1'000'000) / 10'000);
    return t;
}

int LocalOffsetSeconds(int64_t utcMicros) {
    // The offset is the one in force at that instant, daylight saving included, so it can differ
    // between two calls.
    return static_cast<int>(LocalTm(utcMicros).tm_gmtoff);
}

LocalDateTime SystemLocalTime() {
    return LocalTimeAt(SystemUtcMicros());
}

// A local start wins over a UTC start, and either wins over the system's clock. Only a given start
// sets started_.
PcClock::PcClock(const ClockChoice& choice, int64_t systemMicros) : localClock_(choice.localClock) {
    if (choice.localStart) {
        startMicros_ = ToMicros(*choice.localStart);
        fromUtc_ = false;
        started_ = true;
    } else if (choice.utcStart) {
        startMicros_ = ToMicros(*choice.utcStart);
        started_ = true;
    } else if (choice.localClock) {
        // The local reading is taken once and then runs on as civil time, so After shows no later
        // change of the machine's offset.
        startMicros_ = ToMicros(LocalTimeAt(systemMicros));
        fromUtc_ = false;
    } else {
        startMicros_ = systemMicros;
    }
}

LocalDateTime PcClock::FromUtc(int64_t utcMicros) const {
    // The configured difference replaces the machine's offset entirely. With a difference of 2,
    // 22:30 UTC reads 00:30 on the next day.
    const int64_t offsetSeconds = difference_ ? int64_t{*difference_} * 3600 : LocalOffsetSeconds(utcMicros);
    return FromMicros(utcMicros + offsetSeconds * 1'000'000);
}

LocalDateTime PcClock::After(int64_t elapsedMicros) const {
    const int64_t at = startMicros_ + elapsedMicros;
    // The offset is added to each reading and never to startMicros_, so a difference told late
    // takes effect at the next reading and is not added twice.
    return fromUtc_ ? FromUtc(at) : FromMicros(at);
}

LocalDateTime PcClock::AtSystem(int64_t systemMicros) const {
    return localClock_ ? LocalTimeAt(systemMicros) : FromUtc(systemMicros);
}

std::optional<SystemClockNote> PcClock::System(int64_t systemMicros) const {
    if (started_) return std::nullopt;
    // The offset noted is the machine's own, even when a configured difference is in use.
    return SystemClockNote{localClock_, LocalOffsetSeconds(systemMicros)};
}

int64_t ToMicros(const LocalDateTime& t) {
    const int64_t days = DaysFromCivil(t.year, t.month, t.day);
    const int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * 1000000 + int64_t{t.hundredths} * 10000;
}

LocalDateTime FromMicros(int64_t micros) {
    // Seconds and days are both rounded down, so the remainders stay positive before 1970: -1
    // microsecond gives second -1, day -1 and second of day 86399, read as 1969-12-31 23:59:59.99.
    int64_t seconds = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    const int64_t rest = micros - seconds * 1000000;
    int64_t z = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t secOfDay = seconds - z * 86400;
    // Howard Hinnant's civil_from_days.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out before dividing by 365. Day 1460 of an era, a 29 February, gives
    // 1459 / 365 = 3 and so stays in year 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February end the March-based year, so they belong to the next calendar year.
    t.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(secOfDay / 3600);
    t.minute = static_cast<int>(secOfDay / 60 % 60);
    t.second = static_cast<int>(secOfDay % 60);
    t.hundredths = static_cast<int>(rest / 10000);
    return t;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    // Exactly "YYYY-MM-DD HH:MM:SS": every other place a digit, so no sign and no blank pass as a number.
    constexpr std::string_view kForm = "0000-00-00 00:00:00";
    if (text.size() != kForm.size()) return std::nullopt;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == '0' ? !digit : text[i] != kForm[i]) return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    LocalDateTime t;
    t.year = number(0, 4);
    t.month = number(5, 2);
    t.day = number(8, 2);
    t.hour = number(11, 2);
    t.minute = number(14, 2);
    t.second = number(17, 2);
    // The month is tested before DaysInMonth uses it as an index, so the order of these tests
    // matters. 24:00:00 and a second of 60 are refused.
    if (t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string FormatDateTime(const LocalDateTime& t) {
    char buf[32];
    // Hundredths are dropped, so a time read back by ParseDateTime is at the full second.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

}  // namespace kiertola
