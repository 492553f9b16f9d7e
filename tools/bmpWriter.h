// tools/bmpWriter.h - turns pixels into the bytes of an uncompressed 24-bit
// BMP file and writes bytes to disk, for the build-time artwork tool.
// Build tool: not part of the game; uses only the standard library.
//
// The file is a 14-byte file header, a 40-byte information header and the
// rows of blue, green, red bytes from the bottom row up, each row padded
// with zeros to a multiple of 4 bytes. Every number is little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes `pixels` (0xAARRGGBB, `width` * `height` of them, row after row
// from the top; alpha is dropped). Returns nothing when the size is not
// positive or does not match the pixel count.
std::vector<std::uint8_t> encodeBmp24(int width, int height,
                                      const std::vector<std::uint32_t>& pixels);

// Writes `bytes` to `path`, replacing any file there. False when the file
// could not be created or written completely.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
