// tools/bmpWriter.cpp - writes uncompressed 24-bit BMP files for the
// build-time artwork tool.
#include "tools/bmpWriter.h"

#include <cstddef>
#include <fstream>

namespace {

constexpr int fileHeaderBytes = 14;
constexpr int infoHeaderBytes = 40;
constexpr int pixelDataOffset = fileHeaderBytes + infoHeaderBytes;
constexpr int bytesPerPixel = 3;
constexpr int rowAlignmentBytes = 4;
constexpr std::uint16_t colourPlanes = 1;
constexpr std::uint16_t bitsPerPixel = 24;
constexpr std::uint32_t noCompression = 0;
constexpr std::int32_t pixelsPerMetre = 2835;  // 72 dots per inch

void putUint16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

void putInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    putUint32(bytes, static_cast<std::uint32_t>(value));
}

}  // namespace

std::vector<std::uint8_t> encodeBmp24(int width, int height,
                                      const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * bytesPerPixel + rowAlignmentBytes - 1) /
        rowAlignmentBytes * rowAlignmentBytes;
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);
    const std::size_t fileBytes = pixelDataOffset + imageBytes;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(fileBytes);

    // File header.
    bytes.push_back('B');
    bytes.push_back('M');
    putUint32(bytes, static_cast<std::uint32_t>(fileBytes));
    putUint16(bytes, 0);  // reserved
    putUint16(bytes, 0);  // reserved
    putUint32(bytes, pixelDataOffset);

    // Information header.
    putUint32(bytes, infoHeaderBytes);
    putInt32(bytes, width);
    putInt32(bytes, height);  // positive: rows are stored bottom-up
    putUint16(bytes, colourPlanes);
    putUint16(bytes, bitsPerPixel);
    putUint32(bytes, noCompression);
    putUint32(bytes, static_cast<std::uint32_t>(imageBytes));
    putInt32(bytes, pixelsPerMetre);
    putInt32(bytes, pixelsPerMetre);
    putUint32(bytes, 0);  // colours in the palette: none
    putUint32(bytes, 0);  // important colours: all

    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[rowStart + static_cast<std::size_t>(x)];
            bytes.push_back(static_cast<std::uint8_t>(pixel & 0xFF));          // blue
            bytes.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));   // green
            bytes.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));  // red
        }
        for (std::size_t pad = static_cast<std::size_t>(width) * bytesPerPixel; pad < rowBytes; ++pad) {
            bytes.push_back(0);
        }
    }
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}
