// What kiertola-data check tells of time: the age of every element set of
// RADAT.SAT, with a warning for each older than the limit the tracker tells
// of at a satellite's start, and whether ASETUS.DTA's time difference is the
// machine's local offset now.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/kinds.h"
#include "platform/element_age.h"

namespace kiertola::data {

struct TimeCheckSettings {
    int64_t utcMicros = 0;       // now: microseconds since 1970-01-01 00:00 UTC
    int localOffsetSeconds = 0;  // the machine's local time minus UTC now
    int maxElementAgeDays = kDefaultMaxElementAgeDays;
};

struct TimeCheck {
    std::vector<std::string> ages;  // one line a set, in slot order
    Faults warnings;
};

// The files that cannot be read are left to CheckDirectory, which reports them.
TimeCheck CheckTimes(const std::filesystem::path& dir, const TimeCheckSettings& settings);

}  // namespace kiertola::data
