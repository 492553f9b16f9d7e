// tests/tools/pngWriterTest.cpp - checks the PNG writer: its checksums
// against published values, and the file's layout, above all the split of
// the rows into stored deflate blocks of at most 65535 bytes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pngWriter.h"

namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::uint32_t bigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes.at(at)} << 24) | (std::uint32_t{bytes.at(at + 1)} << 16) |
           (std::uint32_t{bytes.at(at + 2)} << 8) | bytes.at(at + 3);
}

unsigned littleEndian16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | (unsigned{bytes.at(at + 1)} << 8);
}

TEST(PngChecksums, matchPublishedValues) {
    EXPECT_EQ(computeCrc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(computeCrc32(bytesOf("IEND")), 0xAE426082u);  // the last four bytes of every PNG
    EXPECT_EQ(computeCrc32({}), 0u);
    EXPECT_EQ(computeAdler32(bytesOf("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(computeAdler32({}), 1u);
    // Long enough for the sums to be reduced many times on the way (value from zlib's adler32).
    const std::vector<std::uint8_t> ones(100000, 0xFF);
    EXPECT_EQ(computeAdler32(ones), 0x149A302Cu);
}

struct LayoutCase {
    const char* name;
    int width;
    int height;
    std::vector<unsigned> blockLengths;
};

// Each row is a filter byte and 4 bytes a pixel: 64 x 255 fills one block exactly.
const LayoutCase layoutCases[] = {
    {"one pixel", 1, 1, {5}},
    {"exactly one full block", 64, 255, {65535}},
    {"one byte row past a full block", 64, 256, {65535, 257}},
    {"several blocks", 256, 256, {65535, 65535, 65535, 65535, 260}},
};

TEST(PngWriter, storesRowsInBlocksOfAtMost65535Bytes) {
    for (const LayoutCase& test : layoutCases) {
        SCOPED_TRACE(test.name);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(test.width * test.height));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
        }
        const std::vector<std::uint8_t> png = encodePng(test.width, test.height, pixels);

        const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_GT(png.size(), 8u);
        ASSERT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8), signature);

        // Walk the chunks, checking every CRC, and keep IHDR's and IDAT's data.
        std::vector<std::uint8_t> header;
        std::vector<std::uint8_t> imageData;
        std::vector<std::string> types;
        for (std::size_t at = 8; at < png.size();) {
            const std::uint32_t length = bigEndianAt(png, at);
            ASSERT_LE(at + 12 + length, png.size());
            const std::span<const std::uint8_t> typeAndData(png.data() + at + 4, length + 4);
            EXPECT_EQ(bigEndianAt(png, at + 8 + length), computeCrc32(typeAndData));
            const std::string type(typeAndData.begin(), typeAndData.begin() + 4);
            std::vector<std::uint8_t>& data = type == "IHDR" ? header : imageData;
            if (type == "IHDR" || type == "IDAT") {
                data.insert(data.end(), typeAndData.begin() + 4, typeAndData.end());
            }
            types.push_back(type);
            at += 12 + length;
        }
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(bigEndianAt(header, 0), static_cast<std::uint32_t>(test.width));
        EXPECT_EQ(bigEndianAt(header, 4), static_cast<std::uint32_t>(test.height));
        // 8 bits a channel, colour type 6 (RGBA), deflate, filter set 0, no interlace.
        EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()),
                  (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));

        // The zlib stream: header, stored blocks, Adler-32 of what they hold.
        ASSERT_GE(imageData.size(), 6u);
        EXPECT_EQ((imageData[0] * 256 + imageData[1]) % 31, 0);
        EXPECT_EQ(imageData[0] & 0x0F, 8) << "deflate";
        std::vector<unsigned> blockLengths;
        std::vector<std::uint8_t> rows;
        std::size_t at = 2;
        bool last = false;
        while (!last) {
            ASSERT_LE(at + 5, imageData.size());
            EXPECT_EQ(imageData[at] & 0x06, 0) << "stored block";
            last = (imageData[at] & 0x01) != 0;
            const unsigned length = littleEndian16At(imageData, at + 1);
            EXPECT_EQ(littleEndian16At(imageData, at + 3), ~length & 0xFFFFu);
            ASSERT_LE(at + 5 + length, imageData.size());
            rows.insert(rows.end(), imageData.begin() + static_cast<std::ptrdiff_t>(at + 5),
                        imageData.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
            blockLengths.push_back(length);
            at += 5 + length;
        }
        EXPECT_EQ(blockLengths, test.blockLengths);
        ASSERT_EQ(at + 4, imageData.size()) << "only the Adler-32 follows the last block";
        EXPECT_EQ(bigEndianAt(imageData, at), computeAdler32(rows));

        // Rows: filter 0, then red, green, blue, alpha of each pixel.
        std::vector<std::uint8_t> expectedRows;
        for (int y = 0; y < test.height; ++y) {
            expectedRows.push_back(0);
            for (int x = 0; x < test.width; ++x) {
                const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * test.width + x)];
                expectedRows.insert(expectedRows.end(),
                                    {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                     static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)});
            }
        }
        EXPECT_TRUE(rows == expectedRows);
    }
}

TEST(PngWriter, refusesSizesThatDoNotMatchThePixels) {
    EXPECT_TRUE(encodePng(0, 1, {}).empty());
    EXPECT_TRUE(encodePng(2, 2, {1, 2, 3}).empty());
    EXPECT_TRUE(encodePng(-1, -1, {1}).empty());
}

}  // namespace
