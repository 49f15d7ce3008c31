// A time zone for the test process: TZ is set (and the C library told) for
// the life of the object, then put back as it was.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kiertola::testing {

class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) was_ = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (was_)
            ::setenv("TZ", was_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> was_;
};

}  // namespace kiertola::testing
