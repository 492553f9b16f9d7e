// presentation/bmpFormat.h - byte positions in a BMP file, and reading its
// little-endian fields from the file's bytes.
// Presentation layer: plain arithmetic on bytes, no files.
//
//   offset  0  "BM"                    14  information header size
//           2  file size               18  width (signed)
//           6  two reserved fields     22  height (signed; > 0: bottom row first)
//          10  offset of pixel rows    26  planes      28  bits per pixel
//                                      30  compression code
// Bytes past the end of the file read as 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr std::int64_t bmpSignatureOffset = 0;
constexpr std::int64_t bmpPixelOffsetField = 10;
constexpr std::int64_t bmpFileHeaderBytes = 14;
constexpr std::int64_t bmpInfoHeaderSizeField = 14;
constexpr std::int64_t bmpWidthField = 18;
constexpr std::int64_t bmpHeightField = 22;
constexpr std::int64_t bmpPlanesField = 26;
constexpr std::int64_t bmpBitsPerPixelField = 28;
constexpr std::int64_t bmpCompressionField = 30;
constexpr std::int64_t bmpBasicInfoHeaderBytes = 40;
constexpr std::uint8_t bmpSignature[2] = {'B', 'M'};

// The first bytes of a file, up to the end of the compression code: all the
// fields the checks, the image size and the header parsing read.
constexpr std::size_t bmpHeadBytes = bmpCompressionField + 4;
using BmpHead = std::array<std::uint8_t, bmpHeadBytes>;

// The unsigned little-endian number in the `byteCount` (1..4) bytes at
// `offset` of `bytes`, a file's first bytes; a byte past their end reads as 0.
std::uint32_t littleEndianAt(std::span<const std::uint8_t> bytes, std::int64_t offset, int byteCount);

inline std::int32_t signedAt(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return static_cast<std::int32_t>(littleEndianAt(bytes, offset, 4));
}

// True when the bytes begin with "BM".
inline bool hasBmpSignature(std::span<const std::uint8_t> bytes) {
    return littleEndianAt(bytes, bmpSignatureOffset, 1) == bmpSignature[0] &&
           littleEndianAt(bytes, bmpSignatureOffset + 1, 1) == bmpSignature[1];
}
