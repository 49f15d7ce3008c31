/*
 * Encodes one pair record, checks bytes at fixed offsets, then decodes it back to an equal record.
 */
#include "core/pair_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kiertola {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PairRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    const PairRecord p{-2, "AO-10", "UO-11 OSCAR11"};
    const EncodedRecord r = EncodePairRecord(p);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kPairRecordSize);
    // -2 is stored low byte first.
    EXPECT_EQ(Bytes(r.value().begin(), r.value().begin() + 8),
              (Bytes{0xFE, 0xFF, 5, 'A', 'O', '-', '1', '0'}));
    // Length byte of the second name, whose 13 characters fill offsets 17 to 29.
    EXPECT_EQ(r.value()[16], 13);
    EXPECT_EQ(r.value()[29], '1');
    EXPECT_EQ(DecodePairRecord(r.value()), p);
}

}  // namespace
}  // namespace kiertola
