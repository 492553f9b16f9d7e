// tests/support/fileSizeLimit.h - a disk that is full past a given size, for
// as long as the object lives: the process may make no file larger than
// `bytes` (RLIMIT_FSIZE), so a write that reaches the limit takes only what
// fits and the next one fails (EFBIG), as on a full disk (ENOSPC). SIGXFSZ,
// which would end the process there, is ignored meanwhile.
#pragma once

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }

private:
    rlimit saved{};
    void (*savedHandler)(int) = SIG_DFL;
};
