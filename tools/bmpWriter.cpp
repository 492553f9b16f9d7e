// tools/bmpWriter.cpp - encoding uncompressed BMP files, and writing them.
#include "tools/bmpWriter.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

namespace {

constexpr std::size_t fileHeaderBytes = 14;
constexpr std::size_t basicInfoHeaderBytes = 40;
constexpr std::size_t colourEntryBytes = 4;
constexpr std::size_t rowAlignmentBytes = 4;
constexpr std::int32_t pixelsPerMetre = 2835;  // 72 dots per inch

// Offsets count from the start of the file, so each field of the information header sits 14 bytes
// further on than within that header.
constexpr std::size_t fileSizeField = 2;
constexpr std::size_t pixelOffsetField = 10;
constexpr std::size_t infoHeaderSizeField = 14;
constexpr std::size_t widthField = 18;
constexpr std::size_t heightField = 22;
constexpr std::size_t planesField = 26;
constexpr std::size_t bitsPerPixelField = 28;
constexpr std::size_t compressionField = 30;
constexpr std::size_t pixelBytesField = 34;
constexpr std::size_t pixelsPerMetreAcrossField = 38;
constexpr std::size_t pixelsPerMetreDownField = 42;
constexpr std::size_t colourEntriesField = 46;

// Stores the low byte first and drops the bits above 16. The bytes must already exist: neither
// helper grows the vector or checks `at`.
void putUint16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putUint32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Rounds up to the next multiple of 4: 9 gives (9 + 3) / 4 * 4 = 12, while 0 and 8 stay as they
// are.
std::size_t paddedBytes(std::size_t rowBytes) {
    return (rowBytes + rowAlignmentBytes - 1) / rowAlignmentBytes * rowAlignmentBytes;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const BmpContents& contents) {
    const std::size_t tableOffset = fileHeaderBytes + contents.infoHeaderBytes;
    const std::size_t tableEnd = tableOffset + colourEntryBytes * contents.colourTable.size();
    const std::size_t pixelOffset =
        contents.pixelOffset >= 0 ? static_cast<std::size_t>(contents.pixelOffset) : tableEnd;
    std::size_t pixelBytes = 0;
    for (const auto& row : contents.fileRows) pixelBytes += paddedBytes(row.size());

    // Sized for the longest of the three, so the fixed field writes below stay in range even when
    // `infoHeaderBytes` or `pixelOffset` is smaller than the real headers.
    std::vector<std::uint8_t> bytes(std::max({tableEnd, pixelOffset, fileHeaderBytes + basicInfoHeaderBytes}), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putUint32(bytes, pixelOffsetField, static_cast<std::uint32_t>(pixelOffset));
    putUint32(bytes, infoHeaderSizeField, contents.infoHeaderBytes);
    putUint32(bytes, widthField, static_cast<std::uint32_t>(contents.width));
    putUint32(bytes, heightField, static_cast<std::uint32_t>(contents.height));
    putUint16(bytes, planesField, contents.planes);
    putUint16(bytes, bitsPerPixelField, contents.bitsPerPixel);
    putUint32(bytes, compressionField, contents.compression);
    putUint32(bytes, pixelBytesField, static_cast<std::uint32_t>(pixelBytes));
    putUint32(bytes, pixelsPerMetreAcrossField, pixelsPerMetre);
    putUint32(bytes, pixelsPerMetreDownField, pixelsPerMetre);
    putUint32(bytes, colourEntriesField, static_cast<std::uint32_t>(contents.colourTable.size()));
    // Runs after the header fields because a short claimed header makes the table overlap them:
    // with `infoHeaderBytes` 12 the table starts at offset 26, and its entries replace the planes
    // field onward.
    for (std::size_t i = 0; i < contents.colourTable.size(); ++i) {
        putUint32(bytes, tableOffset + colourEntryBytes * i, contents.colourTable[i] & 0x00FFFFFF);
    }
    // Can only shorten the buffer, which was made at least this long; the first row then starts
    // exactly at the stated offset.
    bytes.resize(pixelOffset);
    for (const auto& row : contents.fileRows) {
        bytes.insert(bytes.end(), row.begin(), row.end());
        // The size here already includes the row, so only the padding is added: 3 zeros after a
        // 9-byte row.
        bytes.resize(bytes.size() + paddedBytes(row.size()) - row.size(), 0);
    }
    // Comes last because the total is known only once the rows are in. A result under 6 bytes has
    // no room for the field.
    if (bytes.size() >= fileSizeField + 4) putUint32(bytes, fileSizeField, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> encodeBmpRow(const std::vector<std::uint32_t>& values, int bitsPerPixel) {
    std::vector<std::uint8_t> row;
    if (bitsPerPixel <= 8) {
        const std::size_t perByte = static_cast<std::size_t>(8 / bitsPerPixel);
        for (std::size_t x = 0; x < values.size(); x += perByte) {
            std::uint32_t packed = 0;
            for (std::size_t i = 0; i < perByte && x + i < values.size(); ++i) {
                // At 4 bits the shifts are 4, then 0, so indices 1 and 2 pack to 0x12. An index
                // must fit in `bitsPerPixel` bits or it spills into its neighbour; a partly filled
                // last byte keeps zeros in its low bits.
                packed |= values[x + i] << (8 - bitsPerPixel * static_cast<int>(i + 1));
            }
            row.push_back(static_cast<std::uint8_t>(packed));
        }
        return row;
    }
    for (const std::uint32_t pixel : values) {
        const std::uint8_t blue = static_cast<std::uint8_t>(pixel);
        const std::uint8_t green = static_cast<std::uint8_t>(pixel >> 8);
        const std::uint8_t red = static_cast<std::uint8_t>(pixel >> 16);
        if (bitsPerPixel == 16) {
            // 0xFF8040 becomes 31, 16 and 8, packed as 0x7E08 and stored as 08 7E; the top bit
            // stays 0.
            const std::uint32_t packed = (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
            row.push_back(static_cast<std::uint8_t>(packed));
            row.push_back(static_cast<std::uint8_t>(packed >> 8));
            continue;
        }
        row.insert(row.end(), {blue, green, red});
        if (bitsPerPixel == 32) row.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
    return row;
}

std::vector<std::uint8_t> encodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
    // The signs are tested first, since a negative size would turn huge in the unsigned product.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    BmpContents contents;
    contents.width = width;
    contents.height = height;
    contents.bitsPerPixel = 24;
    // A positive height means bottom row first, so the rows are taken from the last one up.
    for (int y = height - 1; y >= 0; --y) {
        const auto rowStart = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        contents.fileRows.push_back(encodeBmpRow({rowStart, rowStart + width}, 24));
    }
    return encodeBmp(contents);
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write error shows in the result. Empty
    // `bytes` leave an empty file and count as success.
    file.close();
    return !file.fail();
}
