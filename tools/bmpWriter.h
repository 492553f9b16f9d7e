// tools/bmpWriter.h - the bytes of an uncompressed BMP file, and writing
// bytes to disk. The build-time artwork tool saves its pictures with it; the
// tests' and benchmarks' BMP fixture builds its files on it.
// Build tool: not part of the game; uses only the standard library.
//
//   offset  0  "BM"                      14  information header size
//           2  file size                 18  width (signed)
//           6  two reserved fields, 0    22  height (signed; > 0: bottom row first)
//          10  offset of pixel rows      26  planes      28  bits per pixel
//                                        30  compression code
//                                        34  bytes of pixel rows
//                                        38  pixels per metre across, 42 down
//                                        46  colour table entries
//                                        50  important colours (0: all)
//   14 + information header size: the colour table, 4 bytes an entry
//   (blue, green, red, 0); at the pixel offset: the rows, each padded with
//   zeros to a multiple of 4 bytes. Every number is little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a file is written from, every field as it is to stand in the file,
// so a test can also write one the game must refuse.
struct BmpContents {
    std::int32_t width = 1;
    std::int32_t height = 1;  // > 0: rows bottom-up, < 0: top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint16_t planes = 1;
    std::uint32_t compression = 0;
    std::uint32_t infoHeaderBytes = 40;
    std::vector<std::uint32_t> colourTable;  // 0x00RRGGBB entries
    // Pixel rows in file order, each without padding (see encodeBmpRow).
    std::vector<std::vector<std::uint8_t>> fileRows;
    std::int64_t pixelOffset = -1;  // -1: right after the headers and the colour table
};

// The whole file. The fields of the 40-byte information header are written
// whatever size it claims; a larger one is filled with zeros. The parts go
// in the order of the picture above, each over the bytes of the ones before
// where they overlap, and the file ends with the last row: a pixel offset
// inside the headers or the colour table cuts them off there.
std::vector<std::uint8_t> encodeBmp(const BmpContents& contents);

// One row as the file stores it, without its padding. At 1, 4 and 8 bits
// `values` are colour table indices, the leftmost pixel in a byte's highest
// bits; at 16, 24 and 32 bits they are 0xAARRGGBB pixels, stored as 5-5-5
// (the low bits of each channel dropped), as blue, green, red, and as blue,
// green, red, alpha.
std::vector<std::uint8_t> encodeBmpRow(const std::vector<std::uint32_t>& values, int bitsPerPixel);

// A 24-bit file of `pixels` (0xAARRGGBB, `width` * `height` of them, row
// after row from the top; alpha is dropped). Returns nothing when the size
// is not positive or does not match the pixel count.
std::vector<std::uint8_t> encodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);

// Writes `bytes` to `path`, replacing any file there. False when the file
// could not be created or written completely.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
