// tests/presentation/bmpReaderTest.cpp - BMP bytes to image pixels: every
// pixel format, row order and padding, images and files of different sizes,
// cut-short and hostile files, each loaded from its file as the game loads
// it and decoded from all its bytes in memory; the bytes a head asks for;
// and loadBitmap's sizes and empty handles.
// Presentation layer tests, on the headless backend.

#include "presentation/bmpReader.h"

#include <gtest/gtest.h>

#include "support/picture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/image.h"
#include "platform/screen.h"
#include "presentation/loadBitmap.h"
#include "support/bmpFixture.h"
#include "support/scratchDirectory.h"

namespace {

constexpr int imageBitsPerPixel = 32;
constexpr std::uint32_t fillColour = 0x5A5A5A5A;  // no fixture pixel decodes to this
// The formats up to 24 bits carry no alpha, so their expected colours are the stored colour
// combined with this value.
constexpr std::uint32_t opaqueBlack = 0xFF000000;
constexpr const char* fileName = "picture.bmp";
constexpr std::size_t headerBytes = 54;  // file header and a 40-byte information header
constexpr std::size_t fileHeaderBytes = 14;
// Offsets from the start of the file, for use with patched. The pixel offset, width and height are
// four bytes long, planes and bits per pixel two; the caller has to pass the matching byte count.
constexpr std::size_t pixelOffsetField = 10;
constexpr std::size_t widthField = 18;
constexpr std::size_t heightField = 22;
constexpr std::size_t planesField = 26;
constexpr std::size_t bitsPerPixelField = 28;

// The fill makes an untouched pixel tell itself apart from one decoded as black or as zero.
OwnedImage makeImage(int width, int height) {
    return OwnedImage{createImage(width, height, fillColour, imageBitsPerPixel)};
}

// An image of fillColour as makeImage leaves it.
Picture filled(int width, int height) { return filledPicture(width, height, fillColour); }

// The picture is taken after a failed load too, so that a test can see whether the image was left
// alone.
struct Loaded {
    bool succeeded;
    Picture picture;
};

// Writes `bytes` (when given) as the file and loads it into a new
// width x height image of fillColour, as the game does. The reader on all
// the bytes in memory must give the same result and picture as the load,
// which reads only the head and the bytes the reader asks for.
Loaded loadInto(const std::optional<std::vector<std::uint8_t>>& bytes, int width, int height) {
    // Without bytes nothing is written, but nothing is removed either. A caller that wants a
    // missing file has to delete the one from an earlier load first.
    if (bytes) writeBytes(fileName, *bytes);
    OwnedImage image = makeImage(width, height);
    // ASSERT_NE is not possible here, because it returns without a value and this function has to
    // return one.
    EXPECT_NE(image, nullptr);
    // Braced initialisers are evaluated from left to right, so the load has finished when
    // pictureOf reads the image. With parentheses around the two arguments that order would not be
    // certain.
    const Loaded loaded{loadBmpIntoImage(fileName, image.get()), pictureOf(image.get())};
    if (bytes) {
        OwnedImage decoded = makeImage(width, height);
        // The plan is made for this image and holds what decodeBmp needs to know of it, which is
        // why the call below passes just the plan and the bytes.
        const std::optional<BmpDecoding> decoding =
            planBmpDecoding(*bytes, static_cast<std::int64_t>(bytes->size()), decoded.get());
        // Without a plan the second image keeps its fill, which is also what the comparison below
        // demands of a failed load.
        if (decoding) decodeBmp(*decoding, *bytes);
        EXPECT_EQ(decoding.has_value(), loaded.succeeded) << "decoding in memory";
        EXPECT_EQ(pictureOf(decoded.get()), loaded.picture) << "decoding in memory";
    }
    return loaded;
}

// Works on a copy, so the caller's bytes stay whole. A length beyond the current size would add
// zeros instead of cutting.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// Writes the lowest `byteCount` bytes of `value` in little-endian order, as BMP fields are stored:
// -3 in four bytes becomes FD FF FF FF. The field has to lie inside the vector, and `byteCount`
// may be at most 4, since a shift by 32 bits is undefined.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t offset, std::uint32_t value,
                                  int byteCount) {
    for (int i = 0; i < byteCount; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// A fixture and the picture it holds.
struct Sample {
    // The rows here are in file order, bottom row first unless topDown has turned them, while the
    // picture lists its pixels from the top row down as 0xAARRGGBB.
    BmpContents fixture;
    Picture picture;
};

// Colour table entries are written as 0xRRGGBB without alpha; the decoded pixel has to come out
// opaque.
constexpr std::uint32_t oneBitZero = 0x112233;
constexpr std::uint32_t oneBitOne = 0xAABBCC;

// 10 x 2, so a row needs two bytes and two of padding; the unused low bits
// of each row's second byte are set and must be ignored.
Sample oneBitSample() {
    constexpr std::uint32_t a = opaqueBlack | oneBitZero;
    constexpr std::uint32_t b = opaqueBlack | oneBitOne;
    // The first file row is the bottom of the picture: 0xB3 is 10110011, giving b a b b a a b b,
    // and the top two bits of 0xBF add b a. The six set bits after them would show up as extra b
    // pixels if they were read.
    return {{.width = 10,
             .height = 2,
             .bitsPerPixel = 1,
             .colourTable = {oneBitZero, oneBitOne},
             .fileRows = {{0xB3, 0xBF}, {0x4C, 0x7F}}},
            {10, {a, b, a, a, b, b, a, a, a, b,  //
                  b, a, b, b, a, a, b, b, b, a}}};
}

// Each channel depends on the index in its own way, so that a wrong index or swapped channels give
// a different colour. Index 10 gives red 0xA0, green 0x50 and blue 0x1F.
std::uint32_t fourBitEntry(int index) { return index << 20 | (15 - index) << 12 | (index * 3 + 1); }
// The same idea for 256 entries: index 128 gives red 0x80, green 0x7F and blue 0xDA.
std::uint32_t eightBitEntry(int index) { return index << 16 | (255 - index) << 8 | (index ^ 0x5A); }

// `entries` has to be two to the power of the bits per pixel for a full table: 16 for 4 bits, 256
// for 8 bits.
std::vector<std::uint32_t> colourTable(int entries, std::uint32_t (*entry)(int)) {
    std::vector<std::uint32_t> table;
    for (int index = 0; index < entries; ++index) table.push_back(entry(index));
    return table;
}

// 3 x 2: indices 1, 15, 10 (bottom) and 0, 2, 7 (top), high nibble first.
Sample fourBitSample() {
    auto colour = [](int index) { return opaqueBlack | fourBitEntry(index); };
    // With an odd width the low nibble of the second byte belongs to no pixel. It is 0 in the
    // bottom row but 15 in the top one (0x7F), which must not change the picture.
    return {{.width = 3,
             .height = 2,
             .bitsPerPixel = 4,
             .colourTable = colourTable(16, fourBitEntry),
             .fileRows = {{0x1F, 0xA0}, {0x02, 0x7F}}},
            {3, {colour(0), colour(2), colour(7), colour(1), colour(15), colour(10)}}};
}

// The indices include both ends of the table, and 128, 200 and 255 would turn negative if a pixel
// byte were read as signed.
Sample eightBitSample() {
    auto colour = [](int index) { return opaqueBlack | eightBitEntry(index); };
    return {{.width = 3,
             .height = 2,
             .bitsPerPixel = 8,
             .colourTable = colourTable(256, eightBitEntry),
             .fileRows = {{0, 255, 128}, {1, 7, 200}}},
            {3, {colour(1), colour(7), colour(200), colour(0), colour(255), colour(128)}}};
}

// Red bits 10-14, green 5-9, blue 0-4; channel values 0, 1, 16, 31 widen to
// 0x00, 0x08, 0x84, 0xFF. The top bit of 0xC01F is no red bit.
Sample sixteenBitSample() {
    // Pixels are little-endian words. The bytes 0x01, 0x7E make 0x7E01: red 31, green 16, blue 1,
    // hence 0xFFFF8408. Widening repeats the high bits at the low end, so 16 becomes 16 * 8 + 16 /
    // 4 = 132, or 0x84, and 31 reaches the full 0xFF.
    return {{.width = 3,
             .height = 2,
             .bitsPerPixel = 16,
             .colourTable = {},
             .fileRows = {{0x30, 0x00, 0x01, 0x7E, 0xE0, 0x07}, {0x1F, 0xC0, 0x00, 0x00, 0xFF, 0x7F}}},
            {3, {0xFF8400FF, 0xFF000000, 0xFFFFFFFF, 0xFF000884, 0xFFFF8408, 0xFF08FF00}}};
}

// 3 x 2, nine bytes a row and three of padding.
Sample twentyFourBitSample() {
    // A pixel is stored as blue, green, red, so the bytes 01 02 03 decode to 0xFF030201.
    return {{.width = 3,
             .height = 2,
             .bitsPerPixel = 24,
             .colourTable = {},
             .fileRows = {{0x01, 0x02, 0x03, 0x10, 0x20, 0x30, 0xFE, 0x80, 0x7F},
                          {0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}}},
            {3, {0xFFCCBBAA, 0xFF000000, 0xFFFFFFFF, 0xFF030201, 0xFF302010, 0xFF7F80FE}}};
}

// Alpha is taken as stored, neither forced to opaque nor multiplied into the colour: the bytes 01
// 02 03 00 have to stay 0x00030201. Twelve bytes a row need no padding.
Sample thirtyTwoBitSample() {
    return {{.width = 3,
             .height = 2,
             .bitsPerPixel = 32,
             .colourTable = {},
             .fileRows = {{0x01, 0x02, 0x03, 0x00, 0x11, 0x22, 0x33, 0x80, 0xFE, 0x00, 0xFF, 0xFF},
                          {0x44, 0x55, 0x66, 0x12, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}},
            {3, {0x12665544, 0x00000000, 0xFFFFFFFF, 0x00030201, 0x80332211, 0xFFFF00FE}}};
}

// A width x height 24-bit sample, bottom-up, every pixel different.
Sample generatedTwentyFourBitSample(int width, int height) {
    Sample sample{{.width = width, .height = height, .bitsPerPixel = 24, .colourTable = {}, .fileRows = {}},
                  {width, {}}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In a picture 3 wide, the pixel at x 1, y 2 is 0xFF112237. The running number in the
            // blue byte keeps pixels apart, and it stays inside that byte up to 208 pixels; a
            // larger sample would carry into green.
            sample.picture.pixels.push_back(0xFF000000 | (0x10 + x) << 16 | (0x20 + y) << 8 | (0x30 + y * width + x));
        }
    }
    // The picture was built from the top down, but a bottom-up file begins with the lowest row, so
    // the rows are emitted in reverse.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = sample.picture.pixels[static_cast<std::size_t>(y) * width + x];
            // Lowest byte first gives blue, green, red; the alpha byte is left out because the
            // file has none. Rows are stored here without their padding.
            for (int shift : {0, 8, 16}) row.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
        sample.fixture.fileRows.push_back(row);
    }
    return sample;
}

// The same picture stored top row first.
Sample topDown(Sample sample) {
    // A negative height is how BMP marks rows stored from the top. The sign and the row order have
    // to change together, or the picture would come out upside down. The sample passed in has to
    // be bottom-up, as a second call would undo the first.
    sample.fixture.height = -sample.fixture.height;
    std::reverse(sample.fixture.fileRows.begin(), sample.fixture.fileRows.end());
    return sample;
}

// The colour table follows the information header, so 108 bytes put it at 14 + 108 = 122 instead
// of 54. A reader that assumed a 40-byte header would take its colours from the wrong place.
Sample withInfoHeaderBytes(Sample sample, std::uint32_t infoHeaderBytes) {
    sample.fixture.infoHeaderBytes = infoHeaderBytes;
    return sample;
}

// BMP asks for one plane. The reader also takes 0, while 2 and more make the load fail.
Sample withPlanes(Sample sample, std::uint16_t planes) {
    sample.fixture.planes = planes;
    return sample;
}

// Moves the rows away from where the headers or the colour table end, so a reader that worked out
// their place itself, without the offset field, would decode the wrong bytes.
Sample withPixelOffset(Sample sample, std::int64_t pixelOffset) {
    sample.fixture.pixelOffset = pixelOffset;
    return sample;
}

// A picture without width gives height 0, which avoids a division by zero. Otherwise the pixel
// count is expected to be a whole number of rows.
int pictureHeight(const Picture& picture) {
    return picture.width == 0 ? 0 : static_cast<int>(picture.pixels.size()) / picture.width;
}

class BmpReaderTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so that has to be called explicitly. It comes
        // first, before the screen opens and before a test body writes its file under a relative
        // name.
        ScratchDirectoryTest::SetUp();
        openScreen(800, 700, 32, 2);
    }
};

