// LIIKENNE.DTA: the transponder mode schedules, one 789-byte record per
// satellite, seven slots (records 0..6). A schedule runs by orbit phase (kind
// "phase", up to 6 mode entries) or by calendar time (any other kind, up to 30
// operating periods). Byte 2 of record 0 is the start-up command: nonzero
// takes station slot 1 without asking.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kTransponderFile[] = "LIIKENNE.DTA";
inline constexpr std::size_t kScheduleRecordSize = 789;
inline constexpr int kScheduleSlots = 7;
inline constexpr int kPhaseEntries = 6;
inline constexpr int kPeriodEntries = 30;
inline constexpr std::size_t kScheduleNameCapacity = 13;
inline constexpr std::size_t kScheduleKindCapacity = 5;
inline constexpr std::size_t kModeNameCapacity = 2;
inline constexpr std::size_t kPeriodMarkCapacity = 1;
inline constexpr std::size_t kUnusedTextCapacity = 4;  // the two blocks of 30 texts no one reads
inline constexpr int kPhaseSteps = 256;                // phase limits are 0..255
inline constexpr std::size_t kStartCommandOffset = 2;  // in record 0

struct ScheduleRecord {
    int16_t Unused0 = 0;
    uint8_t StartCommand = 0;  // record 0 only; the same byte is unused in the others
    std::string SatelliteName;
    std::string Kind;  // "phase"; anything else is a time schedule
    int16_t PhaseCount = 0;
    std::array<std::string, kPhaseEntries> PhaseName;
    std::array<int16_t, kPhaseEntries> PhaseStart{};  // 1/256 of a revolution
    std::array<int16_t, kPhaseEntries> PhaseEnd{};
    int16_t PeriodCount = 0;
    std::array<std::string, kPeriodEntries> Unused69;
    std::array<std::string, kPeriodEntries> Unused219;
    std::array<double, kPeriodEntries> PeriodStart{};  // day of the current year, 1 Jan 00:00 UTC = 1.0
    std::array<double, kPeriodEntries> PeriodEnd{};
    std::array<std::string, kPeriodEntries> PeriodMark;

    bool operator==(const ScheduleRecord&) const = default;
};

template <class Io, class Rec>
void ScheduleRecordFields(Io& io, Rec& r) {
    io.I16(r.Unused0);
    io.Byte(r.StartCommand);
    io.Str(r.SatelliteName, kScheduleNameCapacity);
    io.Str(r.Kind, kScheduleKindCapacity);
    io.I16(r.PhaseCount);
    io.Str(r.PhaseName, kModeNameCapacity);
    for (int i = 0; i < kPhaseEntries; ++i) {  // start and end of each entry side by side
        io.I16(r.PhaseStart[i]);
        io.I16(r.PhaseEnd[i]);
    }
    io.I16(r.PeriodCount);
    io.Str(r.Unused69, kUnusedTextCapacity);
    io.Str(r.Unused219, kUnusedTextCapacity);
    io.F48(r.PeriodStart);
    io.F48(r.PeriodEnd);
    io.Str(r.PeriodMark, kPeriodMarkCapacity);
}

ScheduleRecord DecodeScheduleRecord(std::span<const uint8_t> bytes);
EncodedRecord EncodeScheduleRecord(const ScheduleRecord& record);

inline bool IsPhaseSchedule(const ScheduleRecord& r) {
    return r.Kind == "phase";
}

}  // namespace kiertola
