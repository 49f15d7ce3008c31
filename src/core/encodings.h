// The field encodings of every data file: little-endian integers, the 6-byte
// Float48 real of the DOS support programs and counted strings, plus a field
// cursor (RecordReader / RecordWriter) in which each record layout is written
// once and used both for decoding and for encoding.
//
//   template <class Io, class Rec> void Fields(Io& io, Rec& r) {
//       io.Str(r.name, 13); io.F48(r.epoch); io.I16(r.orbit); io.F48(r.angles);
//   }
//
// RecordReader's field calls fill references, RecordWriter's take values, so
// the same function lays out a record in both directions (Rec is const for the
// writer). Ranges (std::array, C arrays, pre-sized vectors) are stored element
// after element. Encoding errors are returned as values, never thrown.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kiertola {

// The outcome of an encoding: ok, or a message saying what could not be stored.
struct EncodeStatus {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static EncodeStatus Fail(std::string message) { return {false, std::move(message)}; }
};

// ---- Float48 -----------------------------------------------------------------
// Byte 0: exponent E biased by 129 (0 = the value is zero, whatever the other
// bytes hold); bytes 1..5: 39-bit mantissa, least significant first, without
// its leading 1; bit 7 of byte 5: sign. Value = +-2^(E-129) * (1 + M / 2^39).

inline constexpr std::size_t kFloat48Size = 6;
using Float48Bytes = std::array<uint8_t, kFloat48Size>;

// The smallest and largest magnitudes a Float48 holds: 2^-128 and (2 - 2^-39) * 2^126.
double Float48Min();
double Float48Max();

double DecodeFloat48(std::span<const uint8_t, kFloat48Size> bytes);

struct Float48Encoding {
    bool ok = false;
    Float48Bytes bytes{};  // all zero unless ok
    std::string error;     // empty when ok
    explicit operator bool() const { return ok; }
};

// Rounds to the nearest 39-bit mantissa, ties to even (as the conversion to
// double does), carrying into the exponent when the mantissa overflows.
// Zero (either sign) is six zero bytes. NaN, infinities, magnitudes above
// Float48Max() after rounding and nonzero magnitudes below Float48Min() after
// rounding are refused: a data file must not silently hold a different value,
// so tiny values are not flushed to zero.
Float48Encoding EncodeFloat48(double value);

// ---- CountedString(N) ----------------------------------------------------------
// N + 1 bytes: the length L, then L characters; bytes L+1..N are undefined
// (the support programs leave stale characters there) and are ignored.

// Decodes a field of N + 1 bytes (N = field.size() - 1). A length byte above
// N, which no writer produces, is taken as N: the field cannot hold more.
std::string DecodeCountedString(std::span<const uint8_t> field);

enum class Overflow { Reject, Truncate };

// Writes the length, the characters and zeros in the unused bytes of a field
// of N + 1 bytes (N = field.size() - 1, at most 255). A text longer than N is
// refused unless overflow is Truncate, which keeps its first N characters. On
// failure the field is left untouched.
EncodeStatus EncodeCountedString(std::string_view text, std::span<uint8_t> field,
                                 Overflow overflow = Overflow::Reject);

// ---- the field cursor ------------------------------------------------------------

namespace detail {
template <class T>
concept FieldRange = std::ranges::range<T> && !std::convertible_to<const T&, std::string_view>;
}

// Reads fields in order from a record. Reading past the end does not fail
// hard: it returns zero / an empty string and sets Failed(); every later read
// fails too, so a caller may check once after the whole record.
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t Byte();
    char Char();
    bool Bool();  // any nonzero byte is true, as the DOS programs test it
    int16_t I16();
    uint16_t W16();
    int32_t I32();
    double F48();
    std::string Str(std::size_t capacity);  // CountedString(capacity): capacity + 1 bytes
    void Bytes(std::span<uint8_t> out);     // raw bytes (zeros when past the end)
    void Skip(std::size_t count);

    // Fill-in forms for layouts shared with RecordWriter; a range gets one
    // field per element.
    template <class T>
    void Byte(T& out) {
        Into(out, [this] { return Byte(); });
    }
    template <class T>
    void Char(T& out) {
        Into(out, [this] { return Char(); });
    }
    template <class T>
    void Bool(T& out) {
        Into(out, [this] { return Bool(); });
    }
    template <class T>
    void I16(T& out) {
        Into(out, [this] { return I16(); });
    }
    template <class T>
    void W16(T& out) {
        Into(out, [this] { return W16(); });
    }
    template <class T>
    void I32(T& out) {
        Into(out, [this] { return I32(); });
    }
    template <class T>
    void F48(T& out) {
        Into(out, [this] { return F48(); });
    }
    template <class T>
    void Str(T& out, std::size_t capacity) {
        if constexpr (detail::FieldRange<T>) {
            for (auto& element : out) Str(element, capacity);
        } else {
            out = Str(capacity);
        }
    }

    bool Failed() const { return failed_; }
    bool ok() const { return !failed_; }
    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }

