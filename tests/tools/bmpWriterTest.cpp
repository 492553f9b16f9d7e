// tests/tools/bmpWriterTest.cpp - checks the BMP encoder that the artwork
// tool and the test fixtures write their files with: the bytes of whole
// files, every header field and part in its place, rows of every pixel
// format, and writing to disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratchDirectory.h"
#include "tools/bmpWriter.h"

namespace {

TEST(BmpWriter, encodesHeadersAndPaddedRowsBottomUp) {
    // Top row: two colours (alpha dropped) and magenta; bottom row: blue, green, red.
    const std::vector<std::uint32_t> pixels = {0x00112233, 0xFF445566, 0x00FF00FF, 0x000000FF, 0x0000FF00, 0x00FF0000};
    const std::vector<std::uint8_t> expected = {
        'B',  'M',  78,   0,    0,    0,    0,    0,    0,    0, 54, 0, 0, 0,  // file header
        40,   0,    0,    0,    3,    0,    0,    0,    2,    0, 0,  0,        // size, width, height
        1,    0,    24,   0,    0,    0,    0,    0,    24,   0, 0,  0,        // planes, bits, compression, image bytes
        0x13, 0x0B, 0,    0,    0x13, 0x0B, 0,    0,    0,    0, 0,  0, 0, 0, 0, 0,  // 2835 px/m, palette
        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0, 0,  0,              // bottom row
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0xFF, 0x00, 0xFF, 0, 0,  0,              // top row
    };
    EXPECT_EQ(encodeBmp24(3, 2, pixels), expected);
}

TEST(BmpWriter, putsEveryFieldAndPartWhereTheContentsSay) {
    // A longer information header, the colour table after it, a gap before
    // the rows, and the top row first (negative height).
    BmpContents contents;
    contents.width = 3;
    contents.height = -1;
    contents.bitsPerPixel = 8;
    contents.planes = 2;
    contents.compression = 5;
    contents.infoHeaderBytes = 44;
    contents.colourTable = {0xAA112233, 0x445566};  // the top byte is not written
    contents.fileRows = {{0, 1, 1}};
    contents.pixelOffset = 70;
    const std::vector<std::uint8_t> expected = {
        'B',  'M',  74,   0, 0,    0,    0,    0, 0,    0,    70,   0,    0, 0,  // file header
        44,   0,    0,    0, 3,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0xFF,        // size, width, height -1
        2,    0,    8,    0, 5,    0,    0,    0, 4,    0,    0,    0,           // planes, bits, compression, row bytes
        0x13, 0x0B, 0,    0, 0x13, 0x0B, 0,    0, 2,    0,    0,    0,    0, 0, 0, 0,  // 2835 px/m, 2 table entries
        0,    0,    0,    0,                                                           // the rest of the 44-byte header
        0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0,                                      // colour table
        0,    0,    0,    0,                                                           // gap up to the pixel offset
        0,    1,    1,    0,                                                           // the row and its padding
    };
    EXPECT_EQ(encodeBmp(contents), expected);
}

struct RowCase {
    const char* name;
    int bitsPerPixel;
    std::vector<std::uint32_t> values;
    std::vector<std::uint8_t> bytes;
};

TEST(BmpWriter, encodesARowInEveryPixelFormat) {
    const RowCase cases[] = {
        {"1 bit, the leftmost pixel in the highest bit", 1, {1, 0, 1, 1, 0, 0, 0, 1, 1}, {0xB1, 0x80}},
        {"4 bits, the leftmost pixel in the high nibble", 4, {0x1, 0xF, 0xA}, {0x1F, 0xA0}},
        {"8 bits", 8, {0, 255, 7}, {0, 255, 7}},
        {"16 bits, 5-5-5 from the top bits of each channel",
         16,
         {0xFFFF0000, 0x0000FF00, 0x000700FF, 0x00080808},
         {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x21, 0x04}},
        {"24 bits, blue green red, the alpha dropped",
         24,
         {0x80112233, 0x00FF00FF},
         {0x33, 0x22, 0x11, 0xFF, 0x00, 0xFF}},
        {"32 bits, the alpha as the fourth byte",
         32,
         {0x80112233, 0x00FF00FF},
         {0x33, 0x22, 0x11, 0x80, 0xFF, 0x00, 0xFF, 0x00}},
    };
    for (const RowCase& c : cases) EXPECT_EQ(encodeBmpRow(c.values, c.bitsPerPixel), c.bytes) << c.name;
}

TEST(BmpWriter, refusesSizesThatDoNotMatchThePixels) {
    EXPECT_TRUE(encodeBmp24(0, 1, {}).empty());
    EXPECT_TRUE(encodeBmp24(2, 2, {1, 2, 3}).empty());
    EXPECT_TRUE(encodeBmp24(-1, -1, {1}).empty());
}

// In a folder of its own, which is removed after: a fixed name in the shared
// temporary folder may belong to another user or another run.
class BmpWriterFile : public ScratchDirectoryTest {};

TEST_F(BmpWriterFile, writesBytesAndReportsFailure) {
    const std::string path = "bmpWriterTest.bin";
    const std::vector<std::uint8_t> bytes = {'B', 'M', 0, 255, 7};
    ASSERT_TRUE(writeFile(path, bytes));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> readBack((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(readBack, bytes);

    EXPECT_FALSE(writeFile("no such folder/file.bmp", bytes));
}

}  // namespace
