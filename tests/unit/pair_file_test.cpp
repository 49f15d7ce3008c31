/*
 * Encodes one pair record, checks chosen bytes of its layout and decodes it back.
 */
#include "program/pair_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kiertola {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PairRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    const PairRecord p{-2, "AO-10", "UO-11 OSCAR11"};
    const EncodedRecord r = EncodePairRecord(p);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.bytes.size(), kPairRecordSize);
    // -2 is stored low byte first as FE FF; text follows its length byte, so 13 characters counted
    // at 16 end at 29.
    EXPECT_EQ(Bytes(r.bytes.begin(), r.bytes.begin() + 8), (Bytes{0xFE, 0xFF, 5, 'A', 'O', '-', '1', '0'}));
    EXPECT_EQ(r.bytes[16], 13);
    EXPECT_EQ(r.bytes[29], '1');
    EXPECT_EQ(DecodePairRecord(r.bytes), p);
}

}  // namespace
}  // namespace kiertola
