// The line the error log takes: the date and time from one reading, every
// field padded, the message written as it is, appended after the last byte,
// and only ever into a regular file; the same line on standard error when
// the log does not take it whole. Written by a failed image check, as the
// game writes it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/checkedLoad.h"
#include "support/fileSizeLimit.h"
#include "support/standardError.h"

namespace {

using ErrorLogTest = CheckedLoadTest;

// Date and time come from one reading, so a line written at midnight
// cannot pair one day's time with the next day's date.
TEST_F(ErrorLogTest, TheLineTakesDateAndTimeFromOneReadingAndPadsEveryField) {
    setLocalClock(LocalDate{12, 31, 999}, LocalTimeOfDay{23, 59, 59});
    EXPECT_EQ(load("gelb.bmp"), 255);
    EXPECT_EQ(readLog(), "12-31-0999 23:59:59 gelb.bmp ist nicht vorhanden!\n");
    EXPECT_EQ(clockReadings(), 1);
}

TEST_F(ErrorLogTest, TheFileNameIsWrittenAsItIsNeverAsAFormat) {
    EXPECT_EQ(load("%s%n%d.bmp"), 255);
    EXPECT_EQ(readLog(), "01-02-2025 03:04:05 %s%n%d.bmp ist nicht vorhanden!\n");
}

TEST_F(ErrorLogTest, NewLinesAreAppendedAfterTheLastByte) {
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

constexpr const char* rotMissingLine = "01-02-2025 03:04:05 rot.bmp ist nicht vorhanden!\n";
// The same line on standard error, where the game's own lines begin so.
const std::string rotMissingOnStandardError = std::string("Viererreihe: ") + rotMissingLine;

// Only a regular file takes the line. Anything else under the log's name is
// left alone, without waiting for it: a pipe nobody reads would otherwise
// hold the process with its window open. The line goes to standard error.
TEST_F(ErrorLogTest, ALogThatIsNoRegularFileLeavesTheLineOnStandardError) {
    const std::pair<const char*, void (*)()> cases[] = {
        {"a directory", [] { std::filesystem::create_directory("Protokoll.txt"); }},
        {"a pipe nobody reads", [] { ASSERT_EQ(mkfifo("Protokoll.txt", 0644), 0); }},
    };
    for (const auto& [name, makeLog] : cases) {
        std::filesystem::remove_all("Protokoll.txt");
        makeLog();
        StandardErrorCapture standardError;
        EXPECT_EQ(load("rot.bmp"), 255) << name;
        EXPECT_EQ(standardError.take(), rotMissingOnStandardError) << name;
        EXPECT_FALSE(std::filesystem::is_regular_file("Protokoll.txt")) << name;
    }
}

TEST_F(ErrorLogTest, APipeWithAReaderIsNoLogEither) {
    ASSERT_EQ(mkfifo("Protokoll.txt", 0644), 0);
    const int reader = ::open("Protokoll.txt", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    StandardErrorCapture standardError;
    EXPECT_EQ(load("rot.bmp"), 255);
    EXPECT_EQ(standardError.take(), rotMissingOnStandardError);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
    ::close(reader);
}

// A full disk: the line goes to standard error whenever the log did not take
// all of it, and only then; the log keeps whole lines only, so that the
// next line does not join onto a part of this one.
TEST_F(ErrorLogTest, ALineTheFullDiskCutsShortGoesToStandardErrorWholeAndNotIntoTheLog) {
    const std::string old = "07-21-2024 18:04:09 gelb.bmp ist keine Bitmap!\n";
    const std::string line = rotMissingLine;
    const struct {
        const char* name;
        std::size_t room;  // bytes past the old line
        std::string logged;
        std::string onStandardError;
    } cases[] = {
        {"room for the line", line.size(), line, ""},
        {"room for all but the line feed", line.size() - 1, "", rotMissingOnStandardError},
        {"room for the date", 11, "", rotMissingOnStandardError},
        {"no room", 0, "", rotMissingOnStandardError},
    };
    for (const auto& c : cases) {
        {
            std::ofstream log("Protokoll.txt", std::ios::binary | std::ios::trunc);
            log << old;
        }
        StandardErrorCapture standardError;
        {
            FileSizeLimit disk(old.size() + c.room);
            EXPECT_EQ(load("rot.bmp"), 255) << c.name;
        }
        EXPECT_EQ(standardError.take(), c.onStandardError) << c.name;
        EXPECT_EQ(readLog(), old + c.logged) << c.name;
    }
}

}  // namespace