struct FormatCase {
    const char* name;
    Sample sample;
};

// Each image has exactly the size of its file, so a single pixel left at the fill colour fails the
// comparison. The top-down cases expect the same picture as their bottom-up counterparts.
TEST_F(BmpReaderTest, EachPixelFormatDecodesToExactColours) {
    const FormatCase cases[] = {
        {"1 bit, leftmost pixel in the highest bit", oneBitSample()},
        {"4 bits, leftmost pixel in the high nibble", fourBitSample()},
        {"8 bits", eightBitSample()},
        {"16 bits, 5-5-5 widened", sixteenBitSample()},
        {"24 bits", twentyFourBitSample()},
        {"32 bits, fourth byte is alpha", thirtyTwoBitSample()},
        {"1 bit top-down", topDown(oneBitSample())},
        {"16 bits top-down", topDown(sixteenBitSample())},
        {"24 bits top-down", topDown(twentyFourBitSample())},
        {"32 bits top-down", topDown(thirtyTwoBitSample())},
        {"8 bits, colour table after a 108-byte information header", withInfoHeaderBytes(eightBitSample(), 108)},
        {"24 bits, planes field 0: read as 1", withPlanes(twentyFourBitSample(), 0)},
        {"4 bits, pixel rows well after the colour table", withPixelOffset(fourBitSample(), headerBytes + 16 * 4 + 20)},
        {"24 bits, pixel rows at an offset that is not the end of the headers",
         withPixelOffset(twentyFourBitSample(), headerBytes + 7)},
    };
    for (const FormatCase& c : cases) {
        const Picture& expected = c.sample.picture;
        const Loaded loaded = loadInto(encodeBmp(c.sample.fixture), expected.width, pictureHeight(expected));
        EXPECT_TRUE(loaded.succeeded) << c.name;
        EXPECT_EQ(loaded.picture, expected) << c.name;
    }
}

