// tests/presentation/bmpSuiteTest.cpp - every file of a public BMP test suite
// (tests/hardening/bmpsuite, good, questionable and bad files that nobody here
// wrote) through loadBitmap, the checks included, each with its outcome
// under the game's rules. Pictures are compared pixel by pixel with PIL, an
// independent decoder, run by tests/hardening/decodeWithPil.py; where the
// game's rules make a pixel differ from PIL's, the file names the rule.
// Presentation layer tests, on the headless backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"
#include "support/bmpFixture.h"
#include "support/scratchDirectory.h"

namespace {

const std::filesystem::path hardeningDirectory =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "hardening";
const std::filesystem::path suiteDirectory = hardeningDirectory / "bmpsuite";
constexpr const char* python = "/usr/bin/python3";

enum class Expected {
    picture,       // loaded; every pixel as PIL decodes the file, but for the file's named difference
    blackImage,    // the load refuses the pixel format or planes: the header's size, every pixel 0x00000000
    emptyHandle,   // the width or the height is not positive: no image
    emptyOrBlack,  // larger than most machines can hold: no image, or an image whose pixels are all 0x00000000
    compressed,    // the compression check fails: log line and status 255
    notBitmap,     // the signature check fails: log line and status 255
};

// The game's rules that make a loaded picture differ from PIL's.
enum class Difference {
    none,
    // 16 bits: PIL widens a 5-bit channel v to v * 255 / 31, the game to v * 8 + v / 4.
    fiveBitWidening,
    // 32 bits: PIL drops the fourth byte of a pixel, the game keeps it as the alpha.
    alphaByteKept,
    // The game reads 2^bits colour table entries whatever the colour-count field says, so
    // indices past the field's count take the bytes that follow the table as their colour.
    fullColourTable,
    // The game ignores the colour-count field, which PIL refuses here; PIL decodes the file
    // with the field set to 0 (2^bits entries), which changes nothing for the game.
    colourCountIgnored,
    // An information header of another size: the game reads the fields at the 40-byte
    // header's offsets and the colour table right after the header, which PIL refuses
    // here; PIL decodes the file rewritten with a 40-byte header holding the same fields.
    headerReadAsForty,
    // The file ends inside its pixel rows, which PIL refuses unless told to go on: the
    // complete rows are PIL's, the top rows that the file lacks stay 0x00000000.
    missingRowsBlack,
};

struct SuiteCase {
    const char* file;
    Expected expected;
    Difference difference = Difference::none;
};

// The suite's folder README describes each file.
const SuiteCase suiteCases[] = {
    {"b/badbitcount.bmp", Expected::blackImage},  // 30000 bits per pixel
    {"b/badbitssize.bmp", Expected::picture},
    {"b/baddens1.bmp", Expected::picture},
    {"b/baddens2.bmp", Expected::picture},
    {"b/badfilesize.bmp", Expected::picture},
    {"b/badheadersize.bmp", Expected::picture, Difference::headerReadAsForty},  // 66 bytes
    {"b/badpalettesize.bmp", Expected::picture, Difference::colourCountIgnored},
    {"b/badplanes.bmp", Expected::blackImage},  // 30000 planes
    {"b/badrle.bmp", Expected::compressed},
    {"b/badrle4.bmp", Expected::compressed},
    {"b/badrle4bis.bmp", Expected::compressed},
    {"b/badrle4ter.bmp", Expected::compressed},
    {"b/badrlebis.bmp", Expected::compressed},
    {"b/badrleter.bmp", Expected::compressed},
    {"b/badwidth.bmp", Expected::emptyHandle},                               // width -127
    {"b/pal8badindex.bmp", Expected::picture, Difference::fullColourTable},  // 101 entries
    {"b/reallybig.bmp", Expected::emptyOrBlack},                             // 3000000 x 2000000
    {"b/rgb16-880.bmp", Expected::compressed},
    {"b/rletopdown.bmp", Expected::compressed},
    {"b/shortfile.bmp", Expected::picture, Difference::missingRowsBlack},
    {"g/pal1.bmp", Expected::picture},
    {"g/pal1bg.bmp", Expected::picture},
    {"g/pal1wb.bmp", Expected::picture},
    {"g/pal4.bmp", Expected::picture},
    {"g/pal4gs.bmp", Expected::picture},
    {"g/pal4rle.bmp", Expected::compressed},
    {"g/pal8-0.bmp", Expected::picture},
    {"g/pal8.bmp", Expected::picture},
    {"g/pal8gs.bmp", Expected::picture},
    {"g/pal8nonsquare.bmp", Expected::picture},
    {"g/pal8os2.bmp", Expected::compressed},  // 12-byte header: offset 30 holds colour table bytes
    {"g/pal8rle.bmp", Expected::compressed},
    {"g/pal8topdown.bmp", Expected::emptyHandle},  // height -64
    {"g/pal8v4.bmp", Expected::picture},
    {"g/pal8v5.bmp", Expected::picture},
    {"g/pal8w124.bmp", Expected::picture},
    {"g/pal8w125.bmp", Expected::picture},
    {"g/pal8w126.bmp", Expected::picture},
    {"g/rgb16-565.bmp", Expected::compressed},
    {"g/rgb16-565pal.bmp", Expected::compressed},
    {"g/rgb16.bmp", Expected::picture, Difference::fiveBitWidening},
    {"g/rgb16bfdef.bmp", Expected::compressed},
    {"g/rgb24.bmp", Expected::picture},
    {"g/rgb24pal.bmp", Expected::picture},
    {"g/rgb32.bmp", Expected::picture, Difference::alphaByteKept},
    {"g/rgb32bf.bmp", Expected::compressed},
    {"g/rgb32bfdef.bmp", Expected::compressed},
    {"q/pal1huffmsb.bmp", Expected::compressed},
    {"q/pal1p1.bmp", Expected::picture},
    {"q/pal2.bmp", Expected::blackImage},  // 2 bits per pixel
    {"q/pal2color.bmp", Expected::blackImage},
    {"q/pal4rlecut.bmp", Expected::compressed},
    {"q/pal4rletrns.bmp", Expected::compressed},
    {"q/pal8offs.bmp", Expected::picture},
    {"q/pal8os2-hs.bmp", Expected::compressed},
    {"q/pal8os2-sz.bmp", Expected::compressed},
    {"q/pal8os2sp.bmp", Expected::compressed},
    {"q/pal8os2v2-16.bmp", Expected::picture, Difference::headerReadAsForty},  // 16 bytes
    {"q/pal8os2v2-40sz.bmp", Expected::picture},
    {"q/pal8os2v2-sz.bmp", Expected::picture},
    {"q/pal8os2v2.bmp", Expected::picture},
    {"q/pal8oversizepal.bmp", Expected::picture, Difference::colourCountIgnored},  // 300 entries
    {"q/pal8rlecut.bmp", Expected::compressed},
    {"q/pal8rletrns.bmp", Expected::compressed},
    {"q/rgb16-231.bmp", Expected::compressed},
    {"q/rgb16-3103.bmp", Expected::compressed},
    {"q/rgb16faketrns.bmp", Expected::picture, Difference::fiveBitWidening},
    {"q/rgb24jpeg.bmp", Expected::compressed},
    {"q/rgb24largepal.bmp", Expected::picture},
    {"q/rgb24lprof.bmp", Expected::picture},
    {"q/rgb24png.bmp", Expected::compressed},
    {"q/rgb24rle24.bmp", Expected::compressed},
    {"q/rgb32-111110.bmp", Expected::compressed},
    {"q/rgb32-7187.bmp", Expected::compressed},
    {"q/rgb32-xbgr.bmp", Expected::compressed},
    {"q/rgb32fakealpha.bmp", Expected::picture, Difference::alphaByteKept},
    {"q/rgb32h52.bmp", Expected::compressed},
    {"q/rgba16-1924.bmp", Expected::compressed},
    {"q/rgba16-4444.bmp", Expected::compressed},
    {"q/rgba16-5551.bmp", Expected::compressed},
    {"q/rgba32-1.bmp", Expected::compressed},
    {"q/rgba32-1010102.bmp", Expected::compressed},
    {"q/rgba32-2.bmp", Expected::compressed},
    {"q/rgba32-61754.bmp", Expected::compressed},
    {"q/rgba32-81284.bmp", Expected::compressed},
    {"q/rgba32abf.bmp", Expected::compressed},
    {"q/rgba32h56.bmp", Expected::compressed},
    {"q/rgba64.bmp", Expected::blackImage},  // 64 bits per pixel
    {"x/ba-bm.bmp", Expected::notBitmap},
};

// Little-endian fields of the file as the game reads them: past the end 0.
std::uint32_t fieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, int byteCount) {
    std::uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        if (offset + i < bytes.size()) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

void putField(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct Header {
    std::int64_t pixelOffset, infoHeaderBytes, width, height, bitsPerPixel, colourCount;
};

Header headerOf(const std::vector<std::uint8_t>& bytes) {
    return {fieldAt(bytes, 10, 4),
            fieldAt(bytes, 14, 4),
            static_cast<std::int32_t>(fieldAt(bytes, 18, 4)),
            static_cast<std::int32_t>(fieldAt(bytes, 22, 4)),
            fieldAt(bytes, 28, 2),
            fieldAt(bytes, 46, 4)};
}

// The same file with a 40-byte information header: the fields the game reads
// stay at their offsets, the colour table and pixels move with the header's end.
std::vector<std::uint8_t> withFortyByteHeader(const std::vector<std::uint8_t>& bytes) {
    const std::int64_t oldEnd = 14 + headerOf(bytes).infoHeaderBytes;
    std::vector<std::uint8_t> rewritten(bytes.begin(), bytes.begin() + std::min<std::int64_t>(oldEnd, 54));
    rewritten.resize(54, 0);
    rewritten.insert(rewritten.end(), bytes.begin() + oldEnd, bytes.end());
    putField(rewritten, 10, static_cast<std::uint32_t>(headerOf(bytes).pixelOffset + 54 - oldEnd));
    putField(rewritten, 14, 40);
    return rewritten;
}

struct Decoded {
    std::string refusal;  // empty when PIL decoded the file
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba, indices;  // top row first
};

Decoded refused(const std::string& why) {
    Decoded decoded;
    decoded.refusal = why;
    return decoded;
}

Decoded decodeWithPil(const std::vector<std::uint8_t>& bytes, bool truncated = false) {
    writeBytes("reference.bmp", bytes);
    // The script's path quoted for the shell: the checkout may lie in a folder with spaces.
    const std::string command = std::string(python) + " '" + (hardeningDirectory / "decodeWithPil.py").string() + "'" +
                                (truncated ? " --truncated" : "") + " reference.bmp";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return refused("cannot run " + command);
    std::vector<std::uint8_t> output;
    std::uint8_t chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        output.insert(output.end(), chunk, chunk + got);
    }
    if (pclose(pipe) != 0) return refused("the decoder failed: " + command);

    const auto lineEnd = std::find(output.begin(), output.end(), '\n');
    const std::string line(output.begin(), lineEnd);
    Decoded decoded;
    int indexed = 0;
    if (std::sscanf(line.c_str(), "%d %d %d", &decoded.width, &decoded.height, &indexed) != 3) return refused(line);
    const std::size_t pixels = static_cast<std::size_t>(decoded.width) * decoded.height;
    const auto rgbaStart = lineEnd + 1;
    if (static_cast<std::size_t>(output.end() - rgbaStart) != pixels * (indexed ? 5 : 4)) {
        return refused("short output: " + line);
    }
    decoded.rgba.assign(rgbaStart, rgbaStart + pixels * 4);
    decoded.indices.assign(rgbaStart + pixels * 4, output.end());
    return decoded;
}

std::uint32_t widenFiveBits(std::uint32_t value) { return value * 8 + value / 4; }

// What PIL's pixel becomes under the file's named difference.
std::uint32_t expectedPixel(const SuiteCase& c, const std::vector<std::uint8_t>& bytes, const Header& header,
                            const Decoded& pil, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * pil.width + x;
    std::uint32_t red = pil.rgba[4 * at], green = pil.rgba[4 * at + 1], blue = pil.rgba[4 * at + 2];
    std::uint32_t alpha = pil.rgba[4 * at + 3];
    const std::int64_t stride = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    const std::int64_t fileRow = header.height - 1 - y;
    switch (c.difference) {
    case Difference::fiveBitWidening:
        for (std::uint32_t* channel : {&red, &green, &blue}) {
            *channel = widenFiveBits(static_cast<std::uint32_t>(std::lround(*channel * 31.0 / 255.0)));
        }
        break;
    case Difference::alphaByteKept:
        alpha = fieldAt(bytes, static_cast<std::size_t>(header.pixelOffset + fileRow * stride + 4 * x + 3), 1);
        break;
    case Difference::fullColourTable:
        if (pil.indices.at(at) >= header.colourCount) {
            const std::size_t entry = static_cast<std::size_t>(14 + header.infoHeaderBytes + 4 * pil.indices[at]);
            return 0xFF000000 | fieldAt(bytes, entry, 3);
        }
        break;
    case Difference::missingRowsBlack:
        if (header.pixelOffset + fileRow * stride + (header.width * header.bitsPerPixel + 7) / 8 >
            static_cast<std::int64_t>(bytes.size())) {
            return 0x00000000;
        }
        break;
    default: break;
    }
    return alpha << 24 | red << 16 | green << 8 | blue;
}

class BmpSuiteTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
    }

    struct GameResult {
        Image image = nullptr;
        std::optional<int> endStatus;  // set when loadBitmap ended the process
        std::string logLine;
    };

    // The suite file loaded by the game under its own base name.
    GameResult loadWithTheGame(const SuiteCase& c) {
        const std::filesystem::path name = std::filesystem::path(c.file).filename();
        std::filesystem::copy_file(suiteDirectory / c.file, name, std::filesystem::copy_options::overwrite_existing);
        GameResult result;
        try {
            result.image = loadBitmap(name.c_str());
        } catch (const ProcessEnded& ended) {
            result.endStatus = ended.status;
            std::ifstream log("Protokoll.txt");
            std::getline(log, result.logLine);
        }
        return result;
    }

    void expectRefusal(const SuiteCase& c, const char* message) {
        const GameResult result = loadWithTheGame(c);
        destroyImage(result.image);
        EXPECT_EQ(result.endStatus, 255) << c.file;
        EXPECT_EQ(result.logLine, "07-21-2024 18:04:09 " + std::filesystem::path(c.file).filename().string() + message)
            << c.file;
    }

    void expectPicture(const SuiteCase& c) {
        const std::vector<std::uint8_t> bytes = readBytes(suiteDirectory / c.file);
        const Header header = headerOf(bytes);
        const GameResult result = loadWithTheGame(c);
        const Image image = result.image;
        ASSERT_NE(image, nullptr) << c.file;

        const Decoded plain = decodeWithPil(bytes);
        Decoded pil = plain;
        if (c.difference == Difference::colourCountIgnored) {
            std::vector<std::uint8_t> rewritten = bytes;
            putField(rewritten, 46, 0);
            pil = decodeWithPil(rewritten);
        }
        if (c.difference == Difference::headerReadAsForty) pil = decodeWithPil(withFortyByteHeader(bytes));
        if (c.difference == Difference::missingRowsBlack) pil = decodeWithPil(bytes, true);
        const bool pilRefusesTheFile = c.difference == Difference::colourCountIgnored ||
                                       c.difference == Difference::headerReadAsForty ||
                                       c.difference == Difference::missingRowsBlack;
        EXPECT_EQ(!plain.refusal.empty(), pilRefusesTheFile) << c.file << ": " << plain.refusal;
        ASSERT_EQ(pil.refusal, "") << c.file;
        ASSERT_EQ(imageWidth(image), pil.width) << c.file;
        ASSERT_EQ(imageHeight(image), pil.height) << c.file;

        int wrongPixels = 0;
        bool differsFromPil = false;
        for (int y = 0; y < pil.height; ++y) {
            for (int x = 0; x < pil.width; ++x) {
                const std::uint32_t shown = imageRow(image, y)[x];
                const std::uint32_t expected = expectedPixel(c, bytes, header, pil, x, y);
                differsFromPil |= shown != expectedPixel({c.file, c.expected}, bytes, header, pil, x, y);
                if (shown != expected && wrongPixels++ < 3) {
                    ADD_FAILURE() << c.file << " (" << x << ", " << y << "): " << std::hex << shown << ", expected "
                                  << expected;
                }
            }
        }
        EXPECT_EQ(wrongPixels, 0) << c.file;
        // A named difference must be one that shows, so the names stay true.
        if (c.difference != Difference::none && !pilRefusesTheFile) {
            EXPECT_TRUE(differsFromPil) << c.file;
        }
        destroyImage(image);
    }

    // Every pixel that exists is the fill 0x00000000; a giant image is
    // looked at where it can ever be drawn.
    void expectBlack(const SuiteCase& c, Image image) {
        const std::vector<std::uint8_t> bytes = readBytes(suiteDirectory / c.file);
        EXPECT_EQ(imageWidth(image), headerOf(bytes).width) << c.file;
        EXPECT_EQ(imageHeight(image), headerOf(bytes).height) << c.file;
        bool black = true;
        for (int y = 0; y < std::min(imageHeight(image), screenHeightPixels); ++y) {
            const std::uint32_t* row = imageRow(image, y);
            for (int x = 0; x < std::min(imageWidth(image), screenWidthPixels); ++x) black &= row[x] == 0;
        }
        EXPECT_TRUE(black) << c.file;
    }
};

