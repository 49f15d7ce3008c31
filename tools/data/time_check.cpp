/*
 * Turns what two data files of a directory say about time into lines of text: an age for each
 * usable element set, and warnings for old sets and for a stored time difference that is not the
 * local offset. CheckTimes reads each file on its own and hands the bytes to one helper, and both
 * helpers append to the same TimeCheck. The current time and offset come in through the settings.
 * A file that yields no bytes adds nothing, and the other one is still looked at.
 */
#include "data/time_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "config/configuration_record.h"
#include "data/setup_reader.h"
#include "orbit/element_set.h"
#include "orbit/elements_file.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace kiertola::data {

namespace fs = std::filesystem;

namespace {

// The bytes of a data file of the directory, or nothing when it is not there
// or cannot be read (CheckDirectory says why).
std::optional<std::string> Read(const fs::path& dir, const char* name, std::size_t limit) {
    const auto path = Files(dir).Resolve(name);
    if (!path) return std::nullopt;
    auto bytes = ReadRegularFile(*path, limit);
    if (!bytes) return std::nullopt;
    return std::move(bytes).value();
}

// "3 hours", "1 hour", "5.5 hours" of an offset in seconds.
std::string Hours(int seconds) {
    char text[32];
    // Other offsets go through %g, which drops trailing zeros: 19800 seconds print as 5.5 and
    // 20700 as 5.75.
    if (seconds % 3600 == 0)
        std::snprintf(text, sizeof text, "%d", seconds / 3600);
    else
        std::snprintf(text, sizeof text, "%g", seconds / 3600.0);
    // The absolute value gives -3600 the singular too, "-1 hour"; zero takes the plural.
    return std::string(text) + (std::abs(seconds) == 3600 ? " hour" : " hours");
}

// "UTC+2", "UTC-3.5", "UTC+0".
std::string Zone(int seconds) {
    char text[32];
    // Both formats take a double, so one argument serves either; the plus flag writes a sign for
    // zero as well.
    std::snprintf(text, sizeof text, seconds % 3600 == 0 ? "UTC%+.0f" : "UTC%+g", seconds / 3600.0);
    return text;
}

void CheckElementAges(const std::string& bytes, const TimeCheckSettings& settings, TimeCheck& out) {
    const auto records = WholeRecords(bytes, kElementsRecordSize, kElementsSlots);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const ElementsRecord record = DecodeElementsRecord(records[k]);
        // A slot without a set, or with an epoch no set has (check reports it).
        if (IsEmptySlot(record) || !(record.EpochDay >= 1 && record.EpochDay < 367) || record.EpochYear < 0 ||
            record.EpochYear > 99)
            continue;
        // Reached only with a year from 0 to 99 and a day of at least 1 and below 367, so a time
        // within day 366 passes.
        const ElementSet set = ElementSetFromRecord(record);
        const int age = ElementAgeDays(set, settings.utcMicros);
        const int64_t epochMicros = EpochUtcMicros(set);
        const LocalDateTime epoch = FromMicros(epochMicros);
        // Whole days either way: a set of a later epoch than the clock is ahead of it.
        const int64_t ahead = (epochMicros - settings.utcMicros) / (int64_t{86400} * 1'000'000);
        char when[40];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d UTC", epoch.year, epoch.month, epoch.day,
                      epoch.hour, epoch.minute);
        const std::string name = Shown(record.Name);
        const int slot = static_cast<int>(k);
        out.ages.push_back(std::string(kElementsFile) + " record " + std::to_string(slot) + " " + name +
                           ": epoch " + when +
                           (age < 0 ? ", " + std::to_string(ahead) + " days ahead of the clock"
                                    : ", " + std::to_string(age) + " days old"));
        // Strictly older: with a limit of 14, a set of 14 days gets only its age line, and one of
        // 15 the warning too.
        if (age > settings.maxElementAgeDays)
            out.warnings.push_back(
                Problem(kElementsFile, slot, "EpochDay",
                        name + " is " + std::to_string(age) + " days old, older than " +
                            std::to_string(settings.maxElementAgeDays) +
                            " days: the tracker tells of it at the satellite's start; import fresh sets"));
    }
}

void CheckTimeDifference(const std::string& bytes, const TimeCheckSettings& settings, TimeCheck& out) {
    const auto records = WholeRecords(bytes, kConfigurationRecordSize, 1);
    if (records.empty()) return;
    const int difference = DecodeConfigurationRecord(records.front()).TimeDifference;
    // With a local offset of 10800 seconds and a stored difference of 2, off is 10800 - 7200 =
    // 3600. Taking 2 hours from a local clock that is 3 ahead leaves UTC 1 hour ahead, hence
    // "ahead" for a positive off.
    const int off = settings.localOffsetSeconds - difference * 3600;
    if (off == 0) return;
    out.warnings.push_back(Problem(kConfigurationFile, 0, "TimeDifference",
                                   Hours(difference * 3600) + ", but this machine's local time is " +
                                       Zone(settings.localOffsetSeconds) +
                                       " now: kiertola's PC clock reads " + Zone(difference * 3600) +
                                       " (its UTC is right); with --local-clock its UTC would be " +
                                       Hours(std::abs(off)) + (off > 0 ? " ahead" : " behind")));
}

}  // namespace

TimeCheck CheckTimes(const fs::path& dir, const TimeCheckSettings& settings) {
    TimeCheck out;
    if (const auto bytes = Read(dir, kElementsFile, kTypedFileLimit)) CheckElementAges(*bytes, settings, out);
    if (const auto bytes = Read(dir, kConfigurationFile, kTypedFileLimit))
        CheckTimeDifference(*bytes, settings, out);
    return out;
}

}  // namespace kiertola::data
