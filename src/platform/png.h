// PNG files of what the screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kiertola {

// Writes 0xRRGGBB pixels, row after row, as an 8-bit RGB PNG. False on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);

// Reads an 8-bit RGB or RGBA PNG back as 0xRRGGBB pixels (tests compare screenshots).
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb);

}  // namespace kiertola
