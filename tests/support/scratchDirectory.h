// tests/support/scratchDirectory.h - a fresh working directory per test,
// since the game reads its images from and writes its log to the working
// directory; and a headless platform reset for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ScratchDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path directory;

private:
    std::filesystem::path previous;
};
