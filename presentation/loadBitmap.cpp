// presentation/loadBitmap.cpp - checks, size, create, load.

#include "presentation/loadBitmap.h"

#include "presentation/assetChecks.h"
#include "presentation/bmpFormat.h"
#include "presentation/bmpReader.h"

namespace {

constexpr std::uint32_t loadFillColour = 0x00000000;
constexpr int imageBitsPerPixel = 32;

}  // namespace

Image createImageForBmp(std::span<const std::uint8_t> head) {
    return createImage(signedAt(head, bmpWidthField), signedAt(head, bmpHeightField), loadFillColour,
                       imageBitsPerPixel);
}

Image loadBitmap(const char* fileName) {
    FileHandle file = openForReading(fileName);
    const BmpHead head = checkImageFileAndReadHead(fileName, file);
    closeFile(file);
    Image image = createImageForBmp(head);
    loadBmpIntoImage(fileName, image);
    return image;
}
