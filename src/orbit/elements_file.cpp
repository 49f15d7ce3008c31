/*
 * Converts one slot between bytes and ElementsRecord; both directions run ElementsFields, so
 * reordering its lines changes the stored format.
 */
#include "orbit/elements_file.h"

namespace kiertola {

ElementsRecord DecodeElementsRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<ElementsRecord>(bytes, [](auto& io, auto& r) { ElementsFields(io, r); });
}

EncodedRecord EncodeElementsRecord(const ElementsRecord& record) {
    return EncodeRecord(record, kElementsRecordSize, [](auto& io, auto& r) { ElementsFields(io, r); });
}

}  // namespace kiertola
