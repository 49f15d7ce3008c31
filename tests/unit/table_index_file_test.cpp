/*
 * Checks that a table index record survives decoding and encoding byte for byte, its page height
 * being stored less 3.
 */
#include "tables/table_index_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kiertola {
namespace {

TEST(TableIndexFile, PageNumberIsTheInt16AtByte18AndOtherBytesAreKept) {
    std::vector<uint8_t> bytes(kTableIndexRecordSize);
    // Each byte gets its own value, so a field read from the wrong place shows up: byte 17 is 0xB1
    // and byte 21, the tail's second, 0xB5.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    bytes[18] = 19;  // page height 22
    bytes[19] = 0;
    const TableIndexRecord r = DecodeTableIndexRecord(bytes);
    EXPECT_EQ(r.pageHeightLess3, 19);
    EXPECT_EQ(PageHeightOf(r), 22);
    EXPECT_EQ(r.head[0], 0xA0);
    EXPECT_EQ(r.head[17], 0xB1);
    EXPECT_EQ(r.tail[1], 0xB5);
    const EncodedRecord back = EncodeTableIndexRecord(r);
    ASSERT_TRUE(back.ok()) << back.fault().message;
    EXPECT_EQ(back.value(), bytes);

    TableIndexRecord negative;
    negative.pageHeightLess3 = -1;
    const EncodedRecord n = EncodeTableIndexRecord(negative);
    ASSERT_TRUE(n.ok());
    // -1 fills both bytes with ones, and the height is -1 + 3 = 2.
    EXPECT_EQ(n.value()[18], 0xFF);
    EXPECT_EQ(n.value()[19], 0xFF);
    EXPECT_EQ(PageHeightOf(negative), 2);
}

}  // namespace
}  // namespace kiertola