// The image size is given apart from the sample, whose own picture tells the size of the file.
struct SizeCase {
    const char* name;
    Sample sample;
    int imageWidth;
    int imageHeight;
};

// For a bottom-up file with more rows than the image, the rows to take are the last ones stored:
// an image one row high needs file row 1 of 2, not file row 0.
TEST_F(BmpReaderTest, TheImageTakesTheTopLeftRegionItSharesWithTheFileAndKeepsTheRest) {
    const SizeCase cases[] = {
        {"image larger both ways", twentyFourBitSample(), 5, 4},
        {"image larger both ways, top-down file", topDown(twentyFourBitSample()), 5, 4},
        {"image smaller both ways", twentyFourBitSample(), 2, 1},
        {"image smaller both ways, top-down file", topDown(twentyFourBitSample()), 2, 1},
        {"image wider and shorter", twentyFourBitSample(), 6, 1},
        {"image narrower and taller", twentyFourBitSample(), 1, 4},
        {"image narrower and taller, top-down file", topDown(twentyFourBitSample()), 1, 4},
        {"image narrower than the first byte of a 1-bit row", oneBitSample(), 3, 2},
        {"image ends inside the second byte of a 1-bit row", oneBitSample(), 9, 1},
    };
    for (const SizeCase& c : cases) {
        const Picture& file = c.sample.picture;
        // Starts as pure fill and receives just the shared region. A 5 x 4 image with a 3 x 2 file
        // gets 6 decoded pixels and keeps 14 filled ones.
        Picture expected = filled(c.imageWidth, c.imageHeight);
        for (int y = 0; y < std::min(c.imageHeight, pictureHeight(file)); ++y) {
            for (int x = 0; x < std::min(c.imageWidth, file.width); ++x) {
                // Image and file differ in width, so each index has to use the width of its own
                // picture.
                expected.pixels[static_cast<std::size_t>(y) * c.imageWidth + x] =
                    file.pixels[static_cast<std::size_t>(y) * file.width + x];
            }
        }
        const Loaded loaded = loadInto(encodeBmp(c.sample.fixture), c.imageWidth, c.imageHeight);
        EXPECT_TRUE(loaded.succeeded) << c.name;
        EXPECT_EQ(loaded.picture, expected) << c.name;
    }
}

