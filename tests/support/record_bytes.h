// Bytes of an encoded record, and a slice of them, for the layout tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiertola::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes At(const Bytes& record, std::size_t offset, std::size_t size) {
    return {record.begin() + static_cast<std::ptrdiff_t>(offset),
            record.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

}  // namespace kiertola::testing
