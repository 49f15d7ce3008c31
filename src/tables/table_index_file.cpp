/*
 * Decodes and encodes records of LOCSATS.DTA; both directions go through TableIndexFields, so they
 * share one field order.
 */
#include "tables/table_index_file.h"

namespace kiertola {

TableIndexRecord DecodeTableIndexRecord(std::span<const uint8_t> record) {
    return DecodeRecord<TableIndexRecord>(record, [](auto& io, auto& r) { TableIndexFields(io, r); });
}

EncodedRecord EncodeTableIndexRecord(const TableIndexRecord& record) {
    return EncodeRecord(record, kTableIndexRecordSize, [](auto& io, auto& r) { TableIndexFields(io, r); });
}

}  // namespace kiertola
