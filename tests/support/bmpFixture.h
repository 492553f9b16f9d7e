// tests/support/bmpFixture.h - small BMP files made byte by byte in tests,
// with every header field under the test's control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpFixture {
    std::int32_t width = 1;
    std::int32_t height = 1;  // > 0: rows bottom-up, < 0: top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint16_t planes = 1;
    std::uint32_t compression = 0;
    std::uint32_t infoHeaderBytes = 40;
    std::vector<std::uint32_t> colourTable;  // 0x00RRGGBB entries, written as blue, green, red, 0
    // Pixel rows in file order, each without padding; encodeBmp pads each to
    // a multiple of 4 bytes.
    std::vector<std::vector<std::uint8_t>> fileRows;
    std::int64_t pixelOffset = -1;  // -1: right after the headers and the colour table
};

std::vector<std::uint8_t> encodeBmp(const BmpFixture& fixture);

// A 32-bit BMP (fourth byte = alpha) of `pixels` 0xAARRGGBB, top row first.
std::vector<std::uint8_t> encodeBmp32(int width, int height, const std::vector<std::uint32_t>& pixels);

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& path);
