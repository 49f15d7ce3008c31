/*
 * Pins the byte layout of a station record by encoding one, reading its bytes and decoding it
 * again, and checks the limit on the name's length.
 */
#include "config/station_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "record_bytes.h"

namespace kiertola {
namespace {

using testing::At;
using testing::Bytes;

TEST(StationRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    const StationRecord s{"OH2AAA Espoo 15", 60.0, -0.5, 45.0};
    const EncodedRecord r = EncodeStationRecord(s);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kStationRecordSize);
    // Byte 0 holds the name's length; a full name fills bytes 1 to 15.
    EXPECT_EQ(r.value()[0], 15);
    EXPECT_EQ(std::string(r.value().begin() + 1, r.value().begin() + 16), "OH2AAA Espoo 15");
    // The first byte is the exponent plus 129, the last holds the sign bit above the top fraction
    // bits: 0x86 gives 2^5, 0x70 gives 1.875, together 60.
    EXPECT_EQ(At(r.value(), 16, 6), (Bytes{0x86, 0, 0, 0, 0, 0x70}));  // 60
    EXPECT_EQ(At(r.value(), 22, 6), (Bytes{0x80, 0, 0, 0, 0, 0x80}));  // -0.5
    EXPECT_EQ(At(r.value(), 28, 6), (Bytes{0x86, 0, 0, 0, 0, 0x34}));  // 45
    EXPECT_EQ(DecodeStationRecord(r.value()), s);
}

TEST(StationRecord, StaleCharactersAfterTheNameAreNotPartOfIt) {
    EncodedRecord r = EncodeStationRecord({"Oulu", 65.0, 25.5, 15.0});
    ASSERT_TRUE(r.ok());
    // The length byte stays 4.
    for (std::size_t i = 5; i <= kStationNameCapacity; ++i) r.value()[i] = 'x';
    EXPECT_EQ(DecodeStationRecord(r.value()).Name, "Oulu");
}

TEST(StationRecord, ANameBeyondFifteenCharactersIsRefused) {
    EXPECT_FALSE(EncodeStationRecord({std::string(16, 'A'), 0, 0, 0}).ok());
}

}  // namespace
}  // namespace kiertola
