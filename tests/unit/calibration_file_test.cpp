/*
 * Pins the byte layout of the two calibration records. Each is a 16-bit integer followed by
 * six-byte Float48 numbers, and the tests encode a filled struct, compare the bytes at each
 * offset, then decode the record back. A last test checks that encoding reports a number too large
 * for the format instead of storing it.
 */
#include "antenna/calibration_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "record_bytes.h"

namespace kiertola {
namespace {

using testing::At;
using testing::Bytes;

// Each field holds a value of known Float48 bytes, so a field at a wrong offset shows.
TEST(CalibrationFile, AzimuthFieldsSitAtTheirOffsetsAndRoundTrip) {
    // The integer is stored low byte first. In a Float48 the first byte is the exponent plus 129
    // and the last holds the sign and the top of the fraction: 1000 is 1.953125 times 2 to the
    // 9th, so 0x8A first and 0x7A last.
    AzimuthCalibration c;
    c.Unused0 = 0x1234;
    c.AzLow = 1.0;
    c.AzHigh = 1000.0;
    c.AzPerDegree = 0.5;
    c.AzAtLow = 360.0;
    c.Unused26 = -2.5;
    c.AzMargin = -1.0;
    const EncodedRecord r = EncodeAzimuthCalibration(c);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kAzimuthCalibrationRecordSize);
    EXPECT_EQ(At(r.value(), 0, 2), (Bytes{0x34, 0x12}));
    EXPECT_EQ(At(r.value(), 2, 6), (Bytes{0x81, 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(r.value(), 8, 6), (Bytes{0x8A, 0, 0, 0, 0, 0x7A}));
    EXPECT_EQ(At(r.value(), 14, 6), (Bytes{0x80, 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(r.value(), 20, 6), (Bytes{0x89, 0, 0, 0, 0, 0x34}));
    EXPECT_EQ(At(r.value(), 26, 6), (Bytes{0x82, 0, 0, 0, 0, 0xA0}));
    EXPECT_EQ(At(r.value(), 32, 6), (Bytes{0x81, 0, 0, 0, 0, 0x80}));

    // Exact comparison is right here, because a Float48 holds each of these values without
    // rounding.
    const AzimuthCalibration back = DecodeAzimuthCalibration(r.value());
    EXPECT_EQ(back.Unused0, 0x1234);
    EXPECT_EQ(back.AzLow, 1.0);
    EXPECT_EQ(back.AzHigh, 1000.0);
    EXPECT_EQ(back.AzPerDegree, 0.5);
    EXPECT_EQ(back.AzAtLow, 360.0);
    EXPECT_EQ(back.Unused26, -2.5);
    EXPECT_EQ(back.AzMargin, -1.0);
}

TEST(CalibrationFile, ElevationFieldsSitAtTheirOffsetsAndRoundTrip) {
    ElevationCalibration c;
    // A negative integer shows the two's complement form, FE FF.
    c.Unused0 = -2;
    c.ElControlFrom = 0.5;
    c.ElMax = 360.0;
    c.ElZero = 1000.0;
    // A negative scale passes through unchanged.
    c.ElPerDegree = -2.5;
    const EncodedRecord r = EncodeElevationCalibration(c);
    ASSERT_TRUE(r.ok()) << r.fault().message;
    ASSERT_EQ(r.value().size(), kElevationCalibrationRecordSize);
    EXPECT_EQ(At(r.value(), 0, 2), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(At(r.value(), 2, 6), (Bytes{0x80, 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(r.value(), 8, 6), (Bytes{0x89, 0, 0, 0, 0, 0x34}));
    EXPECT_EQ(At(r.value(), 14, 6), (Bytes{0x8A, 0, 0, 0, 0, 0x7A}));
    EXPECT_EQ(At(r.value(), 20, 6), (Bytes{0x82, 0, 0, 0, 0, 0xA0}));

    const ElevationCalibration back = DecodeElevationCalibration(r.value());
    EXPECT_EQ(back.Unused0, -2);
    EXPECT_EQ(back.ElControlFrom, 0.5);
    EXPECT_EQ(back.ElMax, 360.0);
    EXPECT_EQ(back.ElZero, 1000.0);
    EXPECT_EQ(back.ElPerDegree, -2.5);
}

TEST(CalibrationFile, AValueNoFloat48HoldsIsRefused) {
    AzimuthCalibration c;
    // Float48 ends near 1.7e38. AzMargin starts at byte 32, and the fault has to name that offset.
    c.AzMargin = 1e39;
    const EncodedRecord r = EncodeAzimuthCalibration(c);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.fault().message.find("byte 32"), std::string::npos) << r.fault().message;
}

}  // namespace
}  // namespace kiertola
