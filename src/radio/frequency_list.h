// AALTOLUE.DTA: the frequency list, exactly 21 records of 41 bytes, one
// satellite each: up-link, down-link and initial tuning frequency (MHz), the
// receive-frequency correction (kHz, as stored) and the FSK flag. On equal
// names the first record wins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kFrequencyListFile[] = "AALTOLUE.DTA";
inline constexpr std::size_t kFrequencyRecordSize = 41;
inline constexpr int kFrequencyEntries = 21;
inline constexpr std::size_t kFrequencyNameCapacity = 13;
inline constexpr double kFrequencyControlMinMhz = 10.0;  // a tuning frequency above it turns RIT control on

struct FrequencyRecord {
    std::array<uint8_t, 2> unused0{};
    std::string SatelliteName;
    uint8_t Fsk = 0;           // Bool8
    double Uplink = 0;         // MHz, 0 when none
    double Downlink = 0;       // MHz, 0 when none
    double InitialTuning = 0;  // MHz, 0 when none
    double Correction = 0;     // kHz

    bool operator==(const FrequencyRecord&) const = default;
};

template <class Io, class Rec>
void FrequencyRecordFields(Io& io, Rec& r) {
    io.Byte(r.unused0);
    io.Str(r.SatelliteName, kFrequencyNameCapacity);
    io.Byte(r.Fsk);
    io.F48(r.Uplink);
    io.F48(r.Downlink);
    io.F48(r.InitialTuning);
    io.F48(r.Correction);
}

FrequencyRecord DecodeFrequencyRecord(std::span<const uint8_t> bytes);

// The list in memory, loaded at the first satellite start.
struct FrequencyList {
    bool loaded = false;
    std::array<FrequencyRecord, kFrequencyEntries> entries{};
};
EncodedRecord EncodeFrequencyRecord(const FrequencyRecord& record);

}  // namespace kiertola
