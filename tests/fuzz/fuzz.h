// What every fuzz harness shares. A harness is one LLVMFuzzerTestOneInput
// over the bytes of one kind of outside input; it feeds them to the decoder
// and checks what must hold of any input (the decoder returns, what it read
// encodes again, a round trip gives the same bytes). A property that does not
// hold stops the process, as a crash does, so libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kiertola::fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what.c_str());
    std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Splits an input into a selector byte (which of several layouts or kinds)
// and the bytes after it.
struct Selected {
    std::size_t which = 0;
    std::span<const uint8_t> rest;
};
inline Selected Select(const uint8_t* data, size_t size, std::size_t choices) {
    if (size == 0) return {0, {}};
    return {data[0] % choices, {data + 1, size - 1}};
}

// A folder of this process's own under the system's temporary folder, made
// once and emptied by each call, for harnesses whose decoder reads files.
std::filesystem::path ScratchDirectory();

}  // namespace kiertola::fuzz

#define FUZZ_EXPECT(condition, what)                                          \
    do {                                                                      \
        if (!(condition)) ::kiertola::fuzz::Fail(__FILE__, __LINE__, (what)); \
    } while (0)