// `completeFileRows` counts in stored order, so in a bottom-up file these are the lowest rows of
// the picture.
struct CutCase {
    const char* name;
    bool topDown;
    std::size_t bytesCut;
    int completeFileRows;
};

TEST_F(BmpReaderTest, ACutShortFileKeepsItsCompleteRowsAndTheMissingRowsKeepTheirValue) {
    // 3 x 3 at 24 bits: rows of 9 bytes padded to 12 after 54 bytes of headers.
    constexpr int size = 3;
    // The whole file has 54 + 3 * 12 = 90 bytes. Cutting 3 leaves the 9 pixel bytes of the last
    // row intact, so it still counts; cutting 4 takes one of them, and then the whole row is
    // dropped rather than decoded in part. Cutting 28 leaves 8 bytes of the first row.
    const CutCase cases[] = {
        {"only the last row's padding missing", false, 3, 3},
        {"last row one byte short", false, 4, 2},
        {"last row missing", false, 12, 2},
        {"last two rows missing", false, 24, 1},
        {"first row one byte short", false, 28, 0},
        {"nothing after the headers", false, 36, 0},
        {"top-down, last row one byte short", true, 4, 2},
        {"top-down, last two rows missing", true, 24, 1},
    };
    for (const CutCase& c : cases) {
        const Sample whole = generatedTwentyFourBitSample(size, size);
        const Sample sample = c.topDown ? topDown(whole) : whole;
        const std::vector<std::uint8_t> bytes = encodeBmp(sample.fixture);
        Picture expected = filled(size, size);
        for (int fileRow = 0; fileRow < c.completeFileRows; ++fileRow) {
            // Bottom-up, file row 0 is picture row 2 and file row 2 is picture row 0. Top-down the
            // two numbers agree.
            const int y = c.topDown ? fileRow : size - 1 - fileRow;
            std::copy_n(whole.picture.pixels.begin() + y * size, size, expected.pixels.begin() + y * size);
        }
        const Loaded loaded = loadInto(truncated(bytes, bytes.size() - c.bytesCut), size, size);
        EXPECT_TRUE(loaded.succeeded) << c.name;
        EXPECT_EQ(loaded.picture, expected) << c.name;
    }
}

