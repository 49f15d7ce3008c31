/*
 * Turns schedule records into bytes and back, both through ScheduleRecordFields, so a changed
 * field order there reaches reading and writing together.
 */
#include "orbit/transponder_file.h"

namespace kiertola {

ScheduleRecord DecodeScheduleRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<ScheduleRecord>(bytes, [](auto& io, auto& r) { ScheduleRecordFields(io, r); });
}

EncodedRecord EncodeScheduleRecord(const ScheduleRecord& record) {
    return EncodeRecord(record, kScheduleRecordSize, [](auto& io, auto& r) { ScheduleRecordFields(io, r); });
}

}  // namespace kiertola
