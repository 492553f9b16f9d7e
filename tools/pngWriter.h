// tools/pngWriter.h - turns pixels with alpha into the bytes of a PNG file,
// for the build-time icon maker.
// Build tool: not part of the game; uses only the standard library.
//
// The file is the 8-byte PNG signature and three chunks (length, type, data,
// CRC-32 of type and data): IHDR (8 bits per channel, red, green, blue,
// alpha), one IDAT and IEND. IDAT holds a zlib stream: the two header bytes,
// the rows (each a filter byte 0 and the row's bytes) in stored deflate
// blocks of at most 65535 bytes, and the Adler-32 of the rows. Multi-byte
// numbers are big-endian, except each stored block's LEN and NLEN.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The CRC-32 PNG chunks end with (ISO 3309, reflected polynomial 0xEDB88320).
std::uint32_t computeCrc32(std::span<const std::uint8_t> bytes);

// The Adler-32 a zlib stream ends with.
std::uint32_t computeAdler32(std::span<const std::uint8_t> bytes);

// Encodes `pixels` (0xAARRGGBB with AA the opacity, 0xFF opaque, colours not
// premultiplied; `width` * `height` of them, row after row from the top).
// Returns nothing when the size is not positive or does not match the
// pixel count.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint32_t>& pixels);
