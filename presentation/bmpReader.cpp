// presentation/bmpReader.cpp - decoding the pixel rows of a BMP file.

#include "presentation/bmpReader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>

#include "platform/files.h"
#include "presentation/bmpFormat.h"

namespace {

constexpr std::uint32_t opaqueAlpha = 0xFF000000;
constexpr int colourEntryBytes = 4;  // blue, green, red, reserved
constexpr int maxPlanes = 1;
constexpr int rowAlignmentBits = 32;
constexpr int maxIndexedBits = 8;

using ColourTable = std::array<std::uint32_t, 1 << maxIndexedBits>;

// What the headers say, read once. Every value stays far from overflow in
// 64 bits: width < 2^31, bits <= 32, offsets < 2^33.
struct BmpLayout {
    std::int64_t fileBytes;
    std::int64_t pixelOffset;
    std::int64_t colourTableOffset;
    std::int64_t width;
    std::int64_t height;  // negative: the top row comes first
    int bitsPerPixel;
    std::int64_t strideBytes;   // from one row to the next, padding included
    std::int64_t fileRowBytes;  // the pixels of one row
};

bool isSupportedBitsPerPixel(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool isIndexed(const BmpLayout& layout) { return layout.bitsPerPixel <= maxIndexedBits; }

// The headers of a file of `fileBytes` bytes whose first bytes are `head`;
// nothing when the load refuses the file.
std::optional<BmpLayout> readLayout(std::span<const std::uint8_t> head, std::int64_t fileBytes) {
    if (!hasBmpSignature(head)) return std::nullopt;
    const std::int64_t infoHeaderBytes = littleEndianAt(head, bmpInfoHeaderSizeField, 4);
    if (fileBytes < bmpFileHeaderBytes + std::max(infoHeaderBytes, bmpBasicInfoHeaderBytes)) return std::nullopt;
    BmpLayout layout{};
    layout.fileBytes = fileBytes;
    layout.pixelOffset = littleEndianAt(head, bmpPixelOffsetField, 4);
    layout.colourTableOffset = bmpFileHeaderBytes + infoHeaderBytes;
    layout.width = signedAt(head, bmpWidthField);
    layout.height = signedAt(head, bmpHeightField);
    layout.bitsPerPixel = static_cast<int>(littleEndianAt(head, bmpBitsPerPixelField, 2));
    if (littleEndianAt(head, bmpPlanesField, 2) > maxPlanes || layout.width <= 0 || layout.height == 0 ||
        !isSupportedBitsPerPixel(layout.bitsPerPixel)) {
        return std::nullopt;
    }
    const std::int64_t rowBits = layout.width * layout.bitsPerPixel;
    layout.strideBytes = (rowBits + rowAlignmentBits - 1) / rowAlignmentBits * (rowAlignmentBits / 8);
    layout.fileRowBytes = (rowBits + 7) / 8;
    return layout;
}

// The rows of the file, in file order [first, end), that hold rows of the
// image; the decoding stops early at the first one the file does not hold.
struct FileRows {
    std::int64_t first;
    std::int64_t end;
};

FileRows fileRowsFor(const BmpLayout& layout, Image image) {
    const std::int64_t fileRows = layout.height > 0 ? layout.height : -layout.height;
    const std::int64_t rows = std::min<std::int64_t>(imageHeight(image), fileRows);
    // Bottom-up, the image's top rows are the file's last ones.
    return layout.height > 0 ? FileRows{fileRows - rows, fileRows} : FileRows{0, rows};
}

// True when the file holds the whole of file row `fileRow`.
bool holdsRow(const BmpLayout& layout, std::int64_t fileRow) {
    // The first test keeps fileRow * strideBytes within the file's size.
    if (fileRow > (layout.fileBytes - layout.pixelOffset) / layout.strideBytes) return false;
    return layout.pixelOffset + fileRow * layout.strideBytes <= layout.fileBytes - layout.fileRowBytes;
}

// How many bytes from the start of the file the decoding into `image` reads:
// up to the end of the colour table or of the last row it decodes.
std::int64_t bytesUsed(const BmpLayout& layout, Image image) {
    std::int64_t end = isIndexed(layout) ? layout.colourTableOffset + (colourEntryBytes << layout.bitsPerPixel) : 0;
    const FileRows rows = fileRowsFor(layout, image);
    if (rows.first < rows.end && holdsRow(layout, rows.first)) {
        // Rows follow each other evenly, so the last one the file holds is
        // the last whose end lies within the file.
        const std::int64_t lastHeld =
            std::min(rows.end - 1, (layout.fileBytes - layout.fileRowBytes - layout.pixelOffset) / layout.strideBytes);
        end = std::max(end, layout.pixelOffset + lastHeld * layout.strideBytes + layout.fileRowBytes);
    }
    return std::min(end, layout.fileBytes);
}

std::uint32_t opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return opaqueAlpha | red << 16 | green << 8 | blue;
}

ColourTable readColourTable(std::span<const std::uint8_t> file, const BmpLayout& layout) {
    ColourTable table{};
    for (int entry = 0; entry < 1 << layout.bitsPerPixel; ++entry) {
        const std::int64_t at = layout.colourTableOffset + static_cast<std::int64_t>(entry) * colourEntryBytes;
        table[entry] = opaqueAlpha | littleEndianAt(file, at, 3);  // blue, green, red: 0xRRGGBB
    }
    return table;
}

// A 5-bit channel widened to 8 bits.
std::uint32_t widenFiveBits(std::uint32_t value) { return value * 8 + value / 4; }

void decodeRow(const std::uint8_t* bytes, int pixels, int bitsPerPixel, const ColourTable& colourTable,
               std::uint32_t* target) {
    switch (bitsPerPixel) {
    case 1:
    case 4: {
        const int mask = (1 << bitsPerPixel) - 1;
        for (int x = 0; x < pixels; ++x) {
            const std::int64_t bit = static_cast<std::int64_t>(x) * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
            target[x] = colourTable[(bytes[bit / 8] >> shift) & mask];
        }
        break;
    }
    case 8:
        for (int x = 0; x < pixels; ++x) target[x] = colourTable[bytes[x]];
        break;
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

// Decodes from `file`, the file's first bytesUsed (layout, image) bytes or more.
void decodePixels(const BmpLayout& layout, std::span<const std::uint8_t> file, Image image) {
    const ColourTable colourTable = isIndexed(layout) ? readColourTable(file, layout) : ColourTable{};
    const std::int64_t fileRows = layout.height > 0 ? layout.height : -layout.height;
    const int pixels = static_cast<int>(std::min<std::int64_t>(imageWidth(image), layout.width));
    const FileRows rows = fileRowsFor(layout, image);
    // Rows are visited in file order, so the first row the file no longer
    // holds ends the work: all later rows lie further out.
    for (std::int64_t fileRow = rows.first; fileRow < rows.end && holdsRow(layout, fileRow); ++fileRow) {
        const std::int64_t rowOffset = layout.pixelOffset + fileRow * layout.strideBytes;
        if (rowOffset + layout.fileRowBytes > static_cast<std::int64_t>(file.size())) break;
        const std::int64_t y = layout.height > 0 ? fileRows - 1 - fileRow : fileRow;
        decodeRow(file.data() + rowOffset, pixels, layout.bitsPerPixel, colourTable,
                  imageRow(image, static_cast<int>(y)));
    }
}

}  // namespace

bool decodeBmp(std::span<const std::uint8_t> file, Image image) {
    const std::optional<BmpLayout> layout = readLayout(file, static_cast<std::int64_t>(file.size()));
    if (!layout || image == nullptr) return false;
    decodePixels(*layout, file.first(static_cast<std::size_t>(bytesUsed(*layout, image))), image);
    return true;
}

bool loadBmpIntoImage(const char* fileName, Image image) {
    FileHandle file = openForReading(fileName);
    BmpHead head;
    readAt(file, 0, head.data(), head.size());
    const std::optional<BmpLayout> layout = readLayout(head, fileLength(file));
    bool loaded = layout && image != nullptr;
    if (loaded) {
        const auto used = static_cast<std::size_t>(bytesUsed(*layout, image));
        const std::unique_ptr<std::uint8_t[]> bytes{new (std::nothrow) std::uint8_t[used]};
        loaded = bytes != nullptr;
        if (loaded) {
            const std::size_t fromHead = std::min(used, head.size());
            std::copy_n(head.begin(), fromHead, bytes.get());
            readAt(file, static_cast<std::int64_t>(fromHead), bytes.get() + fromHead, used - fromHead);
            decodePixels(*layout, {bytes.get(), used}, image);
        }
    }
    closeFile(file);
    return loaded;
}
