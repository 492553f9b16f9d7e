// presentation/loadBitmap.cpp - checks, size, create, load.

#include "presentation/loadBitmap.h"

#include "presentation/assetChecks.h"
#include "presentation/bmpFormat.h"
#include "presentation/bmpReader.h"

namespace {

constexpr std::uint32_t loadFillColour = 0x00000000;
constexpr int imageBitsPerPixel = 32;

}  // namespace

Image loadBitmap(const char* fileName) {
    FileHandle file = openForReading(fileName);
    checkImageFile(fileName, file);
    const std::int32_t width = readInt32At(file, bmpWidthField);
    const std::int32_t height = readInt32At(file, bmpHeightField);
    closeFile(file);
    Image image = createImage(width, height, loadFillColour, imageBitsPerPixel);
    loadBmpIntoImage(fileName, image);
    return image;
}
