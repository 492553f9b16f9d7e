// presentation/bmpReader.cpp - from a BMP head to what must be read, and the
// decoding of the pixel rows from the bytes read.

#include "presentation/bmpReader.h"

#include <algorithm>
#include <array>

#include "presentation/bmpFormat.h"

namespace {

// Works in two steps, with the file reading left to the caller between them. planBmpDecoding
// judges the head and file length, then fixes the row stride, the range of file rows and the
// number of bytes to read. decodeBmp uses those numbers without checking them again, so it must
// get the bytes read for that same plan. It builds the colour table where the format has one, then
// decodes row by row straight into the image.
constexpr std::uint32_t opaqueAlpha = 0xFF000000;
constexpr int colourEntryBytes = 4;  // blue, green, red, reserved
constexpr int maxPlanes = 1;
constexpr int rowAlignmentBits = 32;
constexpr int maxIndexedBits = 8;

using ColourTable = std::array<std::uint32_t, 1 << maxIndexedBits>;

bool isSupportedBitsPerPixel(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool isIndexed(int bitsPerPixel) { return bitsPerPixel <= maxIndexedBits; }

std::uint32_t opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return opaqueAlpha | red << 16 | green << 8 | blue;
}

ColourTable readColourTable(std::span<const std::uint8_t> bytes, const BmpDecoding& decoding) {
    // Has room for 256 entries at every depth; those beyond the depth's own count stay 0 and are
    // never indexed.
    ColourTable table{};
    for (int entry = 0; entry < 1 << decoding.bitsPerPixel; ++entry) {
        const std::int64_t at = decoding.colourTableOffset + static_cast<std::int64_t>(entry) * colourEntryBytes;
        // The reserved byte is left out and alpha forced to opaque. An entry past the end of the
        // bytes becomes opaque black.
        table[entry] = opaqueAlpha | littleEndianAt(bytes, at, 3);  // blue, green, red: 0xRRGGBB
    }
    return table;
}

// A 5-bit channel widened to 8 bits.
std::uint32_t widenFiveBits(std::uint32_t value) { return value * 8 + value / 4; }

// `pixels` pixels (bitsPerPixel one of the six supported) from `bytes` to `target`.
void decodeRow(const std::uint8_t* bytes, int pixels, int bitsPerPixel, const ColourTable& colourTable,
               std::uint32_t* target) {
    switch (bitsPerPixel) {
    case 1:
    case 4: {
        const int mask = (1 << bitsPerPixel) - 1;
        for (int x = 0; x < pixels; ++x) {
            const std::int64_t bit = static_cast<std::int64_t>(x) * bitsPerPixel;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 10 is in byte 1, shifted by 5.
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
            // Bit 15 is masked away. 0x7C00 has red 31, which widens to 31 * 8 + 31 / 4 = 255,
            // giving 0xFFFF0000.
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
    }
}

}  // namespace

std::optional<BmpDecoding> planBmpDecoding(std::span<const std::uint8_t> head, std::int64_t fileBytes, Image image) {
    if (image == nullptr || !hasBmpSignature(head)) return std::nullopt;
    const std::int64_t infoHeaderBytes = littleEndianAt(head, bmpInfoHeaderSizeField, 4);
    // A header that claims fewer than 40 bytes still needs 14 + 40 = 54 in the file, as the fields
    // read below lie in that range.
    if (fileBytes < bmpFileHeaderBytes + std::max(infoHeaderBytes, bmpBasicInfoHeaderBytes)) return std::nullopt;
    const std::int64_t width = signedAt(head, bmpWidthField);
    const std::int64_t height = signedAt(head, bmpHeightField);
    const int bitsPerPixel = static_cast<int>(littleEndianAt(head, bmpBitsPerPixelField, 2));
    // A plane count of 0 is accepted. Width must be positive, while a negative height is valid and
    // means top row first.
    if (littleEndianAt(head, bmpPlanesField, 2) > maxPlanes || width <= 0 || height == 0 ||
        !isSupportedBitsPerPixel(bitsPerPixel)) {
        return std::nullopt;
    }
    BmpDecoding decoding{};
    decoding.image = image;
    decoding.bitsPerPixel = bitsPerPixel;
    decoding.colourTableOffset = bmpFileHeaderBytes + infoHeaderBytes;
    decoding.pixelOffset = littleEndianAt(head, bmpPixelOffsetField, 4);
    const std::int64_t rowBits = width * bitsPerPixel;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so 15 bytes of data
    // and a stride of 16.
    decoding.strideBytes = (rowBits + rowAlignmentBits - 1) / rowAlignmentBits * (rowAlignmentBits / 8);
    const std::int64_t fileRowBytes = (rowBits + 7) / 8;
    decoding.fileRows = height > 0 ? height : -height;
    decoding.bottomUp = height > 0;
    decoding.rowPixels = static_cast<int>(std::min<std::int64_t>(imageWidth(image), width));

    // Bottom-up, the image's top rows are the file's last ones.
    const std::int64_t takenRows = std::min<std::int64_t>(imageHeight(image), decoding.fileRows);
    // With 10 file rows and an image 4 high, decoding starts at file row 6, which lands on image
    // row 3; file row 9 lands on row 0.
    decoding.firstFileRow = decoding.bottomUp ? decoding.fileRows - takenRows : 0;
    // File row r is held whole when it ends within the file, that is when
    // pixelOffset + r * strideBytes + fileRowBytes <= fileBytes: rows 0 to
    // heldRows - 1.
    const std::int64_t roomAfterFirstRow = fileBytes - decoding.pixelOffset - fileRowBytes;
    // The last row may lack its padding. With pixels at 54, stride 16 and 15 data bytes, a file of
    // 85 bytes leaves room 16, so 16 / 16 + 1 = 2 rows. The negative case is separate because
    // division rounds towards zero and would count a row.
    const std::int64_t heldRows = roomAfterFirstRow < 0 ? 0 : roomAfterFirstRow / decoding.strideBytes + 1;
    // The outer max keeps the range empty, not reversed, when the file ends before the first row
    // wanted.
    decoding.endFileRow = std::max(decoding.firstFileRow, std::min(decoding.firstFileRow + takenRows, heldRows));

    // The table takes 4 bytes per colour, 1024 at 8 bits. It counts even when no row can be
    // decoded.
    std::int64_t end = isIndexed(bitsPerPixel) ? decoding.colourTableOffset + (colourEntryBytes << bitsPerPixel) : 0;
    if (decoding.firstFileRow < decoding.endFileRow) {
        end = std::max(end, decoding.pixelOffset + (decoding.endFileRow - 1) * decoding.strideBytes + fileRowBytes);
    }
    // Only the colour table can reach past the file here, since the rows counted are held whole.
    decoding.bytesToRead = std::min(end, fileBytes);
    return decoding;
}

void decodeBmp(const BmpDecoding& decoding, std::span<const std::uint8_t> bytes) {
    const ColourTable colourTable = isIndexed(decoding.bitsPerPixel) ? readColourTable(bytes, decoding) : ColourTable{};
    for (std::int64_t fileRow = decoding.firstFileRow; fileRow < decoding.endFileRow; ++fileRow) {
        const std::int64_t y = decoding.bottomUp ? decoding.fileRows - 1 - fileRow : fileRow;
        decodeRow(bytes.data() + decoding.pixelOffset + fileRow * decoding.strideBytes, decoding.rowPixels,
                  decoding.bitsPerPixel, colourTable, imageRow(decoding.image, static_cast<int>(y)));
    }
}
