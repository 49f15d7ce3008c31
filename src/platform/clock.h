// The PC's local date and time, and waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiertola {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int hundredths = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() = 0;
    virtual void Wait(int milliseconds) = 0;
};

// The system's local date and time now, with hundredths (a leap second shows as :59).
LocalDateTime SystemLocalTime();

// Gregorian leap year of a four-digit year.
bool IsLeapYear(int year);

// Parses "YYYY-MM-DD HH:MM:SS" (a real calendar date and time) or gives nothing.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);
std::string FormatDateTime(const LocalDateTime& t);  // "YYYY-MM-DD HH:MM:SS"

// Civil-time arithmetic without time zones: microseconds since 1970-01-01 00:00.
int64_t ToMicros(const LocalDateTime& t);
LocalDateTime FromMicros(int64_t micros);
int64_t DaysFromCivil(int year, int month, int day);

}  // namespace kiertola
