/*
 * Decodes and encodes pair records through one shared field list.
 */
#include "core/pair_file.h"

namespace kiertola {

PairRecord DecodePairRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<PairRecord>(bytes, [](auto& io, auto& r) { PairRecordFields(io, r); });
}

EncodedRecord EncodePairRecord(const PairRecord& record) {
    // The fields take 2 + 14 + 14 = 30 bytes, exactly the record size.
    return EncodeRecord(record, kPairRecordSize, [](auto& io, auto& r) { PairRecordFields(io, r); });
}

}  // namespace kiertola
