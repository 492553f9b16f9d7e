// The three tests on every image file, the log line a failure leaves in
// "Protokoll.txt", and the end of the process with status 255.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/screen.h"
#include "presentation/assetChecks.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"
#include "support/bmpFixture.h"
#include "support/gameFixture.h"

namespace {

std::string readLog() {
    std::ifstream log("Protokoll.txt", std::ios::binary);
    std::stringstream content;
    content << log.rdbuf();
    return content.str();
}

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
    std::vector<std::uint8_t> bytes(length, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    return bytes;
}

class AssetCheckTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
        setLocalClock(LocalDate{1, 2, 2025}, LocalTimeOfDay{3, 4, 5});
    }

    // Loads `name`; the exit status, or -1 when loadBitmap returned.
    int load(const char* name) {
        try {
            destroyImage(loadBitmap(name));
        } catch (const ProcessEnded& ended) {
            return ended.status;
        }
        return -1;
    }
};

struct BadFileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool present;
    const char* message;  // nullptr: the file passes
};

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
        const std::optional<std::string_view> expected =
            c.message == nullptr ? std::nullopt : std::optional<std::string_view>{c.message};
        EXPECT_EQ(findAssetFault(static_cast<std::int64_t>(c.bytes.size()), c.bytes), expected)
            << c.name << ": the same bytes in memory";
    }
}

// Date and time come from one reading, so a line written at midnight
// cannot pair one day's time with the next day's date.
TEST_F(AssetCheckTest, TheLineTakesDateAndTimeFromOneReadingAndPadsEveryField) {
    setLocalClock(LocalDate{12, 31, 999}, LocalTimeOfDay{23, 59, 59});
    EXPECT_EQ(load("gelb.bmp"), 255);
    EXPECT_EQ(readLog(), "12-31-0999 23:59:59 gelb.bmp ist nicht vorhanden!\n");
    EXPECT_EQ(clockReadings(), 1);
}

TEST_F(AssetCheckTest, TheFileNameIsWrittenAsItIsNeverAsAFormat) {
    EXPECT_EQ(load("%s%n%d.bmp"), 255);
    EXPECT_EQ(readLog(), "01-02-2025 03:04:05 %s%n%d.bmp ist nicht vorhanden!\n");
}

TEST_F(AssetCheckTest, NewLinesAreAppendedAfterTheLastByte) {
    const std::pair<const char*, const char*> cases[] = {
        {"a line feed at the end", "07-21-2024 18:04:09 gelb.bmp ist keine Bitmap!\n"},
        {"no line feed at the end", "alter Inhalt"},
    };
    for (const auto& [name, old] : cases) {
        {
            std::ofstream log("Protokoll.txt", std::ios::binary | std::ios::trunc);
            log << old;
        }
        EXPECT_EQ(load("rot.bmp"), 255) << name;
        EXPECT_EQ(readLog(), std::string(old) + "01-02-2025 03:04:05 rot.bmp ist nicht vorhanden!\n") << name;
    }
}

// Only a regular file takes the line. Anything else under the log's name is
// left alone, without waiting for it: a pipe nobody reads would otherwise
// hold the process with its window open.
TEST_F(AssetCheckTest, ALogThatIsNoRegularFileLosesTheLineButTheStatusIs255) {
    const std::pair<const char*, void (*)()> cases[] = {
        {"a directory", [] { std::filesystem::create_directory("Protokoll.txt"); }},
        {"a pipe nobody reads", [] { ASSERT_EQ(mkfifo("Protokoll.txt", 0644), 0); }},
    };
    for (const auto& [name, makeLog] : cases) {
        std::filesystem::remove_all("Protokoll.txt");
        makeLog();
        EXPECT_EQ(load("rot.bmp"), 255) << name;
        EXPECT_FALSE(std::filesystem::is_regular_file("Protokoll.txt")) << name;
    }
}

TEST_F(AssetCheckTest, APipeWithAReaderIsNoLogEither) {
    ASSERT_EQ(mkfifo("Protokoll.txt", 0644), 0);
    const int reader = ::open("Protokoll.txt", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(load("rot.bmp"), 255);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
    ::close(reader);
}

using AssetCheckGameTest = GameTest;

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

TEST_F(AssetCheckGameTest, AGoodStartLeavesNoLog) {
    scriptCloseButton(0);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_FALSE(std::filesystem::exists("Protokoll.txt"));
}

}  // namespace
