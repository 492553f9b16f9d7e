// presentation/assetChecks.cpp - presence, signature and compression.

#include "presentation/assetChecks.h"

#include <string>

#include "platform/process.h"
#include "presentation/bmpFormat.h"
#include "presentation/errorLog.h"

namespace {

constexpr int assetFaultStatus = 255;
constexpr std::uint32_t uncompressed = 0;

}  // namespace

std::optional<std::string_view> findAssetFault(FileHandle file) {
    if (fileLength(file) == 0) return missingFileMessage;
    if (readByteAt(file, bmpSignatureOffset) != bmpSignature[0] ||
        readByteAt(file, bmpSignatureOffset + 1) != bmpSignature[1]) {
        return notBitmapMessage;
    }
    if (readUint32At(file, bmpCompressionField) != uncompressed) return compressedMessage;
    return std::nullopt;
}

void checkImageFile(std::string_view fileName, FileHandle& file) {
    const std::optional<std::string_view> fault = findAssetFault(file);
    if (!fault) return;
    std::string message{fileName};
    message.append(*fault);
    writeLogEntry(message);
    closeFile(file);
    endProcess(assetFaultStatus);
}
