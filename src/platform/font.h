// CP437 fonts generated at build time from Debian's console fonts.
#pragma once
#include <cstdint>

namespace kiertola {
extern const uint8_t kFont8x16[256][16];  // text cells; bit 7 is the leftmost pixel
extern const uint8_t kFont8x8[256][8];    // graphics text
}  // namespace kiertola
