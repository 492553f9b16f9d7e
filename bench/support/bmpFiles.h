// bench/support/bmpFiles.h - BMP files of every pixel format the game reads,
// made from one picture, for timing the loader against SDL's.
//
// 1, 4 and 8 bits carry a colour table (black and white; 16 colours, one bit
// of red, green and blue plus a bright bit; a 3-3-2 colour cube), 16 bits is
// 5-5-5, 24 bits blue-green-red and 32 bits blue-green-red-alpha with alpha
// 0xFF. Rows go bottom-up, each padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int bmpBitDepths[] = {1, 4, 8, 16, 24, 32};

// The bytes of a BMP file of `pixels` (0x??RRGGBB, `width` x `height`, top row
// first) in `bitsPerPixel` (one of bmpBitDepths), the colours reduced to what
// the format holds.
std::vector<std::uint8_t> encodeBmpFile(int width, int height, const std::vector<std::uint32_t>& pixels,
                                        int bitsPerPixel);

// Writes the bytes to `path`; false when that fails.
bool writeBmpFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
