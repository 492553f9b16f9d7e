// presentation/assetChecks.cpp - presence, signature and compression.

#include "presentation/assetChecks.h"

#include <string>

#include "platform/process.h"
#include "presentation/bmpFormat.h"
#include "presentation/errorLog.h"

namespace {

// Turns an image file's length and first bytes into either a verified head or the end of the
// process. findAssetFault only judges; checkImageFileAndReadHead reads, reports and ends.
constexpr int assetFaultStatus = 255;
constexpr std::uint32_t uncompressed = 0;

}  // namespace

std::optional<std::string_view> findAssetFault(std::int64_t fileBytes, std::span<const std::uint8_t> head) {
    // Must come first: a missing file's head reads as zeros, so the signature test would report it
    // as no bitmap.
    if (fileBytes == 0) return missingFileMessage;
    if (!hasBmpSignature(head)) return notBitmapMessage;
    if (littleEndianAt(head, bmpCompressionField, 4) != uncompressed) return compressedMessage;
    return std::nullopt;
}

BmpHead checkImageFileAndReadHead(std::string_view fileName, FileHandle& file) {
    const std::int64_t fileBytes = fileLength(file);
    BmpHead head;
    readAt(file, 0, head.data(), head.size());
    const std::optional<std::string_view> fault = findAssetFault(fileBytes, head);
    if (!fault) return head;
    std::string message{fileName};
    message.append(*fault);
    writeLogEntry(message);
    // Closed here because endProcess does not come back to the caller.
    closeFile(file);
    endProcess(assetFaultStatus);
}
