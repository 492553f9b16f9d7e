// tests/support/scratchDirectory.cpp - entering and removing the scratch directory.

#include "support/scratchDirectory.h"

#include <cstdlib>

#include "platform/headless/headless.h"

// Moves each test into a new empty directory and back out again, remembering the old one in
// between.
void ScratchDirectoryTest::SetUp() {
    resetHeadless();
    previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "viererreihe-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);
}

void ScratchDirectoryTest::TearDown() {
    // Leaves the directory before it is removed.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
}