TEST_F(BmpSuiteTest, EveryFileOfTheSuiteHasItsCase) {
    std::set<std::string> files, cases;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(suiteDirectory)) {
        if (entry.path().extension() == ".bmp") files.insert(entry.path().lexically_relative(suiteDirectory).string());
    }
    for (const SuiteCase& c : suiteCases) EXPECT_TRUE(cases.insert(c.file).second) << c.file << " twice";
    EXPECT_EQ(files, cases);
}

TEST_F(BmpSuiteTest, PicturesMatchTheIndependentDecoderButForTheirNamedDifference) {
    for (const SuiteCase& c : suiteCases) {
        if (c.expected == Expected::picture) expectPicture(c);
    }
}

TEST_F(BmpSuiteTest, FilesTheLoadRefusesStayBlackAndBadSizesGiveNoImage) {
    for (const SuiteCase& c : suiteCases) {
        if (c.expected != Expected::blackImage && c.expected != Expected::emptyHandle &&
            c.expected != Expected::emptyOrBlack) {
            continue;
        }
        const GameResult result = loadWithTheGame(c);
        EXPECT_EQ(result.endStatus, std::nullopt) << c.file;
        if (c.expected == Expected::emptyHandle) {
            EXPECT_EQ(result.image, nullptr) << c.file;
        }
        if (c.expected == Expected::blackImage) {
            ASSERT_NE(result.image, nullptr) << c.file;
        }
        if (result.image != nullptr) expectBlack(c, result.image);
        destroyImage(result.image);
    }
}

TEST_F(BmpSuiteTest, FilesTheChecksRefuseGiveTheirLogLineAndStatus255) {
    for (const SuiteCase& c : suiteCases) {
        if (c.expected == Expected::compressed) expectRefusal(c, " ist eine komprimierte Datei!");
        if (c.expected == Expected::notBitmap) expectRefusal(c, " ist keine Bitmap!");
        std::filesystem::remove("Protokoll.txt");
    }
}

}  // namespace