// A missing file and an empty one are separate cases: nullopt writes no file, while an empty
// vector writes one of zero bytes.
struct FailureCase {
    const char* name;
    std::optional<std::vector<std::uint8_t>> bytes;  // nothing: no file at all
};

// These faults make the load itself fail, unlike missing rows, which count as a success with fewer
// rows decoded.
TEST_F(BmpReaderTest, UnreadableFilesFailAndLeaveTheImageUnchanged) {
    const Sample sample = twentyFourBitSample();
    const std::vector<std::uint8_t> valid = encodeBmp(sample.fixture);
    const std::vector<std::uint8_t> longHeader = encodeBmp(withInfoHeaderBytes(sample, 108).fixture);
    // patched works on a copy, so each case has one changed field in an otherwise valid file and a
    // failure can be traced to that field.
    auto withField = [&valid](std::size_t offset, std::uint32_t value, int byteCount) {
        return patched(valid, offset, value, byteCount);
    };
    // The two-character signatures are built with the first letter in the low byte, because
    // patched writes that byte first: 'M' | 'B' << 8 lands in the file as MB.
    const FailureCase cases[] = {
        {"no file", std::nullopt},
        {"empty file", std::vector<std::uint8_t>{}},
        {"signature BA", withField(1, 'A', 1)},
        {"signature MB", withField(0, 'M' | 'B' << 8, 2)},
        {"signature bm", withField(0, 'b' | 'm' << 8, 2)},
        {"\"BM\" alone", truncated(valid, 2)},
        {"ends inside the file header", truncated(valid, 13)},
        {"ends right after the file header", truncated(valid, fileHeaderBytes)},
        {"ends one byte before the end of the information header", truncated(valid, headerBytes - 1)},
        {"ends inside a 108-byte information header", truncated(longHeader, fileHeaderBytes + 108 - 1)},
        {"two planes", withField(planesField, 2, 2)},
        {"65535 planes", withField(planesField, 0xFFFF, 2)},
        {"width 0", withField(widthField, 0, 4)},
        {"width -3", withField(widthField, static_cast<std::uint32_t>(-3), 4)},
        {"width INT_MIN", withField(widthField, 0x80000000, 4)},
        {"height 0", withField(heightField, 0, 4)},
        {"0 bits per pixel", withField(bitsPerPixelField, 0, 2)},
        {"2 bits per pixel", withField(bitsPerPixelField, 2, 2)},
        {"15 bits per pixel", withField(bitsPerPixelField, 15, 2)},
        {"31 bits per pixel", withField(bitsPerPixelField, 31, 2)},
        {"33 bits per pixel", withField(bitsPerPixelField, 33, 2)},
        {"48 bits per pixel", withField(bitsPerPixelField, 48, 2)},
        {"64 bits per pixel", withField(bitsPerPixelField, 64, 2)},
        {"65535 bits per pixel", withField(bitsPerPixelField, 0xFFFF, 2)},
    };
    for (const FailureCase& c : cases) {
        // loadInto writes nothing for the case without a file, so a file left by another case
        // would be loaded in its place.
        std::remove(fileName);
        const Loaded loaded = loadInto(c.bytes, 3, 2);
        EXPECT_FALSE(loaded.succeeded) << c.name;
        EXPECT_EQ(loaded.picture, filled(3, 2)) << c.name;
    }
}

