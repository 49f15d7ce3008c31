// PARIVAL.DTA: the stored satellite pairs, 30-byte records. Record k holds
// pair k; record 0 is never read, records 1..25 hold the pairs. Satellite 1
// of a pair has priority in the alternation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kPairFile[] = "PARIVAL.DTA";
inline constexpr std::size_t kPairRecordSize = 30;
inline constexpr int kFirstPairRecord = 1;
inline constexpr int kLastPairRecord = 25;
inline constexpr int kPairFileRecords = kLastPairRecord + 1;  // with the unread record 0
inline constexpr std::size_t kPairNameCapacity = 13;

struct PairRecord {
    int16_t PairNumber = 0;  // shown by the F6 browser
    std::string FirstName;   // satellite 1 (slot 1)
    std::string SecondName;  // satellite 2 (slot 2)

    bool operator==(const PairRecord&) const = default;
};

template <class Io, class Rec>
void PairRecordFields(Io& io, Rec& r) {
    io.I16(r.PairNumber);
    io.Str(r.FirstName, kPairNameCapacity);
    io.Str(r.SecondName, kPairNameCapacity);
}

PairRecord DecodePairRecord(std::span<const uint8_t> bytes);
EncodedRecord EncodePairRecord(const PairRecord& record);

// A pair is complete when both names have at least one character.
inline bool IsCompletePair(const PairRecord& r) {
    return !r.FirstName.empty() && !r.SecondName.empty();
}

}  // namespace kiertola
