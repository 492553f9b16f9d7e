// bench/support/scratchFiles.cpp - the scratch directory under the system's
// temporary directory.

#include "support/scratchFiles.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Empty means no directory exists yet; both functions below test for that.
std::filesystem::path scratchDirectory;

}  // namespace

std::string scratchPath(const std::string& fileName) {
    if (scratchDirectory.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "viererreihe-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        scratchDirectory = pattern;
    }
    return (scratchDirectory / fileName).string();
}

void removeScratchDirectory() {
    if (scratchDirectory.empty()) return;
    std::filesystem::remove_all(scratchDirectory);
    // Without this, a later scratchPath would name files in the deleted directory.
    scratchDirectory.clear();
}
