/*
 * Converts the settings record between its 39 stored bytes and a struct, with one field list for
 * both directions so that order and widths cannot drift apart.
 */
#include "config/configuration_record.h"

namespace kiertola {

ConfigurationRecord DecodeConfigurationRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<ConfigurationRecord>(bytes,
                                             [](auto& io, auto& r) { ConfigurationRecordFields(io, r); });
}

EncodedRecord EncodeConfigurationRecord(const ConfigurationRecord& record) {
    return EncodeRecord(record, kConfigurationRecordSize,
                        [](auto& io, auto& r) { ConfigurationRecordFields(io, r); });
}

}  // namespace kiertola
