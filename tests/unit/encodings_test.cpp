/*
 * Checks the conversions between C++ values and packed bytes: six-byte Float48 numbers, strings
 * with a leading length byte, and the record cursors that lay such fields one after another. The
 * Float48 and string tests call the encode and decode functions directly, with known bytes, at the
 * limits and with values that must be refused. The cursor tests send a sample record through one
 * field list, into a writer and back through a reader, then probe how each behaves once a field
 * has failed.
 */
#include "core/encodings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kiertola {
namespace {

// Each byte adds two digits and a space, and the last space is dropped. An empty span gives an
// empty string, hence the guard on pop_back.
std::string Hex(std::span<const uint8_t> bytes) {
    std::string out;
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X ", b);
        out += two;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// A refused value is reported but does not end the test, because the ASSERT macros return void and
// cannot be used in a function with a result. The caller then goes on with whatever bytes the
// encoding holds.
Float48Bytes Encoded(double value) {
    const Float48Encoding e = EncodeFloat48(value);
    EXPECT_TRUE(e.ok) << value << ": " << e.error;
    return e.bytes;
}

// ---- Float48 -----------------------------------------------------------------------

struct Float48Case {
    double value;
    Float48Bytes bytes;
};

// Byte 0 is the exponent plus 129, bytes 1 to 5 hold the 39-bit mantissa from low to high, and the
// top bit of byte 5 is the sign. For example, 360 is 1.40625 * 2^8: 8 + 129 = 0x89, and 0.40625 *
// 128 = 52 = 0x34 in byte 5. For -2.5 = -1.25 * 2^1, byte 5 is 0x20 with the sign bit 0x80 added,
// 0xA0.
TEST(Float48, KnownValuesBothWays) {
    const Float48Case cases[] = {
        {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},  {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
        {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},  {360.0, {0x89, 0x00, 0x00, 0x00, 0x00, 0x34}},
        {-2.5, {0x82, 0x00, 0x00, 0x00, 0x00, 0xA0}}, {1000.0, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x7A}},
        {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeFloat48(c.bytes), c.value) << Hex(c.bytes);
        EXPECT_EQ(Hex(Encoded(c.value)), Hex(c.bytes)) << c.value;
    }
}

TEST(Float48, OneTenthIsTheNearestFloat48) {
    const Float48Bytes tenth = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
    EXPECT_NEAR(DecodeFloat48(tenth), 0.1, 0.1 * std::ldexp(1.0, -40));
    EXPECT_EQ(Hex(Encoded(0.1)), Hex(tenth));  // ...CCCC.CCC rounds up to ...CCCD
}

TEST(Float48, ExponentZeroIsZeroWhateverTheOtherBytes) {
    const Float48Bytes patterns[] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
        {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C},
        {0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
    };
    for (const auto& p : patterns) {
        const double v = DecodeFloat48(p);
        EXPECT_EQ(v, 0.0) << Hex(p);
        // -0.0 equals 0.0, so the comparison above would not notice a sign bit carried over from
        // byte 5.
        EXPECT_FALSE(std::signbit(v)) << Hex(p);
    }
    EXPECT_EQ(Hex(Encoded(-0.0)), "00 00 00 00 00 00");
}

TEST(Float48, RandomValuesRoundTripTo39Bits) {
    std::mt19937_64 random(19940117);
    std::uniform_real_distribution<double> significand(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-128, 126);  // the whole range E = 1..255
    const double tolerance = std::ldexp(1.0, -40);           // half a unit of the 39th bit
    for (int i = 0; i < 20000; ++i) {
        const double sign = (i & 1) ? -1.0 : 1.0;
        const double value = sign * std::ldexp(significand(random), exponent(random));
        const Float48Encoding e = EncodeFloat48(value);
        ASSERT_TRUE(e.ok) << value << ": " << e.error;
        const double back = DecodeFloat48(e.bytes);
        // A value with binary exponent e is off by at most 2^(e-40) after rounding, and its
        // magnitude is at least 2^e, so the relative bound holds at both ends of the range.
        ASSERT_LE(std::fabs(back - value), tolerance * std::fabs(value)) << value;
        ASSERT_EQ(std::signbit(back), std::signbit(value)) << value;
    }
}

TEST(Float48, EveryNonzeroPatternSurvivesDecodeAndEncode) {
    std::mt19937_64 random(48);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        Float48Bytes b;
        for (auto& x : b) x = static_cast<uint8_t>(byte(random));
        // Byte 0 runs through 1..255 and skips 0, since a zero exponent decodes to 0.0 whatever
        // follows and the random mantissa would not come back.
        b[0] = static_cast<uint8_t>(1 + i % 255);
        // A double keeps 52 fraction bits, so the 39 of a Float48 survive decoding exactly and the
        // bytes must match without tolerance.
        ASSERT_EQ(Hex(Encoded(DecodeFloat48(b))), Hex(b));
    }
}

TEST(Float48, RoundsToNearestWithTiesToEven) {
    const double ulp = std::ldexp(1.0, -39);  // of values in [1, 2)
    struct Case {
        double value;
        const char* bytes;
    };
    // One ulp is the lowest bit of byte 1. 1 + 3 * ulp / 2 lies midway between mantissas 1 and 2
    // and goes to the even one, 02. 2 - ulp / 4 is nearer to 2 than to 2 - ulp, so the mantissa
    // wraps to zero and the exponent byte goes from 0x81 to 0x82.
    const Case cases[] = {
        {1.0 + ulp / 2, "81 00 00 00 00 00"},             // tie, even mantissa stays
        {1.0 + 3 * ulp / 2, "81 02 00 00 00 00"},         // tie, odd mantissa goes up
        {1.0 + ulp / 2 + ulp / 16, "81 01 00 00 00 00"},  // above the tie
        {1.0 + ulp * 0.49, "81 00 00 00 00 00"},
        {2.0 - ulp / 4, "82 00 00 00 00 00"},  // mantissa carry bumps the exponent
        {-(2.0 - ulp / 4), "82 00 00 00 00 80"},
        {2.0 - ulp, "81 FF FF FF FF 7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Encoded(c.value)), c.bytes) << c.value;
}

TEST(Float48, LargestAndSmallestMagnitudes) {
    EXPECT_EQ(Hex(Encoded(Float48Max())), "FF FF FF FF FF 7F");
    EXPECT_EQ(Hex(Encoded(-Float48Max())), "FF FF FF FF FF FF");
    EXPECT_EQ(Hex(Encoded(Float48Min())), "01 00 00 00 00 00");
    EXPECT_EQ(Hex(Encoded(-Float48Min())), "01 00 00 00 00 80");
    EXPECT_EQ(DecodeFloat48(Float48Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), Float48Max());
    EXPECT_EQ(DecodeFloat48(Float48Bytes{0x01, 0, 0, 0, 0, 0}), Float48Min());
    // The largest exponent byte, 255, stands for 255 - 129 = 126, and the smallest nonzero one for
    // 1 - 129 = -128.
    EXPECT_EQ(Float48Max(), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));  // about 1.7e38
    EXPECT_EQ(Float48Min(), std::ldexp(1.0, -128));                        // about 2.9e-39
    // Just inside after rounding.
    EXPECT_EQ(Hex(Encoded(Float48Max() * (1 + std::ldexp(1.0, -43)))), "FF FF FF FF FF 7F");
    // This value lies slightly under the minimum yet rounds up to it, so the range has to be
    // judged after rounding.
    EXPECT_EQ(Hex(Encoded(Float48Min() * (1 - std::ldexp(1.0, -43)))), "01 00 00 00 00 00");
}

TEST(Float48, RefusesWhatItCannotHold) {
    struct Case {
        double value;
        const char* inMessage;
    };
    // A nonzero magnitude that is too small is refused, not flushed to zero.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "infinity"},
        {-std::numeric_limits<double>::infinity(), "infinity"},
        {1e39, "above the largest"},
        {-1e39, "above the largest"},
        {Float48Max() * (1 + std::ldexp(1.0, -40)), "above the largest"},  // rounds up past it
        {1e-40, "below the smallest"},
        {-Float48Min() / 2, "below the smallest"},
        {std::numeric_limits<double>::denorm_min(), "below the smallest"},
    };
    for (const auto& c : cases) {
        const Float48Encoding e = EncodeFloat48(c.value);
        EXPECT_FALSE(e.ok) << c.value;
        EXPECT_NE(e.error.find(c.inMessage), std::string::npos) << c.value << ": " << e.error;
        // A refusal leaves the same bytes that 0.0 encodes to, so a caller has to look at ok to
        // tell them apart.
        EXPECT_EQ(Hex(e.bytes), "00 00 00 00 00 00");
    }
}

// ---- CountedString ---------------------------------------------------------------

TEST(CountedString, ReadsOnlyTheCountedCharacters) {
    // A name rewritten shorter: bytes 5..13 still hold the old one.
    const std::vector<uint8_t> field = {4, 'A', 'O', '-', '7', 'O', 'S', 'C', 'A', 'R', '-', '1', '3', 'X'};
    ASSERT_EQ(field.size(), 14u);
    EXPECT_EQ(DecodeCountedString(field), "AO-7");

    const std::vector<uint8_t> empty = {0, 'S', 'T', 'A', 'L', 'E'};
    EXPECT_EQ(DecodeCountedString(empty), "");

    const std::vector<uint8_t> cp437 = {2, 0x84, 0x94, 'x'};  // "äö"
    EXPECT_EQ(DecodeCountedString(cp437), "\x84\x94");
}

TEST(CountedString, LengthByteAboveCapacityIsClamped) {
    const std::vector<uint8_t> field = {200, 'R', 'S', '1', '2', '3'};
    // The length byte claims 200, but a 6-byte field has room for 5 characters, so 5 are read.
    EXPECT_EQ(DecodeCountedString(field), "RS123");
}

TEST(CountedString, EncodeFillsUnusedBytesWithZero) {
    std::vector<uint8_t> field(14, 0xEE);
    ASSERT_TRUE(EncodeCountedString("AO-10", field));
    EXPECT_EQ(Hex(field), "05 41 4F 2D 31 30 00 00 00 00 00 00 00 00");

    ASSERT_TRUE(EncodeCountedString("FULL-THIRTEEN", field));  // exactly N
    EXPECT_EQ(DecodeCountedString(field), "FULL-THIRTEEN");
    ASSERT_TRUE(EncodeCountedString("", field));
    EXPECT_EQ(Hex(field), "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(CountedString, TooLongIsRefusedOrTruncatedOnRequest) {
    std::vector<uint8_t> field(6, 0xEE);  // CountedString(5)
    const EncodeStatus refused = EncodeCountedString("OSCAR-13", field);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("8 characters"), std::string::npos) << refused.error;
    EXPECT_EQ(Hex(field), "EE EE EE EE EE EE");  // untouched

    ASSERT_TRUE(EncodeCountedString("OSCAR-13", field, Overflow::Truncate));
    EXPECT_EQ(DecodeCountedString(field), "OSCAR");
}

// ---- RecordReader / RecordWriter -------------------------------------------------

struct Sample {
    std::string name;
    double epoch = 0;
    int orbit = 0;
    unsigned frequency = 0;
    long count = 0;
    int mode = 0;
    bool active = false;
    char letter = ' ';
    std::array<double, 3> angles{};
    std::array<std::string, 2> labels;
};

// Bytes per field in the order of SampleFields: a string takes its capacity plus a length byte (13
// + 1), a Float48 takes 6, and the two labels take 3 + 1 each. The sum is 57.
constexpr std::size_t kSampleSize = 14 + 6 + 2 + 2 + 4 + 1 + 1 + 1 + 3 * 6 + 2 * 4;

// One layout for both directions, as the file modules write theirs.
template <class Io, class Rec>
void SampleFields(Io& io, Rec& r) {
    // The order of these calls is the layout, since each one moves the cursor past its field. Rec
    // is deduced as const Sample for the writer and as plain Sample for the reader, which fills
    // the members in.
    io.Str(r.name, 13);
    io.F48(r.epoch);
    io.I16(r.orbit);
    io.W16(r.frequency);
    io.I32(r.count);
    io.Byte(r.mode);
    io.Bool(r.active);
    io.Char(r.letter);
    io.F48(r.angles);
    io.Str(r.labels, 3);
}

TEST(RecordCursor, OneLayoutWritesAndReadsARecord) {
    const Sample in{"AO-13", 94.25, -2, 0x1234, 0x12345678, 200, true, 'B', {1.0, -2.5, 360.0}, {"B", "JL"}};
    RecordWriter w(kSampleSize);
    SampleFields(w, in);
    ASSERT_TRUE(w.ok()) << w.Error();
    // Holds only if the field list and kSampleSize add up to the same number of bytes.
    EXPECT_TRUE(w.AtEnd());

    const std::vector<uint8_t> bytes = w.ToVector();
    ASSERT_EQ(bytes.size(), kSampleSize);
    // Little-endian fields at their offsets, no padding.
    EXPECT_EQ(Hex(std::span(bytes).subspan(0, 6)), "05 41 4F 2D 31 33");
    EXPECT_EQ(Hex(std::span(bytes).subspan(20, 8)), "FE FF 34 12 78 56 34 12");
    EXPECT_EQ(Hex(std::span(bytes).subspan(28, 3)), "C8 01 42");
    EXPECT_EQ(Hex(std::span(bytes).subspan(31, 6)), "81 00 00 00 00 00");
    EXPECT_EQ(Hex(std::span(bytes).subspan(37, 6)), "82 00 00 00 00 A0");
    EXPECT_EQ(Hex(std::span(bytes).subspan(49, 8)), "01 42 00 00 02 4A 4C 00");

    Sample out;
    RecordReader r(bytes);
    SampleFields(r, out);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(out.name, in.name);
    EXPECT_EQ(out.epoch, in.epoch);
    EXPECT_EQ(out.orbit, in.orbit);
    EXPECT_EQ(out.frequency, in.frequency);
    EXPECT_EQ(out.count, in.count);
    EXPECT_EQ(out.mode, in.mode);
    EXPECT_EQ(out.active, in.active);
    EXPECT_EQ(out.letter, in.letter);
    EXPECT_EQ(out.angles, in.angles);
    EXPECT_EQ(out.labels, in.labels);
}

TEST(RecordCursor, ReaderDecodesSignedAndUnsignedExtremes) {
    const std::vector<uint8_t> bytes = {0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x02};
    RecordReader r(bytes);
    EXPECT_EQ(r.I16(), -32768);
    EXPECT_EQ(r.W16(), 65535);
    EXPECT_EQ(r.I32(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.Byte(), 255);
    EXPECT_TRUE(r.Bool());  // any nonzero byte
    EXPECT_TRUE(r.ok());
}

TEST(RecordCursor, ReadingPastTheEndFailsWithoutCrashing) {
    const std::vector<uint8_t> bytes = {0x81, 0, 0, 0, 0};  // one byte short of a Float48
    RecordReader r{std::span(bytes).first(4)};
    EXPECT_EQ(r.I16(), 0x81);  // fits
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.I32(), 0);  // two bytes left: fails
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Byte(), 0);  // later reads fail as well, even ones that would fit
    EXPECT_EQ(r.Str(13), "");

