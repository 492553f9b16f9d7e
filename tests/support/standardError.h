// tests/support/standardError.h - what the code under test writes to
// standard error while a capture is in place: descriptor 2 goes into a pipe
// (no file, so that a limit on file sizes cannot touch it) and comes back
// when the capture is taken. Holds up to a pipe's buffer (64 KiB).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

class StandardErrorCapture {
public:
    StandardErrorCapture() {
        EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        saved = ::dup(STDERR_FILENO);
        ::dup2(pipe[1], STDERR_FILENO);
        ::close(pipe[1]);
    }

    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    ~StandardErrorCapture() { take(); }

    // Gives descriptor 2 back and returns all that was written to it since
    // the capture began; "" once taken.
    std::string take() {
        if (saved < 0) return "";
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
        std::string written;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0)
            written.append(buffer, static_cast<std::size_t>(got));
        ::close(pipe[0]);
        return written;
    }

private:
    int pipe[2] = {-1, -1};
    int saved = -1;
};