TEST_F(BmpReaderTest, TheEmptyHandleFailsEvenForAGoodFile) {
    // The file is valid, so the null image is the one possible cause of the failure.
    writeBytes(fileName, encodeBmp(twentyFourBitSample().fixture));
    EXPECT_FALSE(loadBmpIntoImage(fileName, nullptr));
}

TEST_F(BmpReaderTest, ColourTableEntriesPastTheEndOfTheFileReadAsZero) {
    // A 60-byte information header leaves room for the pixel row at 54, so
    // the file can end inside the colour table at 74: entries 0 and 1 are
    // whole, entry 2 has only its blue and green byte, entry 3 is past the end.
    constexpr std::uint32_t infoHeaderBytes = 60;
    constexpr std::size_t rowOffset = headerBytes;
    constexpr std::size_t tableOffset = fileHeaderBytes + infoHeaderBytes;
    // The table starts at 14 + 60 = 74, so the file ends at 84, after two whole entries and two
    // bytes of the third.
    constexpr std::size_t fileEnd = tableOffset + 2 * 4 + 2;
    // No rows are given because the one pixel row is written by hand below, into bytes 54 to 57 of
    // the long information header.
    BmpContents fixture{.width = 4,
                        .height = 1,
                        .bitsPerPixel = 8,
                        .infoHeaderBytes = infoHeaderBytes,
                        .colourTable = {0x102030, 0x405060, 0x708090},
                        .fileRows = {}};
    // Points the offset field back into the header, ahead of the colour table. This lets the row
    // survive the cut that removes the end of the table.
    std::vector<std::uint8_t> bytes = patched(encodeBmp(fixture), pixelOffsetField, rowOffset, 4);
    const std::uint8_t row[] = {0, 1, 2, 3};
    std::copy(std::begin(row), std::end(row), bytes.begin() + rowOffset);

    const Loaded loaded = loadInto(truncated(bytes, fileEnd), 4, 1);
    EXPECT_TRUE(loaded.succeeded);
    // Entry 2 was 0x708090 and lost its red byte, leaving 0x008090. Entry 3 has no bytes left and
    // reads as 0. Both still get full alpha, because the missing bytes belong to the table and not
    // to the pixel.
    EXPECT_EQ(loaded.picture, (Picture{4, {0xFF102030, 0xFF405060, 0xFF008090, opaqueBlack}}));
}

