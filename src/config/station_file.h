// ZAD.DTA: the six alternative stations, one 34-byte record each; slot k
// (from 1) is record k - 1. A name of fewer than 2 characters marks an empty
// slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kStationFile[] = "ZAD.DTA";
inline constexpr std::size_t kStationRecordSize = 34;
inline constexpr int kStationSlots = 6;
inline constexpr std::size_t kStationNameCapacity = 15;
inline constexpr std::size_t kStationNameMinLength = 2;  // shorter names mark an empty slot

struct StationRecord {
    std::string Name;
    double Latitude = 0;   // degrees, north positive
    double Longitude = 0;  // degrees, east positive
    double Height = 0;     // metres above sea level

    bool operator==(const StationRecord&) const = default;
};

template <class Io, class Rec>
void StationRecordFields(Io& io, Rec& r) {
    io.Str(r.Name, kStationNameCapacity);
    io.F48(r.Latitude);
    io.F48(r.Longitude);
    io.F48(r.Height);
}

StationRecord DecodeStationRecord(std::span<const uint8_t> bytes);
EncodedRecord EncodeStationRecord(const StationRecord& record);

inline bool IsEmptySlot(const StationRecord& r) {
    return r.Name.size() < kStationNameMinLength;
}

}  // namespace kiertola
