// platform/files.cpp - files over POSIX descriptors.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr mode_t newFilePermissions = 0644;

// Reads up to `count` bytes at `offset` (>= 0) and returns how many the file had.
std::size_t readFromFile(int descriptor, std::int64_t offset, unsigned char* target, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor, target + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Writes all of `bytes`, going on after a short write; false when a write
// fails or takes nothing.
bool writeAll(int descriptor, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The file open on `descriptor` when it is a regular file; anything else
// (a pipe, a device, a directory) is closed again and stays not open.
FileHandle keepRegularFile(int descriptor) {
    if (descriptor < 0) return {};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {};
    }
    return FileHandle{descriptor};
}

}  // namespace

FileHandle openForReading(const char* fileName) {
    // Non-blocking, so that a pipe under an image's name cannot stall start-up.
    return keepRegularFile(::open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

bool isFileOpen(FileHandle file) { return file.descriptor >= 0; }

std::int64_t fileLength(FileHandle file) {
    struct stat status {};
    if (!isFileOpen(file) || ::fstat(file.descriptor, &status) != 0) return 0;
    return status.st_size;
}

void readAt(FileHandle file, std::int64_t offset, void* bytes, std::size_t count) {
    auto* target = static_cast<unsigned char*>(bytes);
    std::size_t done = 0;
    if (isFileOpen(file) && offset >= 0) done = readFromFile(file.descriptor, offset, target, count);
    std::memset(target + done, 0, count - done);
}

FileHandle openForAppending(const char* fileName) {
    // Non-blocking and only a regular file, as for reading: a pipe or a device
    // under the log's name loses the line instead of stalling the process.
    return keepRegularFile(
        ::open(fileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, newFilePermissions));
}

// One write: a file that took part of the line is cut back to its length
// before it, so that the next line does not join onto the part.
bool writeLine(FileHandle file, std::string_view text) {
    if (!isFileOpen(file)) return false;
    std::string line{text};
    line.push_back('\n');
    struct stat before {};
    const bool sized = ::fstat(file.descriptor, &before) == 0;
    ssize_t wrote = -1;
    do {
        wrote = ::write(file.descriptor, line.data(), line.size());
    } while (wrote < 0 && errno == EINTR);
    if (wrote == static_cast<ssize_t>(line.size())) return true;
    // A file that cannot be cut back keeps the part; the line goes elsewhere all the same.
    [[maybe_unused]] const bool cutBack = wrote > 0 && sized && ::ftruncate(file.descriptor, before.st_size) == 0;
    return false;
}

void writeErrorLine(std::string_view text) {
    std::string line{text};
    line.push_back('\n');
    writeAll(STDERR_FILENO, line);
}

void closeFile(FileHandle& file) {
    if (!isFileOpen(file)) return;
    ::close(file.descriptor);
    file = {};
}
