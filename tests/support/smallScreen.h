// tests/support/smallScreen.h - a fixture whose screen is a few pixels wide,
// so a test can state every pixel. The screen outlives each test; TearDown
// gives it back at the game's size.
#pragma once

#include "platform/screen.h"
#include "support/scratchDirectory.h"

template <int widthPixels, int heightPixels>
class SmallScreenTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        openScreen(widthPixels, heightPixels, 32, 2);
    }
    void TearDown() override {
        openScreen(800, 700, 32, 2);
        ScratchDirectoryTest::TearDown();
    }
};