// The header is sound in these cases, so the load counts as a success even though no row can be
// decoded.
TEST_F(BmpReaderTest, PixelRowsPastTheEndOfTheFileLeaveTheImageUnchanged) {
    const std::vector<std::uint8_t> valid = encodeBmp(twentyFourBitSample().fixture);
    const struct {
        const char* name;
        // The file has 78 bytes and a row needs 9, so an offset of 70 leaves 8, one too few.
        // 0xFFFFFFFF has to be taken as unsigned; as a signed number it would be -1, a place
        // before the file.
        std::uint32_t pixelOffset;
    } cases[] = {
        {"offset at the end of the file", static_cast<std::uint32_t>(valid.size())},
        {"offset 8 bytes before the end, one short of a row", static_cast<std::uint32_t>(valid.size() - 8)},
        {"offset 0xFFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        const Loaded loaded = loadInto(patched(valid, pixelOffsetField, c.pixelOffset, 4), 3, 2);
        EXPECT_TRUE(loaded.succeeded) << c.name;
        EXPECT_EQ(loaded.picture, filled(3, 2)) << c.name;
    }
}

TEST_F(BmpReaderTest, HostileSizesInTheHeaderReadOnlyRowsTheFileHolds) {
    // The file holds two rows of two 24-bit pixels whatever its header says.
    const Sample small = generatedTwentyFourBitSample(2, 2);
    // The rows are stored bottom first. Read as top-down, the first stored row, picture row 1 with
    // pixels 2 and 3, becomes the top.
    const Picture firstTwoRowsTopDown{
        2, {small.picture.pixels[2], small.picture.pixels[3], small.picture.pixels[0], small.picture.pixels[1]}};
    // A 24-bit row of INT_MAX pixels has 6442450941 bytes, more than 32 bits can count, and no
    // such row fits in the file. INT_MIN has no positive counterpart in an int, so the row count
    // has to be formed in a wider type.
    const struct {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        Picture expected;
    } cases[] = {
        {"width INT_MAX", INT_MAX, 2, filled(2, 2)},
        {"height INT_MAX, bottom-up: the image's rows are at the far end", 2, INT_MAX, filled(2, 2)},
        {"width and height INT_MAX", INT_MAX, INT_MAX, filled(2, 2)},
        {"height -INT_MAX, top-down: the image's rows come first", 2, -INT_MAX, firstTwoRowsTopDown},
        {"height INT_MIN, top-down", 2, INT_MIN, firstTwoRowsTopDown},
        {"width INT_MAX, height INT_MIN", INT_MAX, INT_MIN, filled(2, 2)},
    };
    for (const auto& c : cases) {
        BmpContents fixture = small.fixture;
        // Just the two size fields change; the rows stay those of the 2 x 2 sample, and the image
        // remains 2 x 2.
        fixture.width = c.width;
        fixture.height = c.height;
        const Loaded loaded = loadInto(encodeBmp(fixture), 2, 2);
        EXPECT_TRUE(loaded.succeeded) << c.name;
        EXPECT_EQ(loaded.picture, c.expected) << c.name;
    }
}

// The expected number is the end of the last complete row the image takes, without its padding: 54
// + 12 + 9 = 75 of 78 bytes. A bottom-up file needs as much for one image row, since the top row
// is stored last.
TEST_F(BmpReaderTest, TheHeadAsksForTheBytesUpToTheLastOneTheDecodingReads) {
    // 3 x 2 at 24 bits: rows of 9 bytes padded to 12 at 54, 78 bytes in all.
    // 3 x 2 at 8 bits: the colour table at 54, rows of 3 bytes padded to 4
    // at 1078.
    const std::vector<std::uint8_t> twentyFour = encodeBmp(twentyFourBitSample().fixture);
    const std::vector<std::uint8_t> eight = encodeBmp(eightBitSample().fixture);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int imageWidth;
        int imageHeight;
        // Counted from the start of the file. Cut at 74, the second row would end at 75 and drops
        // out, leaving 54 + 9 = 63. With no row to decode, 24 bits ask for 0, but the 8-bit case
        // still asks for its table, limited to the 100 bytes the file has.
        std::int64_t bytesToRead;
    } cases[] = {
        {"both rows, up to the last one's pixels", twentyFour, 3, 2, 54 + 12 + 9},
        {"one row, bottom-up: the file's last", twentyFour, 3, 1, 54 + 12 + 9},
        {"one row, top-down: the file's first", encodeBmp(topDown(twentyFourBitSample()).fixture), 3, 1, 54 + 9},
        {"the file cut inside its second row: the first", truncated(twentyFour, 74), 3, 2, 54 + 9},
        {"rows at the end of the file: none", patched(twentyFour, pixelOffsetField, 78, 4), 3, 2, 0},
        {"the colour table and the rows after it", eight, 3, 2, 1078 + 4 + 3},
        {"the file cut inside its colour table: all of it", truncated(eight, 100), 3, 2, 100},
    };
    for (const auto& c : cases) {
        const OwnedImage image = makeImage(c.imageWidth, c.imageHeight);
        const std::optional<BmpDecoding> decoding =
            planBmpDecoding(c.bytes, static_cast<std::int64_t>(c.bytes.size()), image.get());
        // Has to stop the test, because the next line dereferences the plan.
        ASSERT_TRUE(decoding.has_value()) << c.name;
        EXPECT_EQ(decoding->bytesToRead, c.bytesToRead) << c.name;
    }
}

