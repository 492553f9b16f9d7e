// presentation/bmpFormat.cpp - little-endian field reads.

#include "presentation/bmpFormat.h"

std::uint8_t readByteAt(FileHandle file, std::int64_t offset) {
    std::uint8_t byte = 0;
    readAt(file, offset, &byte, 1);
    return byte;
}

std::uint16_t readUint16At(FileHandle file, std::int64_t offset) {
    std::uint8_t bytes[2];
    readAt(file, offset, bytes, sizeof bytes);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t readUint32At(FileHandle file, std::int64_t offset) {
    std::uint8_t bytes[4];
    readAt(file, offset, bytes, sizeof bytes);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int32_t readInt32At(FileHandle file, std::int64_t offset) {
    return static_cast<std::int32_t>(readUint32At(file, offset));
}
