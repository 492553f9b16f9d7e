// presentation/bmpFormat.h - byte positions in a BMP file, and reading its
// little-endian fields from an open file.
// Presentation layer.
//
//   offset  0  "BM"                    14  information header size
//           2  file size               18  width (signed)
//           6  two reserved fields     22  height (signed; > 0: bottom row first)
//          10  offset of pixel rows    26  planes      28  bits per pixel
//                                      30  compression code
// Bytes past the end of the file read as 0.
#pragma once

#include <cstdint>

#include "platform/files.h"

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

std::uint8_t readByteAt(FileHandle file, std::int64_t offset);
std::uint16_t readUint16At(FileHandle file, std::int64_t offset);
std::uint32_t readUint32At(FileHandle file, std::int64_t offset);
std::int32_t readInt32At(FileHandle file, std::int64_t offset);
