/*
 * Converts between 0xRRGGBB pixels in memory and RGB PNG files through libpng. WritePng feeds
 * libpng one row at a time and gets errors by a jump back to setjmp, while ReadPng uses the
 * simplified interface, whose calls return a status. When ReadPng fails, the caller's width,
 * height and pixels stay as they were.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace kiertola {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
    // A longer vector is accepted and its extra pixels ignored; 640 by 350 needs at least 224000.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The row buffer is built before setjmp, because a jump back on an error would skip the
    // destructor of an object constructed after it.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // A libpng error in the calls below returns here with a nonzero value; the file is closed by
    // its unique_ptr.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts keep the low eight bits, so 0xFF8040 is stored as FF, 80, 40.
            const uint32_t p = rgb[static_cast<std::size_t>(y) * width + x];
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Output is buffered, so a failed write, as on a full disk, may not show until this flush.
    return std::fflush(file.get()) == 0;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: three
    // bytes a pixel. The row stride of 0 below means rows without gaps.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = (uint32_t{buffer[i * 3]} << 16) | (uint32_t{buffer[i * 3 + 1]} << 8) | buffer[i * 3 + 2];
    return true;
}

}  // namespace kiertola
