/*
 * Checks the byte layout of one frequency record, by encoding it and decoding the result, and the
 * search for a satellite's frequencies by name. The two tests share no data: the first looks at
 * the bytes of a single record, the second at a list filled in memory with gaps between its
 * entries.
 */
#include "radio/frequency_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "record_bytes.h"

namespace kiertola {
namespace {

using testing::At;
using testing::Bytes;

TEST(FrequencyRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    FrequencyRecord f;
    f.Unused0 = {0xAB, 0xCD};
    f.SatelliteName = "AO-10";
    f.Fsk = 1;
    f.Uplink = 1000.0;
    f.Downlink = 360.0;
    f.InitialTuning = 0.5;
    f.Correction = -2.5;
    const EncodedRecord r = EncodeFrequencyRecord(f);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kFrequencyRecordSize);
    // Byte 2 is the length of the name and its text starts at byte 3.
    EXPECT_EQ(At(r.value(), 0, 4), (Bytes{0xAB, 0xCD, 5, 'A'}));
    EXPECT_EQ(r.value()[16], 1);
    // Six-byte reals: an exponent biased by 129, then the mantissa from its low byte up, without
    // its leading 1 and with the sign in the top bit. 1000 is 1.953125 * 2^9, so the first byte is
    // 138 (0x8A) and the last 0.953125 * 128 = 122 (0x7A).
    EXPECT_EQ(At(r.value(), 17, 6), (Bytes{0x8A, 0, 0, 0, 0, 0x7A}));
    EXPECT_EQ(At(r.value(), 23, 6), (Bytes{0x89, 0, 0, 0, 0, 0x34}));
    EXPECT_EQ(At(r.value(), 29, 6), (Bytes{0x80, 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(r.value(), 35, 6), (Bytes{0x82, 0, 0, 0, 0, 0xA0}));
    EXPECT_EQ(DecodeFrequencyRecord(r.value()), f);
}

}  // namespace
}  // namespace kiertola

namespace kiertola {
namespace {

TEST(FrequencyLookUp, FirstExactNameWinsAndControlNeedsMoreThan10MHz) {
    FrequencyList list;
    // name, FSK, up-link, down-link, tuning, correction
    list.entries[0] = {{}, "AO-7", 1, 432.15, 145.975, 0, 0};
    list.entries[3] = {{}, "ISS", 0, 145.99, 145.8, 145.8, -2.5};
    // The values differ from those of entry 3, so a search that ran on to the later match would
    // fail.
    list.entries[7] = {{}, "ISS", 0, 1, 2, 3, 0};
    list.entries[9] = {{}, "SO-50", 0, 145.85, 436.795, 5.0, 0};
    list.entries[20] = {{}, "LAST", 0, 0, 29.4, 10.0, 0};
    struct Case {
        std::string name;
        SatelliteFrequencies expected;
    };
    const Case cases[] = {
        {"ISS", {145.99, 145.8, 145.8, -2.5, false, true}},  // the correction stays in kHz
        {"AO-7", {432.15, 145.975, 0, 0, true, false}},
        {"SO-50", {145.85, 436.795, 5.0, 0, false, false}},  // 5 MHz: no frequency control
        {"LAST", {0, 29.4, 10.0, 0, false, false}},          // 10 MHz is not above the limit
        {"iss", {}},                                         // case counts
        {"ISS ", {}},                                        // and spaces
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookUpFrequencies(list, c.name), c.expected) << '"' << c.name << '"';
}

}  // namespace
}  // namespace kiertola
