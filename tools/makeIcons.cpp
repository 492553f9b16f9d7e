// tools/makeIcons.cpp - the build-time tool that draws the game's icon in
// every size of the icon theme and saves each as a PNG file.
// Usage: makeIcons OUTPUT_DIR SIZE... writes OUTPUT_DIR/SIZExSIZE/apps/viererreihe.png
// for each SIZE (in pixels), creating folders as needed. Exits with status 1
// and a message on standard error when an argument is bad or a file cannot
// be written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/bmpWriter.h"
#include "tools/pngWriter.h"
#include "tools/tokenIcon.h"

namespace {

constexpr int largestIconPixels = 1024;

// The size in `text`, or 0 when it is not a whole number from 1 to largestIconPixels.
int iconSizeOf(const std::string& text) {
    std::size_t used = 0;
    int size = 0;
    try {
        size = std::stoi(text, &used);
    } catch (const std::exception&) {
        return 0;
    }
    return used == text.size() && size > 0 && size <= largestIconPixels ? size : 0;
}

// Draws and saves the icon of `sizePixels`; says why on standard error and
// returns false when it cannot.
bool saveIcon(const std::filesystem::path& themeDirectory, int sizePixels) {
    const std::string sizeName = std::to_string(sizePixels) + "x" + std::to_string(sizePixels);
    const std::filesystem::path directory = themeDirectory / sizeName / "apps";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "makeIcons: cannot create %s: %s\n", directory.string().c_str(), error.message().c_str());
        return false;
    }
    const std::string path = (directory / "viererreihe.png").string();
    if (!writeFile(path, encodePng(sizePixels, sizePixels, drawTokenIcon(sizePixels)))) {
        std::fprintf(stderr, "makeIcons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount < 3) {
        std::fprintf(stderr, "usage: makeIcons OUTPUT_DIR SIZE...\n");
        return 1;
    }
    for (int i = 2; i < argumentCount; ++i) {
        const int size = iconSizeOf(arguments[i]);
        if (size == 0) {
            std::fprintf(stderr, "makeIcons: %s is not an icon size (1..%d pixels)\n", arguments[i], largestIconPixels);
            return 1;
        }
        if (!saveIcon(arguments[1], size)) {
            return 1;
        }
    }
    return 0;
}
