// platform/headless/headlessTraces.cpp - which files were opened and which
// images destroyed, in order, for tests to look at.
//
// The linker puts these in front of the platform's own openForReading and
// destroyImage (--wrap, see cmake/sources.cmake) wherever code outside the
// platform's own file calls them; each notes the call and does the real one.
// The game's backend has nothing of this.

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/headlessState.h"
#include "platform/image.h"

// The real operations, and the names the linker gives the wrapped calls.
FileHandle realOpenForReading(const char* fileName) asm("__real_openForReading");
void realDestroyImage(Image image) asm("__real_destroyImage");
FileHandle tracedOpenForReading(const char* fileName) asm("__wrap_openForReading");
void tracedDestroyImage(Image image) asm("__wrap_destroyImage");

namespace {

struct Traces {
    std::vector<std::string> openedFiles;
    std::vector<Image> destroyedImages;
};

Traces traces;

}  // namespace

FileHandle tracedOpenForReading(const char* fileName) {
    traces.openedFiles.emplace_back(fileName);
    return realOpenForReading(fileName);
}

void tracedDestroyImage(Image image) {
    if (image != nullptr) traces.destroyedImages.push_back(image);
    realDestroyImage(image);
}

void resetHeadlessTraces() { traces = Traces{}; }

const std::vector<std::string>& openedFiles() { return traces.openedFiles; }
const std::vector<Image>& destroyedImages() { return traces.destroyedImages; }
