// tools/makeArtwork.cpp - the build-time tool that draws the game's six
// pictures and saves them as 24-bit BMP files, under the names the game
// loads them by (presentation/gameAssets.h).
// Usage: makeArtwork OUTPUT_DIR (created when missing). Exits with status 1
// and a message on standard error when a file cannot be written.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "presentation/gameAssets.h"
#include "tools/artwork.h"
#include "tools/bmpWriter.h"

namespace {

// Saves one picture as `directory`/`fileName`; says why on standard error
// and returns false when it cannot.
bool savePicture(const std::filesystem::path& directory, const char* fileName, int width, int height,
                 const std::vector<std::uint32_t>& pixels) {
    const std::string path = (directory / fileName).string();
    if (!writeFile(path, encodeBmp24(width, height, pixels))) {
        std::fprintf(stderr, "makeArtwork: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: makeArtwork OUTPUT_DIR\n");
        return 1;
    }
    const std::filesystem::path directory = arguments[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "makeArtwork: cannot create %s: %s\n", directory.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    // Tokens lie on the rim of a hole, arrows on the strip.
    const bool saved =
        savePicture(directory, backgroundFileName, screenWidthPixels, screenHeightPixels, drawBackground()) &&
        savePicture(directory, redTokenFileName, centredTokenPixels, centredTokenPixels,
                    drawToken(centredTokenPixels, TokenColour::red, holeRimColour)) &&
        savePicture(directory, yellowTokenFileName, centredTokenPixels, centredTokenPixels,
                    drawToken(centredTokenPixels, TokenColour::yellow, holeRimColour)) &&
        savePicture(directory, neutralArrowFileName, centredArrowWidthPixels, arrowHeightPixels,
                    drawArrow(ArrowKind::neutral, stripColour)) &&
        savePicture(directory, yellowArrowFileName, centredArrowWidthPixels, arrowHeightPixels,
                    drawArrow(ArrowKind::yellow, stripColour)) &&
        savePicture(directory, redArrowFileName, centredArrowWidthPixels, arrowHeightPixels,
                    drawArrow(ArrowKind::red, stripColour));
    return saved ? 0 : 1;
}
