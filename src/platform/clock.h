// The PC's local date and time, and waits; the PC clock of a front end, made
// from the system's clock or from a start given on the command line.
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

// The system's clock behind a PC clock that follows it.
struct SystemClockNote {
    bool localClock = false;     // the PC clock is the system's local time (--local-clock)
    int localOffsetSeconds = 0;  // the machine's local time minus UTC now
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() = 0;
    virtual void Wait(int milliseconds) = 0;
    // The configured time difference (hours the PC clock is ahead of UTC),
    // told once the program has read it: a PC clock made from the system's
    // UTC reads that UTC plus it from then on.
    virtual void SetTimeDifference(int /*hours*/) {}
    // The system's clock behind the PC clock; nothing when the PC clock was
    // set on the command line (or is a test's own).
    virtual std::optional<SystemClockNote> SystemClock() { return std::nullopt; }
};

// The system's clock now: microseconds since 1970-01-01 00:00 UTC.
int64_t SystemUtcMicros();
// The system's local date and time at such an instant, with hundredths (a
// leap second shows as :59), and its offset from UTC in seconds.
LocalDateTime LocalTimeAt(int64_t utcMicros);
int LocalOffsetSeconds(int64_t utcMicros);
// The system's local date and time now.
LocalDateTime SystemLocalTime();

// Where a front end's PC clock comes from: a start given on the command line
// from which it runs on (--clock a local date and time, --clock-utc a UTC
// one), or the system's clock: its UTC plus the configured time difference,
// so that the program's UTC is the true one in any time zone and season, or
// with --local-clock its local time.
struct ClockChoice {
    std::optional<LocalDateTime> localStart;  // --clock
    std::optional<LocalDateTime> utcStart;    // --clock-utc
    bool localClock = false;                  // --local-clock
};

// The PC clock of a front end. A reading made from UTC adds the configured
// time difference once the program has told it; until then (and in tools
// that never tell it) it adds the machine's local offset, so that the PC
// clock reads local time, as a PC's clock does before it is set.
class PcClock {
public:
    // systemMicros: the system's clock at the front end's start.
    PcClock(const ClockChoice& choice, int64_t systemMicros);
    // The reading elapsedMicros after the start (a started or a virtual clock).
    LocalDateTime After(int64_t elapsedMicros) const;
    // The reading at an instant of the system's clock (a real clock that follows it).
    LocalDateTime AtSystem(int64_t systemMicros) const;
    // Set on the command line: it runs on from its start whatever the system's clock does.
    bool Started() const { return started_; }
    void SetTimeDifference(int hours) { difference_ = hours; }
    // The note of the system's clock at that instant; nothing for a started clock.
    std::optional<SystemClockNote> System(int64_t systemMicros) const;

private:
    LocalDateTime FromUtc(int64_t utcMicros) const;
    int64_t startMicros_ = 0;  // civil microseconds: local time, or UTC when fromUtc_
    bool fromUtc_ = true;
    bool started_ = false;
    bool localClock_ = false;
    std::optional<int> difference_;
};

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
