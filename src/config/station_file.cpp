/*
 * Converts one station slot between its 34 stored bytes and a StationRecord, sharing one field
 * list for both directions.
 */
#include "config/station_file.h"

namespace kiertola {

StationRecord DecodeStationRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<StationRecord>(bytes, [](auto& io, auto& r) { StationRecordFields(io, r); });
}

EncodedRecord EncodeStationRecord(const StationRecord& record) {
    return EncodeRecord(record, kStationRecordSize, [](auto& io, auto& r) { StationRecordFields(io, r); });
}

}  // namespace kiertola
