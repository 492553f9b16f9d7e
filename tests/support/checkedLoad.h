// tests/support/checkedLoad.h - loading one image file as the game does, its
// checks and their log line included, at a fixed local time; and reading the
// log back. For the tests of the checks and of the log they write.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"
#include "support/scratchDirectory.h"

// All of "Protokoll.txt"; empty when there is none.
inline std::string readLog() {
    std::ifstream log("Protokoll.txt", std::ios::binary);
    std::stringstream content;
    content << log.rdbuf();
    return content.str();
}

// The screen at the game's size and the local clock at 01-02-2025 03:04:05.
class CheckedLoadTest : public ScratchDirectoryTest {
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
