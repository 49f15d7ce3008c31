#include "radio/frequency_list.h"

namespace kiertola {

FrequencyRecord DecodeFrequencyRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<FrequencyRecord>(bytes, [](auto& io, auto& r) { FrequencyRecordFields(io, r); });
}

EncodedRecord EncodeFrequencyRecord(const FrequencyRecord& record) {
    return EncodeRecord(record, kFrequencyRecordSize,
                        [](auto& io, auto& r) { FrequencyRecordFields(io, r); });
}

}  // namespace kiertola
