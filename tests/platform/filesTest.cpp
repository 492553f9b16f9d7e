// tests/platform/filesTest.cpp - opening for reading (regular files only,
// never created, never waiting), reading with zeros past the end, appending
// lines and whether they got through, lines on standard error, and handles
// that are not open.
// Platform layer tests, in a scratch working directory.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "support/bmpFixture.h"
#include "support/fileSizeLimit.h"
#include "support/scratchDirectory.h"
#include "support/standardError.h"

namespace {

// Runs the file functions on real files in a scratch directory and compares what they return, and
// what is then on disk, with known bytes. Reading tests go through readBuffer, which starts from
// this filler value, and larger reads are checked against a computed byte pattern. Appending tests
// write lines through a handle, close it and read the file back by name. Handles that failed to
// open or were closed are passed to the same functions, which must accept them.
constexpr std::uint8_t untouched = 0xAA;  // what a buffer holds before a read

// The filler makes zeros meaningful: a zero in the result was written by readAt. With a buffer of
// zeros, a read that left the tail alone would pass unnoticed.
std::vector<std::uint8_t> readBuffer(FileHandle file, std::int64_t offset, std::size_t count) {
    std::vector<std::uint8_t> bytes(count, untouched);
    readAt(file, offset, bytes.data(), bytes.size());
    return bytes;
}

// Built from the byte range rather than a C string, so zero bytes in the file stay in the result.
std::string contentsOf(const char* fileName) {
    const std::vector<std::uint8_t> bytes = readBytes(fileName);
    return {bytes.begin(), bytes.end()};
}

using FilesTest = ScratchDirectoryTest;

TEST_F(FilesTest, OnlyAnExistingRegularFileOpensForReading) {
    ASSERT_TRUE(std::filesystem::create_directory("folder"));
    // This FIFO has no writer, and a plain blocking open for reading would wait until one appears.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const struct {
        const char* name;
        const char* fileName;
    } cases[] = {
        {"missing file", "missing.bmp"},
        {"directory", "folder"},
        {"FIFO", "pipe"},
    };
    for (const auto& c : cases) {
        // Run the open aside, so that one that waits for a writer fails the
        // test instead of hanging it.
        auto opening = std::async(std::launch::async, [&c] { return openForReading(c.fileName); });
        // The limit only decides when to report a failure. The future must still be collected
        // below, and that would block for as long as the open does.
        if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << ": opening waited";
            // Opening a FIFO for writing with O_NONBLOCK succeeds when a reader is there and fails
            // at once otherwise, so the cleanup cannot hang either.
            const int writer = ::open(c.fileName, O_WRONLY | O_NONBLOCK);  // releases the waiting open
            if (writer >= 0) ::close(writer);
        }
        FileHandle file = opening.get();
        EXPECT_FALSE(isFileOpen(file)) << c.name;
        // A handle that did not open still answers: length 0, reads of zeros, and a close without
        // effect. Callers need no separate path for it.
        EXPECT_EQ(fileLength(file), 0) << c.name;
        EXPECT_EQ(readBuffer(file, 0, 4), std::vector<std::uint8_t>(4, 0)) << c.name;
        closeFile(file);
    }
    EXPECT_FALSE(std::filesystem::exists("missing.bmp")) << "opening for reading created the file";
}

TEST_F(FilesTest, AnEmptyRegularFileIsOpenWithLengthZero) {
    writeBytes("empty.bmp", {});
    FileHandle file = openForReading("empty.bmp");
    EXPECT_TRUE(isFileOpen(file));
    EXPECT_EQ(fileLength(file), 0);
    EXPECT_EQ(readBuffer(file, 0, 2), std::vector<std::uint8_t>(2, 0));
    closeFile(file);
}

