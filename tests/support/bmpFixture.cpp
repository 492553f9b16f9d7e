// tests/support/bmpFixture.cpp - pictures to BMP files of every bit depth,
// and files in and out.

#include "tests/support/bmpFixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Turns pictures of 0xAARRGGBB pixels into BMP files and moves bytes to and from disk. Up to 8
// bits a pixel becomes an index into a colour table generated here, so tableIndex and tableColour
// must agree on what each bit of an index means. Deeper pixels go to the row encoder unchanged.
std::uint32_t red(std::uint32_t pixel) { return pixel >> 16 & 0xFF; }
std::uint32_t green(std::uint32_t pixel) { return pixel >> 8 & 0xFF; }
std::uint32_t blue(std::uint32_t pixel) { return pixel & 0xFF; }

// The colour table entry (0x00RRGGBB) of each index.
std::uint32_t tableColour(int bitsPerPixel, std::uint32_t index) {
    switch (bitsPerPixel) {
    case 1: return index == 0 ? 0x000000 : 0xFFFFFF;
    case 4: {
        // Bit 3 is the strength, bits 2 to 0 switch red, green and blue: index 4 is 0x800000 and
        // index 12 is 0xFF0000.
        const std::uint32_t level = index & 8 ? 0xFF : 0x80;
        return (index & 4 ? level << 16 : 0) | (index & 2 ? level << 8 : 0) | (index & 1 ? level : 0);
    }
    default:  // 3 bits red, 3 bits green, 2 bits blue
        // Scaling by 255 / 7 and 255 / 3 makes the highest step full strength; a red step of 3
        // gives 3 * 255 / 7 = 109.
        return (index >> 5) * 255 / 7 << 16 | (index >> 2 & 7) * 255 / 7 << 8 | (index & 3) * 255 / 3;
    }
}

std::uint32_t tableIndex(int bitsPerPixel, std::uint32_t pixel) {
    switch (bitsPerPixel) {
    case 1: return red(pixel) + green(pixel) + blue(pixel) >= 3 * 128 ? 1 : 0;
    case 4:
        // Sums are compared, which saves dividing: 3 * 160 is 480. Pure red adds up to only 255,
        // so it becomes index 4, the half-strength red; white with 765 becomes 15.
        return (red(pixel) + green(pixel) + blue(pixel) >= 3 * 160 ? 8 : 0) | (red(pixel) >= 64 ? 4 : 0) |
               (green(pixel) >= 64 ? 2 : 0) | (blue(pixel) >= 64 ? 1 : 0);
    // 0xD02020 has red 6, green 1 and blue 0, so its index is 6 * 32 + 1 * 4 + 0 = 196.
    default: return (red(pixel) >> 5) << 5 | (green(pixel) >> 5) << 2 | blue(pixel) >> 6;
    }
}

}  // namespace

std::vector<std::uint8_t> encodeBmpPicture(int width, int height, const std::vector<std::uint32_t>& pixels,
                                           int bitsPerPixel) {
    BmpContents contents;
    contents.width = width;
    contents.height = height;
    contents.bitsPerPixel = static_cast<std::uint16_t>(bitsPerPixel);
    const bool indexed = bitsPerPixel <= 8;
    if (indexed) {
        for (std::uint32_t index = 0; index < 1U << bitsPerPixel; ++index) {
            contents.colourTable.push_back(tableColour(bitsPerPixel, index));
        }
    }
    // The picture has its top row first and the file its bottom row first, so the rows are taken
    // from the end. `pixels` must hold width * height values.
    for (int y = height - 1; y >= 0; --y) {
        const auto rowStart = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::vector<std::uint32_t> values(rowStart, rowStart + width);
        if (indexed) {
            for (std::uint32_t& value : values) value = tableIndex(bitsPerPixel, value);
        }
        contents.fileRows.push_back(encodeBmpRow(values, bitsPerPixel));
    }
    return encodeBmp(contents);
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (!writeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
