// bench/support/bmpFiles.cpp - encoding BMP files of every bit depth.

#include "support/bmpFiles.h"

#include <fstream>

namespace {

constexpr std::uint32_t fileHeaderBytes = 14;
constexpr std::uint32_t infoHeaderBytes = 40;
constexpr std::uint32_t colourEntryBytes = 4;
constexpr std::int32_t pixelsPerMetre = 2835;

void putUint16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putUint32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t red(std::uint32_t pixel) { return pixel >> 16 & 0xFF; }
std::uint32_t green(std::uint32_t pixel) { return pixel >> 8 & 0xFF; }
std::uint32_t blue(std::uint32_t pixel) { return pixel & 0xFF; }

// The colour table entry (0x00RRGGBB) of each index.
std::uint32_t tableColour(int bitsPerPixel, std::uint32_t index) {
    switch (bitsPerPixel) {
    case 1: return index == 0 ? 0x000000 : 0xFFFFFF;
    case 4: {
        // Bit 8 only picks the level of the colours that are on: 4 is 0x800000 and 12 is 0xFF0000,
        // while 8 is black like 0.
        const std::uint32_t level = index & 8 ? 0xFF : 0x80;
        return (index & 4 ? level << 16 : 0) | (index & 2 ? level << 8 : 0) | (index & 1 ? level : 0);
    }
    default:  // 3 bits red, 3 bits green, 2 bits blue
        // Multiplying before dividing lets the top step reach 255. Index 182 has red 5, green 5
        // and blue 2, which gives 182, 182 and 170.
        return (index >> 5) * 255 / 7 << 16 | (index >> 2 & 7) * 255 / 7 << 8 | (index & 3) * 255 / 3;
    }
}

std::uint32_t tableIndex(int bitsPerPixel, std::uint32_t pixel) {
    switch (bitsPerPixel) {
    case 1: return red(pixel) + green(pixel) + blue(pixel) >= 3 * 128 ? 1 : 0;
    case 4:
        // 0xC04020 sums to 288, below 480, so it is not bright; red and green reach 64 and blue
        // does not, so it becomes index 6, 0x808000 in the table.
        return (red(pixel) + green(pixel) + blue(pixel) >= 3 * 160 ? 8 : 0) | (red(pixel) >= 64 ? 4 : 0) |
               (green(pixel) >= 64 ? 2 : 0) | (blue(pixel) >= 64 ? 1 : 0);
    default: return (red(pixel) >> 5) << 5 | (green(pixel) >> 5) << 2 | blue(pixel) >> 6;
    }
}

void putRow(std::vector<std::uint8_t>& bytes, const std::uint32_t* row, int width, int bitsPerPixel) {
    // The padding counts from here, not from the start of the file, since pixel data may begin at
    // offset 54, no multiple of 4.
    const std::size_t rowStart = bytes.size();
    if (bitsPerPixel <= 8) {
        const int perByte = 8 / bitsPerPixel;
        for (int x = 0; x < width; x += perByte) {
            std::uint32_t packed = 0;
            for (int i = 0; i < perByte; ++i) {
                // Positions past the end of the row pack index 0; the leftmost pixel takes the
                // highest bits.
                const std::uint32_t index = x + i < width ? tableIndex(bitsPerPixel, row[x + i]) : 0;
                packed |= index << (8 - bitsPerPixel * (i + 1));
            }
            bytes.push_back(static_cast<std::uint8_t>(packed));
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            if (bitsPerPixel == 16) {
                putUint16(bytes, (red(pixel) >> 3) << 10 | (green(pixel) >> 3) << 5 | blue(pixel) >> 3);
                continue;
            }
            bytes.push_back(static_cast<std::uint8_t>(blue(pixel)));
            bytes.push_back(static_cast<std::uint8_t>(green(pixel)));
            bytes.push_back(static_cast<std::uint8_t>(red(pixel)));
            if (bitsPerPixel == 32) bytes.push_back(0xFF);
        }
    }
    while ((bytes.size() - rowStart) % 4 != 0) bytes.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> encodeBmpFile(int width, int height, const std::vector<std::uint32_t>& pixels,
                                        int bitsPerPixel) {
    const std::uint32_t tableEntries = bitsPerPixel <= 8 ? 1U << bitsPerPixel : 0;
    const std::uint32_t pixelOffset = fileHeaderBytes + infoHeaderBytes + tableEntries * colourEntryBytes;
    // Rounds up to whole groups of 32 bits and must agree with the padding in putRow: 10 pixels of
    // 24 bits are 240 bits, so 8 groups or 32 bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);

    std::vector<std::uint8_t> bytes{'B', 'M'};
    bytes.reserve(pixelOffset + pixelBytes);
    putUint32(bytes, pixelOffset + pixelBytes);
    putUint32(bytes, 0);  // two reserved fields
    putUint32(bytes, pixelOffset);
    putUint32(bytes, infoHeaderBytes);
    putUint32(bytes, static_cast<std::uint32_t>(width));
    putUint32(bytes, static_cast<std::uint32_t>(height));  // bottom row first
    putUint16(bytes, 1);                                   // planes
    putUint16(bytes, static_cast<std::uint32_t>(bitsPerPixel));
    putUint32(bytes, 0);  // no compression
    putUint32(bytes, pixelBytes);
    putUint32(bytes, pixelsPerMetre);
    putUint32(bytes, pixelsPerMetre);
    putUint32(bytes, tableEntries);
    putUint32(bytes, 0);  // all colours matter
    for (std::uint32_t index = 0; index < tableEntries; ++index) putUint32(bytes, tableColour(bitsPerPixel, index));
    for (int y = height - 1; y >= 0; --y) {
        putRow(bytes, pixels.data() + static_cast<std::size_t>(y) * width, width, bitsPerPixel);
    }
    return bytes;
}

bool writeBmpFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If the file could not be opened, the stream has already failed and stays so, which makes the
    // result false.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
