// platform/files.h - the few file operations the game needs.
// Platform layer: calls nothing above it.
//
// A file that could not be opened is simply not open, has length 0, reads as
// zeros and takes no writes; only a write tells whether it got through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct FileHandle {
    int descriptor = -1;
};

// Opens an existing regular file for reading; never creates, truncates or
// changes it, and never waits (a pipe or a directory stays not open).
// Its symbol is its plain name, so the headless backend's link can put its
// trace in front of it by that name (--wrap, cmake/sources.cmake).
FileHandle openForReading(const char* fileName) asm("openForReading");
bool isFileOpen(FileHandle file);
std::int64_t fileLength(FileHandle file);

// Reads `count` bytes from `offset`; bytes the file does not have read as 0.
void readAt(FileHandle file, std::int64_t offset, void* bytes, std::size_t count);

// Opens a regular file for appending, creating it empty when absent; never
// waits (a pipe, a device or a directory stays not open).
FileHandle openForAppending(const char* fileName);

// Writes the bytes of `text` as they are, then one line feed, in one write.
// True when the whole line reached the file; false when the file is not
// open or took only part of it or none (a full disk, a limit on the file's
// size), and then the file is left as it was before: no part of a line.
bool writeLine(FileHandle file, std::string_view text);

// Writes `text` and one line feed to standard error, in one write where the
// line fits one.
void writeErrorLine(std::string_view text);

// Closing a file that is not open does nothing.
void closeFile(FileHandle& file);
