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
    f.unused0 = {0xAB, 0xCD};
    f.SatelliteName = "AO-10";
    f.Fsk = 1;
    f.Uplink = 1000.0;
    f.Downlink = 360.0;
    f.InitialTuning = 0.5;
    f.Correction = -2.5;
    const EncodedRecord r = EncodeFrequencyRecord(f);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.bytes.size(), kFrequencyRecordSize);
    EXPECT_EQ(At(r.bytes, 0, 4), (Bytes{0xAB, 0xCD, 5, 'A'}));
    EXPECT_EQ(r.bytes[16], 1);
    EXPECT_EQ(At(r.bytes, 17, 6), (Bytes{0x8A, 0, 0, 0, 0, 0x7A}));
    EXPECT_EQ(At(r.bytes, 23, 6), (Bytes{0x89, 0, 0, 0, 0, 0x34}));
    EXPECT_EQ(At(r.bytes, 29, 6), (Bytes{0x80, 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(r.bytes, 35, 6), (Bytes{0x82, 0, 0, 0, 0, 0xA0}));
    EXPECT_EQ(DecodeFrequencyRecord(r.bytes), f);
}

}  // namespace
}  // namespace kiertola

namespace kiertola {
namespace {

FrequencyRecord Entry(const std::string& name, double up, double down, double tuning, double correction = 0,
                      uint8_t fsk = 0) {
    FrequencyRecord r;
    r.SatelliteName = name;
    r.Uplink = up;
    r.Downlink = down;
    r.InitialTuning = tuning;
    r.Correction = correction;
    r.Fsk = fsk;
    return r;
}

TEST(FrequencyLookUp, FirstExactNameWinsAndControlNeedsMoreThan10MHz) {
    FrequencyList list;
    list.entries[0] = Entry("AO-7", 432.15, 145.975, 0, 0, 1);
    list.entries[3] = Entry("ISS", 145.99, 145.8, 145.8, -2.5);
    list.entries[7] = Entry("ISS", 1, 2, 3);
    list.entries[9] = Entry("SO-50", 145.85, 436.795, 5.0);
    list.entries[20] = Entry("LAST", 0, 29.4, 10.0);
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