TEST_F(BmpReaderTest, AHugeFileIsReadOnlyAsFarAsTheRowsTheImageTakes) {
    // The rows right after the headers, then a hole up to 64 GiB: more than
    // memory could hold, were the whole file read.
    const Sample sample = twentyFourBitSample();
    writeBytes(fileName, encodeBmp(sample.fixture));
    // The shift needs the wide type, as 1 << 36 overflows a 32-bit int. Growing a file this way
    // adds zeros after the existing bytes, so headers and rows stay where they were.
    std::filesystem::resize_file(fileName, std::uintmax_t{1} << 36);
    const OwnedImage image = makeImage(3, 2);
    // Calls the loader directly instead of loadInto, which would need all the file's bytes in a
    // vector for its comparison.
    EXPECT_TRUE(loadBmpIntoImage(fileName, image.get()));
    EXPECT_EQ(pictureOf(image.get()), sample.picture);
}

TEST_F(BmpReaderTest, LoadBitmapTakesTheHeaderSizeAndRowsTheFileLacksStayZero) {
    const Sample sample = generatedTwentyFourBitSample(3, 3);
    const std::vector<std::uint8_t> bytes = encodeBmp(sample.fixture);
    // Each stored row takes 12 bytes with its padding, and the last one stored is the top of the
    // picture.
    writeBytes(fileName, truncated(bytes, bytes.size() - 12));  // the top row is missing

    const OwnedImage image{loadBitmap(fileName)};
    ASSERT_NE(image, nullptr);
    Picture expected = sample.picture;
    // These pixels are fully zero, alpha included, so they are neither opaque black nor the fill
    // colour that the other tests give their images.
    std::fill_n(expected.pixels.begin(), 3, 0x00000000);
    EXPECT_EQ(imageHeight(image.get()), 3);
    EXPECT_EQ(pictureOf(image.get()), expected);
}

// The top-down file decodes well into an image that already exists, but loadBitmap takes the image
// size from the header and gives no image for a negative height.
TEST_F(BmpReaderTest, LoadBitmapGivesTheEmptyHandleForSizesNoImageCanHave) {
    const std::vector<std::uint8_t> valid = encodeBmp(twentyFourBitSample().fixture);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"\"BM\" alone", {'B', 'M'}},
        {"negative height", encodeBmp(topDown(twentyFourBitSample()).fixture)},
        {"width 0", patched(valid, widthField, 0, 4)},
        {"width and height INT_MAX", patched(patched(valid, widthField, INT_MAX, 4), heightField, INT_MAX, 4)},
    };
    for (const auto& c : cases) {
        writeBytes(fileName, c.bytes);
        const OwnedImage image{loadBitmap(fileName)};
        EXPECT_EQ(image, nullptr) << c.name;
        // Asking the empty handle for its width is allowed and gives 0.
        EXPECT_EQ(imageWidth(image.get()), 0) << c.name;
    }
}

}  // namespace
