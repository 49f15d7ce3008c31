/*
 * Builds one schedule record with telling values, encodes it and compares chosen byte ranges of
 * the result with literals, then decodes those bytes and expects the same record back. The byte
 * checks matter beside the round trip: an encoder and decoder that shared a wrong offset would
 * still agree with each other.
 */
#include "orbit/transponder_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "record_bytes.h"

namespace kiertola {
namespace {

using testing::At;
using testing::Bytes;

// Every field, first and last elements of the arrays included, holds a value
// that shows when a field lies at a wrong offset.
ScheduleRecord FullRecord() {
    ScheduleRecord s;
    s.Unused0 = 0x1234;
    s.StartCommand = 1;
    s.SatelliteName = "AO-10";
    s.Kind = "phase";
    s.PhaseCount = 3;
    s.PhaseName = {"B", "L", "BS", "", "", "Z"};
    // The two bytes of 0x0102 and of 0x0304 differ, so a swapped byte order shows up in the check
    // at byte 63.
    s.PhaseStart = {240, 101, 131, 0, 0, 0x0102};
    s.PhaseEnd = {30, 130, 255, 0, 0, 0x0304};
    s.PeriodCount = 30;
    s.Unused69[0] = "abcd";
    s.Unused219[29] = "z";
    for (int i = 0; i < kPeriodEntries; ++i) {
        s.PeriodStart[i] = 1.0 + i;
        s.PeriodEnd[i] = 1.5 + i;
        s.PeriodMark[i] = std::string(1, static_cast<char>('A' + i % 26));
    }
    // Set after the loop, which would otherwise overwrite these three.
    s.PeriodStart[29] = 360.0;
    s.PeriodEnd[0] = 1000.0;
    s.PeriodMark[29] = "*";
    return s;
}

TEST(ScheduleRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    const ScheduleRecord s = FullRecord();
    const EncodedRecord r = EncodeScheduleRecord(s);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kScheduleRecordSize);
    EXPECT_EQ(At(r.value(), 0, 3), (Bytes{0x34, 0x12, 1}));  // the start-up command at byte 2
    EXPECT_EQ(At(r.value(), 3, 6), (Bytes{5, 'A', 'O', '-', '1', '0'}));
    EXPECT_EQ(At(r.value(), 17, 6), (Bytes{5, 'p', 'h', 'a', 's', 'e'}));
    EXPECT_EQ(At(r.value(), 23, 2), (Bytes{3, 0}));
    EXPECT_EQ(At(r.value(), 25, 6), (Bytes{1, 'B', 0, 1, 'L', 0}));
    // Names take 3 bytes, a length and two characters, so the sixth lies at 25 + 5 * 3 = 40.
    EXPECT_EQ(At(r.value(), 40, 3), (Bytes{1, 'Z', 0}));
    // Start and end of each entry side by side: 43 start 1, 45 end 1, 47 start 2, ...
    EXPECT_EQ(At(r.value(), 43, 8), (Bytes{240, 0, 30, 0, 101, 0, 130, 0}));
    EXPECT_EQ(At(r.value(), 63, 4), (Bytes{0x02, 0x01, 0x04, 0x03}));
    EXPECT_EQ(At(r.value(), 67, 2), (Bytes{30, 0}));
    EXPECT_EQ(At(r.value(), 69, 5), (Bytes{4, 'a', 'b', 'c', 'd'}));
    EXPECT_EQ(At(r.value(), 364, 2), (Bytes{1, 'z'}));
    EXPECT_EQ(At(r.value(), 369, 6), (Bytes{0x81, 0, 0, 0, 0, 0}));     // 1.0
    // 360 is 1.40625 * 2^8: the first byte is 129 + 8 = 0x89, the last 0.40625 * 128 = 0x34.
    EXPECT_EQ(At(r.value(), 543, 6), (Bytes{0x89, 0, 0, 0, 0, 0x34}));  // 360.0
    EXPECT_EQ(At(r.value(), 549, 6), (Bytes{0x8A, 0, 0, 0, 0, 0x7A}));  // 1000.0
    EXPECT_EQ(At(r.value(), 729, 2), (Bytes{1, 'A'}));
    EXPECT_EQ(At(r.value(), 787, 2), (Bytes{1, '*'}));

    EXPECT_EQ(DecodeScheduleRecord(r.value()), s);
}

}  // namespace
}  // namespace kiertola
