// presentation/bmpFormat.cpp - little-endian field reads.

#include "presentation/bmpFormat.h"

// Adds the bytes lowest first, whatever the machine's byte order: 0x36 then 0x01 give 0x0136.
// Offsets outside the span, negative ones included, contribute 0.
std::uint32_t littleEndianAt(std::span<const std::uint8_t> bytes, std::int64_t offset, int byteCount) {
    std::uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        const std::int64_t at = offset + i;
        if (at >= 0 && at < static_cast<std::int64_t>(bytes.size())) {
            value |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(at)]) << (8 * i);
        }
    }
    return value;
}
