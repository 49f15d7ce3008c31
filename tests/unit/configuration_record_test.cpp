#include "config/configuration_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "record_bytes.h"

namespace kiertola {
namespace {

using testing::At;
using testing::Bytes;

// Each field holds a value of known bytes, so a field at a wrong offset shows.
TEST(ConfigurationRecord, FieldsSitAtTheirOffsetsAndRoundTrip) {
    ConfigurationRecord c;
    c.MapColour = 2;
    c.Unused2 = 0x0102;
    c.PortNumber = 1;
    c.ControlPulseMs = 300;
    c.PulseStep = 0x0A0B;
    c.TimeDifference = -3;
    c.AntennaThreshold = -2.5;
    c.Unused18 = 0.1;
    c.RitBeep = 2;  // a Bool8 keeps its byte: LoadConfiguration takes any nonzero as set
    c.AzSupervisionTime = 90.0;
    c.ElSupervisionTime = 1000.0;
    c.AzLock = 1;
    c.ElLock = 0xFF;
    const EncodedRecord r = EncodeConfigurationRecord(c);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kConfigurationRecordSize);
    EXPECT_EQ(At(r.value(), 0, 12), (Bytes{2, 0, 0x02, 0x01, 1, 0, 0x2C, 0x01, 0x0B, 0x0A, 0xFD, 0xFF}));
    EXPECT_EQ(At(r.value(), 12, 6), (Bytes{0x82, 0, 0, 0, 0, 0xA0}));
    EXPECT_EQ(At(r.value(), 18, 6), (Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
    EXPECT_EQ(r.value()[24], 2);
    EXPECT_EQ(At(r.value(), 25, 6), (Bytes{0x87, 0, 0, 0, 0, 0x34}));  // the odd offset
    EXPECT_EQ(At(r.value(), 31, 6), (Bytes{0x8A, 0, 0, 0, 0, 0x7A}));
    EXPECT_EQ(r.value()[37], 1);
    EXPECT_EQ(r.value()[38], 0xFF);

    const ConfigurationRecord back = DecodeConfigurationRecord(r.value());
    EXPECT_NEAR(back.Unused18, 0.1, 1e-12);  // the nearest Float48
    c.Unused18 = back.Unused18;
    EXPECT_EQ(back, c);
}

TEST(ConfigurationRecord, AnUnstorableRealNamesItsOffset) {
    ConfigurationRecord c;
    c.ElSupervisionTime = 1e39;
    const EncodedRecord r = EncodeConfigurationRecord(c);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.fault().message.find("31"), std::string::npos) << r.fault().message;
}

}  // namespace
}  // namespace kiertola
