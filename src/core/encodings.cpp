/*
 * Converts numbers and text between memory and the byte formats of the data files. Free functions
 * handle a single Float48 or counted string; the record cursors hand each field its bytes in turn
 * and call those functions. Both cursors only move forward and remember a failure. After a failed
 * read the later ones give zeros or empty text, which look like ordinary data, so a caller has to
 * test the reader's state before it trusts the values.
 */
#include "core/encodings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kiertola {

namespace {

// With its unstored leading 1 a mantissa is a 40-bit integer, scaled by 2^(E - 129 - 39).
constexpr int kBias = 129;
constexpr int kMantissaBits = 39;
constexpr uint64_t kMantissaMask = (uint64_t{1} << kMantissaBits) - 1;

std::string Describe(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

}  // namespace

// Exponent byte 1 with mantissa 0; exponent byte 0 is taken by the value zero.
double Float48Min() {
    return std::ldexp(1.0, 1 - kBias);
}

// All 40 bits set under exponent byte 255: (2^40 - 1) * 2^87, about 1.7e38.
double Float48Max() {
    return std::ldexp(static_cast<double>((uint64_t{1} << (kMantissaBits + 1)) - 1),
                      255 - kBias - kMantissaBits);
}

// Example: the bytes 82 00 00 00 00 20 (hex) have exponent 130 and mantissa fraction 32/128 =
// 0.25, so the value is 1.25 * 2^1 = 2.5.
double DecodeFloat48(std::span<const uint8_t, kFloat48Size> b) {
    const int exponent = b[0];
    if (exponent == 0) return 0.0;
    // The mask takes off the sign; byte 5 gives mantissa bits 32..38 and the loop adds bytes 4
    // down to 1 below them.
    uint64_t mantissa = uint64_t{b[5] & 0x7Fu} << 32;
    for (int i = 4; i >= 1; --i) mantissa |= uint64_t{b[i]} << (8 * (i - 1));
    // 1.M as a 40-bit integer is exact in a double.
    const double magnitude = std::ldexp(static_cast<double>(mantissa | (uint64_t{1} << kMantissaBits)),
                                        exponent - kBias - kMantissaBits);
    return (b[5] & 0x80u) ? -magnitude : magnitude;
}

// Example: 2.5 is 0.625 * 2^2, so the exponent byte is 2 - 1 + 129 = 130 and the mantissa fraction
// 0.25, which gives 82 00 00 00 00 20 (hex).
Float48Encoding EncodeFloat48(double value) {
    if (std::isnan(value)) return Fault("Float48 cannot hold NaN");
    if (std::isinf(value))
        return Fault(value > 0 ? "Float48 cannot hold +infinity" : "Float48 cannot hold -infinity");
    Float48Bytes out{};
    if (value == 0.0) return out;  // -0.0 too: the format has one zero
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
    // Every double of a magnitude that could round into range is normal, so its
    // 53 significant bits are exact as an integer; keep 40 of them (the leading
    // 1 and 39 stored bits), rounding to nearest, ties to even.
    uint64_t significand = static_cast<uint64_t>(std::ldexp(fraction, 53));
    // 13 bits are dropped, so half is 4096: a rest of 4097 rounds up, 4095 down, and 4096 goes to
    // the even neighbour.
    constexpr int kDropped = 53 - (kMantissaBits + 1);
    const uint64_t rest = significand & ((uint64_t{1} << kDropped) - 1);
    const uint64_t half = uint64_t{1} << (kDropped - 1);
    significand >>= kDropped;
    if (rest > half || (rest == half && (significand & 1u))) ++significand;
    // A significand of 2^40 - 1 that rounds up becomes 2^40, which is halved to 2^39.
    if (significand >> (kMantissaBits + 1)) {  // rounded up to 2.0: carry into the exponent
        significand >>= 1;
        ++binaryExponent;
    }
    // value = 1.M * 2^(binaryExponent - 1) = 2^(E - 129) * 1.M
    const int exponent = binaryExponent - 1 + kBias;
    // The range is tested after rounding, since the carry can lift a value past the largest or up
    // to the smallest magnitude.
    if (exponent > 255)
        return Fault("Float48 cannot hold " + Describe(value) + ": magnitude above the largest, " +
                     Describe(Float48Max()));
    if (exponent < 1)
        return Fault("Float48 cannot hold " + Describe(value) + ": nonzero magnitude below the smallest, " +
                     Describe(Float48Min()));
    // The leading 1 must go: shifted down by 32 it would land on bit 7 of byte 5, the sign.
    const uint64_t mantissa = significand & kMantissaMask;
    out[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 4; ++i) out[i] = static_cast<uint8_t>(mantissa >> (8 * (i - 1)));
    out[5] = static_cast<uint8_t>((mantissa >> 32) | (value < 0 ? 0x80u : 0u));
    return out;
}

// A 14-byte field with length byte 200 gives 13 characters, so the copy stays inside the field.
std::string DecodeCountedString(std::span<const uint8_t> field) {
    if (field.empty()) return {};
    const std::size_t length = std::min<std::size_t>(field[0], field.size() - 1);
    return std::string(reinterpret_cast<const char*>(field.data() + 1), length);
}

Result<void> EncodeCountedString(std::string_view text, std::span<uint8_t> field, Overflow overflow) {
    // More than 256 bytes would allow a length that the single length byte cannot count.
    if (field.empty() || field.size() > 256)
        return Fault("a counted string field has 1..256 bytes, not " + std::to_string(field.size()));
    const std::size_t capacity = field.size() - 1;
    if (text.size() > capacity) {
        if (overflow == Overflow::Reject)
            return Fault("text of " + std::to_string(text.size()) + " characters does not fit a string of " +
                         std::to_string(capacity) + ": " + ShownText(text));
        text = text.substr(0, capacity);
    }
    field[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), field.begin() + 1);
    // Clearing the tail keeps old buffer contents out of the field, so equal texts give equal
    // bytes.
    std::fill(field.begin() + 1 + static_cast<std::ptrdiff_t>(text.size()), field.end(), uint8_t{0});
    return {};
}