    RecordReader s(bytes);
    EXPECT_EQ(s.F48(), 0.0);
    EXPECT_TRUE(s.Failed());

    std::array<uint8_t, 3> raw{9, 9, 9};
    RecordReader t{std::span(bytes).first(2)};
    // Two bytes could be copied, but a failed read clears the whole target, including the 9s put
    // there to show it.
    t.Bytes(raw);
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ(Hex(raw), "00 00 00");
}

TEST(RecordCursor, WriterRefusesValuesItsFieldsCannotHold) {
    struct Case {
        const char* what;
        bool (*write)(RecordWriter&);
        const char* inMessage;
    };
    // ~0ULL would be -1 if taken as signed, a value Int32 can hold, so the range check must see it
    // as unsigned.
    const Case cases[] = {
        {"Int16 high", [](RecordWriter& w) { return w.I16(32768); }, "Int16 cannot hold 32768"},
        {"Int16 low", [](RecordWriter& w) { return w.I16(-32769); }, "Int16"},
        {"Word16", [](RecordWriter& w) { return w.W16(-1); }, "Word16"},
        {"Byte", [](RecordWriter& w) { return w.Byte(256); }, "Byte"},
        {"Int32", [](RecordWriter& w) { return w.I32(2147483648LL); }, "Int32"},
        {"huge unsigned", [](RecordWriter& w) { return w.I32(~0ULL); }, "Int32"},
        {"Float48", [](RecordWriter& w) { return w.F48(1e39); }, "Float48"},
        {"string", [](RecordWriter& w) { return w.Str("TOO-LONG", 4); }, "does not fit"},
    };
    for (const auto& c : cases) {
        RecordWriter w(10);
        // One good byte goes first, so the message has to give offset 1, where the refused field
        // starts.
        ASSERT_TRUE(w.Byte(7));
        EXPECT_FALSE(c.write(w)) << c.what;
        EXPECT_TRUE(w.Failed()) << c.what;
        EXPECT_EQ(w.Error().rfind("byte 1: ", 0), 0u) << w.Error();
        EXPECT_NE(w.Error().find(c.inMessage), std::string::npos) << w.Error();
        EXPECT_EQ(w.Data()[1], 0) << c.what;  // the refused field is not written
    }
}

