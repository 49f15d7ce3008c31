// LOCSATS.DTA: the index of the tracking tables, written by the table
// programs. The tracker reads one number of it, the Int16 at byte 18 of record
// 1: the table browser's page height less 3. The other bytes belong to the
// table programs and are kept as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kTableIndexFile[] = "LOCSATS.DTA";
inline constexpr std::size_t kTableIndexRecordSize = 22;
inline constexpr std::size_t kPageHeightRecord = 1;   // the record that holds the number
inline constexpr std::size_t kPageHeightOffset = 18;  // its byte offset in that record
inline constexpr int kPageHeightAdded = 3;            // page height = the number + 3
inline constexpr int kDefaultPageHeight = 22;         // when LOCSATS.DTA cannot be opened
// The page heights the browser can show: PgDn moves by page height - 1, and
// the header and page height + 1 lines fill rows 1..24.
inline constexpr int kLowestPageHeight = 2;
inline constexpr int kHighestPageHeight = 22;

struct TableIndexRecord {
    std::array<uint8_t, 18> head{};  // the table programs' bytes 0..17
    int16_t pageHeightLess3 = 0;     // record 1 only: page height - 3
    std::array<uint8_t, 2> tail{};   // bytes 20..21
};

template <class Io, class Rec>
void TableIndexFields(Io& io, Rec& r) {
    io.Bytes(r.head);
    io.I16(r.pageHeightLess3);
    io.Bytes(r.tail);
}

TableIndexRecord DecodeTableIndexRecord(std::span<const uint8_t> record);
EncodedRecord EncodeTableIndexRecord(const TableIndexRecord& record);

inline int PageHeightOf(const TableIndexRecord& record1) {
    return record1.pageHeightLess3 + kPageHeightAdded;
}

}  // namespace kiertola