// ---- RecordReader ----------------------------------------------------------------

std::span<const uint8_t> RecordReader::Take(std::size_t count) {
    // Testing failed_ as well makes even a zero-length take count as failed. Comparing with
    // Remaining() avoids a sum that a huge count could overflow.
    if (failed_ || count > Remaining()) {
        failed_ = true;
        offset_ = bytes_.size();
        return {};
    }
    auto field = bytes_.subspan(offset_, count);
    offset_ += count;
    return field;
}

uint8_t RecordReader::Byte() {
    auto b = Take(1);
    return b.empty() ? 0 : b[0];
}

char RecordReader::Char() {
    return static_cast<char>(Byte());
}

bool RecordReader::Bool() {
    return Byte() != 0;
}

// The low byte comes first: 34 12 (hex) is 0x1234. I16 takes the same bits as signed, so FF FF is
// -1.
uint16_t RecordReader::W16() {
    auto b = Take(2);
    return b.empty() ? 0 : static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t RecordReader::I16() {
    return static_cast<int16_t>(W16());
}

int32_t RecordReader::I32() {
    auto b = Take(4);
    if (b.empty()) return 0;
    // Each byte is widened to unsigned before its shift, so that the top byte does not move into
    // the sign bit of an int.
    const uint32_t u =
        uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    return static_cast<int32_t>(u);
}

double RecordReader::F48() {
    auto b = Take(kFloat48Size);
    return b.empty() ? 0.0 : DecodeFloat48(b.first<kFloat48Size>());
}

std::string RecordReader::Str(std::size_t capacity) {
    if (capacity > 255) {  // the length byte cannot count further: a layout error
        failed_ = true;
        offset_ = bytes_.size();
        return {};
    }
    auto b = Take(capacity + 1);
    if (b.empty()) return {};
    // Take has already moved the cursor past the field, so its size is subtracted to get the place
    // of the length byte. The read itself does not fail; the text is cut to the capacity.
    if (b[0] > capacity) overlong_.push_back({offset_ - b.size(), capacity});
    return DecodeCountedString(b);
}

void RecordReader::Bytes(std::span<uint8_t> out) {
    auto b = Take(out.size());
    if (b.empty())
        std::fill(out.begin(), out.end(), uint8_t{0});
    else
        std::copy(b.begin(), b.end(), out.begin());
}

void RecordReader::Skip(std::size_t count) {
    Take(count);
}

// ---- RecordWriter ----------------------------------------------------------------

RecordWriter::RecordWriter(std::size_t recordSize) : own_(recordSize, 0), target_(own_) {}

// Writes straight into the caller's bytes, which must outlive the writer and are not cleared
// first.
RecordWriter::RecordWriter(std::span<uint8_t> target) : target_(target) {}

// Returns false in every case so that callers can report and return in one statement; only the
// first message is kept.
bool RecordWriter::Fail(std::size_t offset, const std::string& message) {
    if (!failed_) error_ = "byte " + std::to_string(offset) + ": " + message;
    failed_ = true;
    return false;
}

// When the field does not fit, the cursor goes to the end, so later nonempty fields fail too
// instead of landing in the wrong place.
std::span<uint8_t> RecordWriter::Next(std::size_t count, const char* what) {
    const std::size_t offset = offset_;
    if (count > target_.size() - offset_) {
        offset_ = target_.size();
        Fail(offset, std::string(what) + " of " + std::to_string(count) +
                         " bytes does not fit in a record of " + std::to_string(target_.size()));
        return {};
    }
    offset_ += count;
    return target_.subspan(offset, count);
}

// The bytes are claimed before the range test: 40000 for an Int16 is refused, yet the next field
// still starts two bytes on.
bool RecordWriter::Integer(long long value, long long low, long long high, std::size_t size,
                           const char* what) {
    const std::size_t offset = offset_;
    auto b = Next(size, what);
    if (b.size() != size) return false;
    if (value < low || value > high)
        return Fail(offset, std::string(what) + " cannot hold " + std::to_string(value) + " (" +
                                std::to_string(low) + ".." + std::to_string(high) + ")");
    // The conversion to unsigned is modulo 2^64, so negative numbers come out in two's complement:
    // -2 as an Int16 is FE FF.
    const auto u = static_cast<unsigned long long>(value);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
    return true;
}

bool RecordWriter::Byte(long long value) {
    return Integer(value, 0, 255, 1, "Byte");
}

bool RecordWriter::Char(char value) {
    auto b = Next(1, "Char8");
    if (b.empty()) return false;
    b[0] = static_cast<uint8_t>(value);
    return true;
}

bool RecordWriter::Bool(bool value) {
    return Integer(value ? 1 : 0, 0, 1, 1, "Bool8");
}

bool RecordWriter::I16(long long value) {
    return Integer(value, -32768, 32767, 2, "Int16");
}

bool RecordWriter::W16(long long value) {
    return Integer(value, 0, 65535, 2, "Word16");
}

bool RecordWriter::I32(long long value) {
    return Integer(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 4,
                   "Int32");
}

bool RecordWriter::F48(double value) {
    // Saved before Next moves the cursor, so that the error names the start of this field.
    const std::size_t offset = offset_;
    auto b = Next(kFloat48Size, "Float48");
    if (b.empty()) return false;
    const Float48Encoding encoded = EncodeFloat48(value);
    if (!encoded) return Fail(offset, encoded.fault().message);
    std::copy(encoded->begin(), encoded->end(), b.begin());
    return true;
}

// Claims capacity + 1 bytes whatever the length of the text, so a short text does not shift the
// fields after it.
bool RecordWriter::Str(std::string_view text, std::size_t capacity, Overflow overflow) {
    const std::size_t offset = offset_;
    auto b = Next(capacity + 1, "CountedString");
    if (b.empty()) return false;
    const Result<void> status = EncodeCountedString(text, b, overflow);
    return status ? true : Fail(offset, status.fault().message);
}

bool RecordWriter::Bytes(std::span<const uint8_t> bytes) {
    auto b = Next(bytes.size(), "byte block");
    // Sizes are compared, rather than testing for an empty span, so that an empty block counts as
    // written; Skip does the same for a gap of 0.
    if (b.size() != bytes.size()) return false;
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return true;
}

bool RecordWriter::Skip(std::size_t count) {
    return Next(count, "gap").size() == count;
}

}  // namespace kiertola