TEST_F(FilesTest, BytesTheFileDoesNotHaveReadAsZero) {
    const std::vector<std::uint8_t> contents = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    writeBytes("data.bin", contents);
    FileHandle file = openForReading("data.bin");
    ASSERT_TRUE(isFileOpen(file));
    EXPECT_EQ(fileLength(file), 10);

    // An offset of 2^40 would become 0 if cut to 32 bits and give 10, 11, 12 instead of zeros. A
    // negative offset yields zeros throughout: from -2, the third byte would lie at offset 0, yet
    // 10 is not expected there.
    const struct {
        const char* name;
        std::int64_t offset;
        std::size_t count;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"whole file", 0, 10, contents},
        {"middle", 3, 2, {13, 14}},
        {"last byte", 9, 1, {19}},
        {"running over the end", 7, 6, {17, 18, 19, 0, 0, 0}},
        {"at the end", 10, 3, {0, 0, 0}},
        {"far past the end", std::int64_t{1} << 40, 3, {0, 0, 0}},
        {"before the start", -2, 3, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(readBuffer(file, c.offset, c.count), c.expected) << c.name;
    closeFile(file);
    EXPECT_EQ(readBytes("data.bin"), contents) << "reading changed the file";
}

// Longer than three blocks of 65536 bytes (196608), so the reads below can cross a block's end,
// exceed a block and run over the file's end.
constexpr std::size_t patternFileBytes = 200000;

// The first term alone repeats every 256 bytes; the division breaks that up. With seed 0, offset 0
// gives 0, offset 256 gives 1 and offset 65536 gives 5, so bytes taken from the wrong block show.
// The seed shifts the whole pattern to tell files apart.
std::uint8_t patternByte(std::size_t offset, std::uint8_t seed) {
    return static_cast<std::uint8_t>(offset * 7 + offset / 251 + seed);
}

void writePatternFile(const char* name, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(patternFileBytes);
    for (std::size_t i = 0; i < patternFileBytes; ++i) bytes[i] = patternByte(i, seed);
    writeBytes(name, bytes);
}

// The expected result of a read, with zeros past the file's end: 30 bytes from 199990 are 10
// pattern bytes and 20 zeros. The offset must not be negative, as it is cast to an unsigned type.
std::vector<std::uint8_t> patternBytes(std::int64_t offset, std::size_t count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(count, 0);
    for (std::size_t i = 0; i < count && static_cast<std::size_t>(offset) + i < patternFileBytes; ++i) {
        bytes[i] = patternByte(static_cast<std::size_t>(offset) + i, seed);
    }
    return bytes;
}

// What a read returns must not depend on what was read before, from this
// file or another.
TEST_F(FilesTest, ReadsGiveTheFilesBytesWhateverWasReadBefore) {
    // The order matters: reads move forward, jump back, exceed a block and return to the first
    // byte, so that data kept from an earlier read would be exposed if used wrongly.
    const struct {
        const char* name;
        std::int64_t offset;
        std::size_t count;
    } reads[] = {
        {"a header field", 10, 4},
        {"a row", 54, 2400},
        {"across a block's end", 65530, 20},
        {"back near the start", 3, 5},
        {"larger than a block", 70000, 100000},
        {"over the file's end", 199990, 30},
        {"past the end", 250000, 8},
        {"the first byte again", 0, 1},
    };
    writePatternFile("one.bin", 0);
    writePatternFile("two.bin", 99);
    FileHandle one = openForReading("one.bin");
    FileHandle two = openForReading("two.bin");
    // Alternating between the files at the same offset puts a read of the other file before nearly
    // every read. Bytes mixed up between the two would be off by the seed, 99.
    for (const auto& read : reads) {
        EXPECT_EQ(readBuffer(one, read.offset, read.count), patternBytes(read.offset, read.count, 0)) << read.name;
        EXPECT_EQ(readBuffer(two, read.offset, read.count), patternBytes(read.offset, read.count, 99)) << read.name;
    }
    closeFile(one);
    closeFile(two);

    // The same name with new bytes, opened anew, reads the new bytes.
    writePatternFile("one.bin", 55);
    // Both handles are closed by now, so the system may hand out the same descriptor number again.
    // Neither name nor number may bring back bytes of the earlier contents.
    FileHandle again = openForReading("one.bin");
    for (const auto& read : reads) {
        EXPECT_EQ(readBuffer(again, read.offset, read.count), patternBytes(read.offset, read.count, 55)) << read.name;
    }
    closeFile(again);
}

TEST_F(FilesTest, AppendingCreatesTheFileOrKeepsWhatItHolds) {
    FileHandle created = openForAppending("new.log");
    ASSERT_TRUE(isFileOpen(created));
    EXPECT_TRUE(std::filesystem::exists("new.log"));
    EXPECT_EQ(contentsOf("new.log"), "");
    EXPECT_TRUE(writeLine(created, "first"));
    EXPECT_TRUE(writeLine(created, ""));
    closeFile(created);
    FileHandle reopened = openForAppending("new.log");
    // The length is given because a C string would end at the zero byte. The line must be written
    // by length too: a, zero, 0xFF and the line feed are 4 of the 11 bytes expected below.
    writeLine(reopened, std::string_view{"a\0\xFF", 3});
    closeFile(reopened);
    EXPECT_EQ(contentsOf("new.log"), std::string("first\n\na\0\xFF\n", 11));

    // Existing bytes stay, and nothing is put between them and the new line.
    writeBytes("old.log", {'o', 'l', 'd'});
    FileHandle existing = openForAppending("old.log");
    ASSERT_TRUE(isFileOpen(existing));
    writeLine(existing, "new");
    closeFile(existing);
    EXPECT_EQ(contentsOf("old.log"), "oldnew\n");
}

// A disk with room for part of the line takes that part, and the line has
// not got through.
TEST_F(FilesTest, AWriteTellsWhetherTheWholeLineReachedTheFile) {
    const struct {
        const char* name;
        rlim_t room;  // bytes past the 3 the file holds
        bool whole;
        std::string contents;
    } cases[] = {
        {"room for the line and more", 100, true, "oldline\n"},
        {"room for exactly the line", 5, true, "oldline\n"},
        // A part of a line is cut away again: the next line would join onto it.
        {"room for all but the line feed", 4, false, "old"},
        {"room for part of it", 2, false, "old"},
        {"no room at all", 0, false, "old"},
    };
    for (const auto& c : cases) {
        writeBytes("full.log", {'o', 'l', 'd'});
        FileHandle file = openForAppending("full.log");
        ASSERT_TRUE(isFileOpen(file));
        bool whole = false;
        {
            FileSizeLimit disk(3 + c.room);
            whole = writeLine(file, "line");
        }
        closeFile(file);
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(contentsOf("full.log"), c.contents) << c.name;
    }
}

TEST_F(FilesTest, AnErrorLineReachesStandardErrorAsItIs) {
    StandardErrorCapture standardError;
    // The %s must come out unchanged, so the text may not serve as a format string. Its 10 bytes
    // include a zero, and with two line feeds the capture holds 12.
    writeErrorLine(std::string_view{"Zeile %s\0\xFF", 10});
    writeErrorLine("");
    EXPECT_EQ(standardError.take(), std::string("Zeile %s\0\xFF\n\n", 12));
}

TEST_F(FilesTest, TwoAppendingHandlesBothWriteAtTheEnd) {
    // Both handles are opened while the file is empty. If each kept its own write position, "two"
    // would start at offset 0 and overwrite "one"; each write has to go to the current end.
    FileHandle first = openForAppending("shared.log");
    FileHandle second = openForAppending("shared.log");
    writeLine(first, "one");
    writeLine(second, "two");
    writeLine(first, "three");
    closeFile(first);
    closeFile(second);
    EXPECT_EQ(contentsOf("shared.log"), "one\ntwo\nthree\n");
}

TEST_F(FilesTest, AHandleThatIsNotOpenTakesNoWritesAndClosesAsANoOp) {
    // Appending creates a missing file but not missing folders, so this open fails and leaves
    // nothing behind.
    FileHandle nowhere = openForAppending("no/such/folder/error.log");
    EXPECT_FALSE(isFileOpen(nowhere));
    EXPECT_FALSE(writeLine(nowhere, "lost"));
    closeFile(nowhere);
    EXPECT_FALSE(isFileOpen(nowhere));
    EXPECT_FALSE(std::filesystem::exists("no"));

    // A handle closed twice must not close the file that reused its descriptor.
    writeBytes("a.bin", {1});
    writeBytes("b.bin", {2});
    FileHandle a = openForReading("a.bin");
    ASSERT_TRUE(isFileOpen(a));
    // Closing has to mark the handle itself as not open; the second close further down relies on
    // that.
    closeFile(a);
    EXPECT_FALSE(isFileOpen(a));
    // POSIX gives out the lowest free descriptor, so this open normally receives the number that
    // was just released.
    FileHandle b = openForReading("b.bin");
    ASSERT_TRUE(isFileOpen(b));
    // If the handle still held its old number, this would close b's file, and the length and byte
    // checks below would fail.
    closeFile(a);
    EXPECT_TRUE(isFileOpen(b));
    EXPECT_EQ(fileLength(b), 1);
    EXPECT_EQ(readBuffer(b, 0, 1), std::vector<std::uint8_t>{2});
    closeFile(b);
}

}  // namespace
