// The three tests on every image file, the log line a failure leaves in
// "Protokoll.txt", and the end of the process with status 255. (How the log
// is written is errorLogTest.cpp's.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/assetChecks.h"
#include "support/bmpFixture.h"
#include "support/checkedLoad.h"
#include "support/gameFixture.h"

namespace {

// A 2 x 2 bitmap whose six bytes a row are two 24-bit pixels. The caller chooses nothing but the
// compression field, so a fault found in the result comes from that field.
std::vector<std::uint8_t> validBmp(std::uint32_t compression) {
    BmpContents fixture;
    fixture.width = 2;
    fixture.height = 2;
    fixture.compression = compression;
    fixture.fileRows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    return encodeBmp(fixture);
}

// "BM" and zeros up to `length` bytes.
std::vector<std::uint8_t> bmCutAt(std::size_t length) {
    // `length` has to be at least 2, because both signature bytes are written without a check. At
    // 32 the file ends after two of the four bytes of the compression field, which starts at
    // offset 30.
    std::vector<std::uint8_t> bytes(length, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    return bytes;
}

using AssetCheckTest = CheckedLoadTest;

// When `present` is false no file is written, but the empty `bytes` still go through the check in
// memory.
struct BadFileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool present;
    const char* message;  // nullptr: the file passes
};

// Compression 0x01000000 is stored as 0, 0, 0, 1, so a check of the low byte or the low half alone
// would let it pass.
TEST_F(AssetCheckTest, EachBadFileGivesItsMessageAndStatus255) {
    const BadFileCase cases[] = {
        {"missing", {}, false, " ist nicht vorhanden!"},
        {"empty", {}, true, " ist nicht vorhanden!"},
        {"one byte B", {'B'}, true, " ist keine Bitmap!"},
        {"lower-case bm", {'b', 'm', 0, 0}, true, " ist keine Bitmap!"},
        {"MB", {'M', 'B'}, true, " ist keine Bitmap!"},
        {"compression 1", validBmp(1), true, " ist eine komprimierte Datei!"},
        {"compression 2", validBmp(2), true, " ist eine komprimierte Datei!"},
        {"compression 3", validBmp(3), true, " ist eine komprimierte Datei!"},
        {"compression only in its top byte", validBmp(0x01000000), true, " ist eine komprimierte Datei!"},
        {"exactly BM passes", {'B', 'M'}, true, nullptr},
        {"BM with half a compression field, both bytes 0, passes", bmCutAt(32), true, nullptr},
        {"compression 0 passes", validBmp(0), true, nullptr},
    };
    for (const BadFileCase& c : cases) {
        // A log left by the case before would break the passing cases, which expect no log at all.
        std::filesystem::remove("Protokoll.txt");
        std::filesystem::remove("rot.bmp");
        if (c.present) writeBytes("rot.bmp", c.bytes);
        const int status = load("rot.bmp");
        if (c.message == nullptr) {
            EXPECT_EQ(status, -1) << c.name;
            EXPECT_FALSE(std::filesystem::exists("Protokoll.txt")) << c.name;
        } else {
            EXPECT_EQ(status, 255) << c.name;
            EXPECT_EQ(readLog(), std::string("01-02-2025 03:04:05 rot.bmp") + c.message + "\n") << c.name;
        }
        EXPECT_EQ(std::filesystem::exists("rot.bmp"), c.present) << c.name << ": the check never creates the file";
        // A string_view must not be built from a null pointer, so nullptr becomes nullopt first.
        // The views then compare by text, not by address.
        const std::optional<std::string_view> expected =
            c.message == nullptr ? std::nullopt : std::optional<std::string_view>{c.message};
        EXPECT_EQ(findAssetFault(static_cast<std::int64_t>(c.bytes.size()), c.bytes), expected)
            << c.name << ": the same bytes in memory";
    }
}

using AssetCheckGameTest = GameTest;

// Two files are bad here, one missing and one without a signature. The list of opened files ends
// at rot.bmp, which shows that Pfeil.bmp was not reached.
TEST_F(AssetCheckGameTest, OnlyTheFirstBadFileIsReportedAndNothingIsDrawn) {
    std::filesystem::remove("rot.bmp");
    writeBytes("Pfeil.bmp", {'x'});
    EXPECT_EQ(runHeadlessGame(), 255);
    const std::string log = readLog();
    EXPECT_NE(log.find(" rot.bmp ist nicht vorhanden!\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(openedFiles(), (std::vector<std::string>{"Spielfeld.bmp", "Spielfeld.bmp", "rot.bmp"}));
    EXPECT_TRUE(wasWindowOpened()) << "the window opens before the first check";
    EXPECT_TRUE(recordedFrames().empty());
    EXPECT_TRUE(destroyedImages().empty()) << "the normal shutdown does not run";
}

// The close button is scripted before the run, since runHeadlessGame returns only when the game
// has ended.
TEST_F(AssetCheckGameTest, AGoodStartLeavesNoLog) {
    scriptCloseButton(0);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_FALSE(std::filesystem::exists("Protokoll.txt"));
}

}  // namespace
