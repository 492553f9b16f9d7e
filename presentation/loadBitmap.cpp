// presentation/loadBitmap.cpp - checks, size, create, load: the file
// operations of loading, around the reader's work on the bytes.

#include "presentation/loadBitmap.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "platform/files.h"
#include "presentation/assetChecks.h"
#include "presentation/bmpFormat.h"
#include "presentation/bmpReader.h"

namespace {

constexpr std::uint32_t loadFillColour = 0x00000000;
constexpr int imageBitsPerPixel = 32;

// The image loadBitmap makes for a file whose head is `head`: the header's
// width and height, filled with black.
Image createImageForBmp(const BmpHead& head) {
    return createImage(signedAt(head, bmpWidthField), signedAt(head, bmpHeightField), loadFillColour,
                       imageBitsPerPixel);
}

// The first `count` bytes of the open `file`, whose head was read already:
// those come from `head`, only the rest from the file. nullptr when they
// cannot be held in memory.
std::unique_ptr<std::uint8_t[]> readFirstBytes(FileHandle file, const BmpHead& head, std::size_t count) {
    std::unique_ptr<std::uint8_t[]> bytes{new (std::nothrow) std::uint8_t[count]};
    if (bytes == nullptr) return nullptr;
    const std::size_t fromHead = std::min(count, head.size());
    std::copy_n(head.begin(), fromHead, bytes.get());
    readAt(file, static_cast<std::int64_t>(fromHead), bytes.get() + fromHead, count - fromHead);
    return bytes;
}

}  // namespace

bool loadBmpIntoImage(const char* fileName, Image image) {
    FileHandle file = openForReading(fileName);
    BmpHead head;
    readAt(file, 0, head.data(), head.size());
    const std::optional<BmpDecoding> decoding = planBmpDecoding(head, fileLength(file), image);
    bool loaded = decoding.has_value();
    if (loaded) {
        const auto count = static_cast<std::size_t>(decoding->bytesToRead);
        const std::unique_ptr<std::uint8_t[]> bytes = readFirstBytes(file, head, count);
        loaded = bytes != nullptr;
        if (loaded) decodeBmp(*decoding, {bytes.get(), count});
    }
    closeFile(file);
    return loaded;
}

Image loadBitmap(const char* fileName) {
    FileHandle file = openForReading(fileName);
    const BmpHead head = checkImageFileAndReadHead(fileName, file);
    closeFile(file);
    Image image = createImageForBmp(head);
    loadBmpIntoImage(fileName, image);
    return image;
}
