// presentation/bmpReader.cpp - decoding the pixel rows of a BMP file.

#include "presentation/bmpReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "presentation/bmpFormat.h"

namespace {

constexpr std::uint32_t opaqueAlpha = 0xFF000000;
constexpr int colourEntryBytes = 4;  // blue, green, red, reserved
constexpr int maxPlanes = 1;
constexpr int rowAlignmentBits = 32;
constexpr int maxIndexedBits = 8;

using ColourTable = std::array<std::uint32_t, 1 << maxIndexedBits>;

struct BmpLayout {
    std::int64_t fileBytes;
    std::int64_t pixelOffset;
    std::int64_t colourTableOffset;
    std::int64_t width;
    std::int64_t height;  // negative: the top row comes first
    int bitsPerPixel;
};

bool isSupportedBitsPerPixel(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool readLayout(FileHandle file, BmpLayout& layout) {
    layout.fileBytes = fileLength(file);
    if (readByteAt(file, bmpSignatureOffset) != bmpSignature[0] ||
        readByteAt(file, bmpSignatureOffset + 1) != bmpSignature[1]) {
        return false;
    }
    const std::int64_t infoHeaderBytes = readUint32At(file, bmpInfoHeaderSizeField);
    if (layout.fileBytes < bmpFileHeaderBytes + std::max(infoHeaderBytes, bmpBasicInfoHeaderBytes)) return false;
    layout.pixelOffset = readUint32At(file, bmpPixelOffsetField);
    layout.colourTableOffset = bmpFileHeaderBytes + infoHeaderBytes;
    layout.width = readInt32At(file, bmpWidthField);
    layout.height = readInt32At(file, bmpHeightField);
    layout.bitsPerPixel = readUint16At(file, bmpBitsPerPixelField);
    return readUint16At(file, bmpPlanesField) <= maxPlanes && layout.width > 0 && layout.height != 0 &&
           isSupportedBitsPerPixel(layout.bitsPerPixel);
}

std::uint32_t opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return opaqueAlpha | red << 16 | green << 8 | blue;
}

ColourTable readColourTable(FileHandle file, const BmpLayout& layout) {
    ColourTable table{};
    const int entries = 1 << layout.bitsPerPixel;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entries) * colourEntryBytes);
    readAt(file, layout.colourTableOffset, bytes.data(), bytes.size());
    for (int entry = 0; entry < entries; ++entry) {
        const std::uint8_t* colour = &bytes[static_cast<std::size_t>(entry) * colourEntryBytes];
        table[entry] = opaque(colour[2], colour[1], colour[0]);
    }
    return table;
}

// A 5-bit channel widened to 8 bits.
std::uint32_t widenFiveBits(std::uint32_t value) { return value * 8 + value / 4; }

void decodeRow(const std::uint8_t* bytes, int pixels, int bitsPerPixel,
               const ColourTable& colourTable, std::uint32_t* target) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
        const int mask = (1 << bitsPerPixel) - 1;
        for (int x = 0; x < pixels; ++x) {
            const std::int64_t bit = static_cast<std::int64_t>(x) * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
            target[x] = colourTable[(bytes[bit / 8] >> shift) & mask];
        }
        break;
    }
    case 16:
        for (int x = 0; x < pixels; ++x) {
            const std::uint8_t* pixel = bytes + 2 * static_cast<std::size_t>(x);
            const std::uint32_t value = pixel[0] | pixel[1] << 8;
            target[x] = opaque(widenFiveBits(value >> 10 & 0x1F), widenFiveBits(value >> 5 & 0x1F),
                               widenFiveBits(value & 0x1F));
        }
        break;
    case 24:
        for (int x = 0; x < pixels; ++x) {
            const std::uint8_t* pixel = bytes + 3 * static_cast<std::size_t>(x);
            target[x] = opaque(pixel[2], pixel[1], pixel[0]);
        }
        break;
    case 32:
        for (int x = 0; x < pixels; ++x) {
            const std::uint8_t* pixel = bytes + 4 * static_cast<std::size_t>(x);
            // The fourth byte is the pixel's own alpha.
            target[x] = static_cast<std::uint32_t>(pixel[3]) << 24 | static_cast<std::uint32_t>(pixel[2]) << 16 |
                        static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[0];
        }
        break;
    default:
        break;
    }
}

void decodePixels(FileHandle file, const BmpLayout& layout, Image image) {
    const ColourTable colourTable = layout.bitsPerPixel <= maxIndexedBits ? readColourTable(file, layout) : ColourTable{};
    const std::int64_t fileRows = layout.height > 0 ? layout.height : -layout.height;
    const std::int64_t rows = std::min<std::int64_t>(imageHeight(image), fileRows);
    const int pixels = static_cast<int>(std::min<std::int64_t>(imageWidth(image), layout.width));
    // Every value below stays far from overflow: width < 2^31, bits <= 32.
    const std::int64_t strideBytes =
        (layout.width * layout.bitsPerPixel + rowAlignmentBits - 1) / rowAlignmentBits * (rowAlignmentBits / 8);
    const std::int64_t fileRowBytes = (layout.width * layout.bitsPerPixel + 7) / 8;
    const std::int64_t usedRowBytes = (static_cast<std::int64_t>(pixels) * layout.bitsPerPixel + 7) / 8;
    std::vector<std::uint8_t> rowBytes;

    // Rows are visited in file order, so the first row the file no longer
    // holds ends the work: all later rows lie further out.
    for (std::int64_t fileRow = std::max<std::int64_t>(0, layout.height > 0 ? fileRows - rows : 0);
         fileRow < (layout.height > 0 ? fileRows : rows); ++fileRow) {
        // The first test keeps fileRow * strideBytes within the file's size.
        if (fileRow > (layout.fileBytes - layout.pixelOffset) / strideBytes) break;
        const std::int64_t rowOffset = layout.pixelOffset + fileRow * strideBytes;
        if (rowOffset > layout.fileBytes - fileRowBytes) break;
        rowBytes.resize(static_cast<std::size_t>(usedRowBytes));
        readAt(file, rowOffset, rowBytes.data(), rowBytes.size());
        const std::int64_t y = layout.height > 0 ? fileRows - 1 - fileRow : fileRow;
        decodeRow(rowBytes.data(), pixels, layout.bitsPerPixel, colourTable, imageRow(image, static_cast<int>(y)));
    }
}

}  // namespace

bool loadBmpIntoImage(const char* fileName, Image image) {
    FileHandle file = openForReading(fileName);
    BmpLayout layout{};
    const bool readable = isFileOpen(file) && readLayout(file, layout) && image != nullptr;
    if (readable) decodePixels(file, layout, image);
    closeFile(file);
    return readable;
}