TEST(RecordCursor, WriterKeepsTheFirstErrorAndLaterFieldsInPlace) {
    RecordWriter w(6);
    EXPECT_FALSE(w.I16(70000));
    // The refused field still takes its 2 bytes, and the result of a call speaks for that field
    // alone: this one succeeds although the writer has already failed.
    EXPECT_TRUE(w.I16(-2));  // still lands at byte 2
    EXPECT_FALSE(w.I32(1));  // does not fit: only 2 bytes left
    EXPECT_NE(w.Error().find("Int16 cannot hold 70000"), std::string::npos) << w.Error();
    EXPECT_EQ(Hex(w.Data()), "00 00 FE FF 00 00");
}

TEST(RecordCursor, WriterFillsACallersBuffer) {
    std::array<uint8_t, 4> record{0xEE, 0xEE, 0xEE, 0xEE};
    RecordWriter w{std::span<uint8_t>(record)};
    ASSERT_TRUE(w.Skip(1));
    ASSERT_TRUE(w.W16(0xABCD));
    // The writer does not clear a buffer it is given: the skipped byte and the one not yet reached
    // keep 0xEE.
    EXPECT_EQ(Hex(record), "EE CD AB EE");
    EXPECT_FALSE(w.Skip(2));
    EXPECT_TRUE(w.Failed());
}

}  // namespace
}  // namespace kiertola
