// tests/support/bmpFixture.h - BMP files for tests and benchmarks, made with
// the artwork tool's encoder (tools/bmpWriter.h): files with every header
// field under the test's control (BmpContents and encodeBmp), pictures in
// every pixel format the game reads, and bytes to and from disk.
//
// The colour tables of the indexed formats, and how a picture's pixel is
// reduced to an index: at 1 bit black and white, by brightness; at 4 bits
// red, green and blue each on (from 64) or off, all at half or full strength
// (full from an average of 160); at 8 bits a cube of the top 3 bits of red,
// 3 of green and 2 of blue. Rows go bottom-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bmpWriter.h"

constexpr int bmpBitDepths[] = {1, 4, 8, 16, 24, 32};

// A file of `pixels` (0xAARRGGBB, `width` x `height`, top row first) in
// `bitsPerPixel` (one of bmpBitDepths), each pixel reduced to what the
// format holds: an index as above at 1 to 8 bits, 5 bits a channel at 16;
// 24 bits drop the alpha and 32 bits keep it as the fourth byte.
std::vector<std::uint8_t> encodeBmpPicture(int width, int height, const std::vector<std::uint32_t>& pixels,
                                           int bitsPerPixel);

// Writes `bytes` to `path`; throws when that fails.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& path);