private:
    // The next count bytes, or an empty span (and Failed()) when fewer are left.
    std::span<const uint8_t> Take(std::size_t count);

    template <class T, class Get>
    void Into(T& out, Get get) {
        if constexpr (detail::FieldRange<T>) {
            for (auto& element : out) Into(element, get);
        } else {
            out = static_cast<T>(get());
        }
    }

    std::span<const uint8_t> bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

// Writes fields in order into a fixed-size record: either a buffer of its own
// (zero-filled, so padding and unused bytes are 0) or a caller's span. A value
// that its field cannot hold (an Int16 of 40000, a Float48 of 1e39, a string
// longer than its capacity) or a field that does not fit in the record makes
// the write return false and the writer Failed(); the first error is kept,
// with the byte offset of its field. Such a field is not written, but the
// cursor moves past it, so that later fields keep their places.
class RecordWriter {
public:
    explicit RecordWriter(std::size_t recordSize);  // owns a zero-filled buffer
    explicit RecordWriter(std::span<uint8_t> target);

    bool Byte(long long value);
    bool Char(char value);
    bool Bool(bool value);
    bool I16(long long value);
    bool W16(long long value);
    bool I32(long long value);
    bool F48(double value);
    bool Str(std::string_view text, std::size_t capacity, Overflow overflow = Overflow::Reject);
    bool Bytes(std::span<const uint8_t> bytes);
    bool Skip(std::size_t count);  // leaves the bytes as they are (zero in an own buffer)

    // Forms for layouts shared with RecordReader; a range gets one field per element.
    template <class T>
    bool Byte(const T& v) {
        return Each(v, [this](auto x) { return Byte(Int(x)); });
    }
    template <class T>
    bool Char(const T& v) {
        return Each(v, [this](auto x) { return Char(static_cast<char>(x)); });
    }
    template <class T>
    bool Bool(const T& v) {
        return Each(v, [this](auto x) { return Bool(static_cast<bool>(x)); });
    }
    template <class T>
    bool I16(const T& v) {
        return Each(v, [this](auto x) { return I16(Int(x)); });
    }
    template <class T>
    bool W16(const T& v) {
        return Each(v, [this](auto x) { return W16(Int(x)); });
    }
    template <class T>
    bool I32(const T& v) {
        return Each(v, [this](auto x) { return I32(Int(x)); });
    }
    template <class T>
    bool F48(const T& v) {
        return Each(v, [this](auto x) { return F48(static_cast<double>(x)); });
    }
    template <detail::FieldRange T>
    bool Str(const T& texts, std::size_t capacity, Overflow overflow = Overflow::Reject) {
        bool all = true;
        for (const auto& text : texts) all = Str(std::string_view(text), capacity, overflow) && all;
        return all;
    }

    bool Failed() const { return failed_; }
    bool ok() const { return !failed_; }
    const std::string& Error() const { return error_; }  // the first error, empty if none
    std::size_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ == target_.size(); }

    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;
    RecordWriter(RecordWriter&&) = default;  // a moved vector keeps its buffer

    std::span<const uint8_t> Data() const { return target_; }
    std::vector<uint8_t> ToVector() const { return {target_.begin(), target_.end()}; }

private:
    // Room for the next count bytes, or an empty span (and Failed()) when the record is full.
    std::span<uint8_t> Next(std::size_t count, const char* what);
    bool Fail(std::size_t offset, const std::string& message);
    bool Integer(long long value, long long low, long long high, std::size_t size, const char* what);

    // Values beyond long long (a huge unsigned) are clamped so that the range check refuses them.
    template <class T>
    static long long Int(T x) {
        static_assert(!std::is_floating_point_v<T>, "an integer field takes an integer value");
        if constexpr (std::is_integral_v<T>) {
            if (!std::in_range<long long>(x))
                return x < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        }
        return static_cast<long long>(x);
    }
    template <class T, class Put>
    bool Each(const T& v, Put put) {
        if constexpr (detail::FieldRange<T>) {
            bool all = true;
            for (const auto& element : v) all = Each(element, put) && all;
            return all;
        } else {
            return put(v);
        }
    }

    std::vector<uint8_t> own_;
    std::span<uint8_t> target_;
    std::size_t offset_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace kiertola
