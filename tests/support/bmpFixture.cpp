// tests/support/bmpFixture.cpp - writing BMP fixtures.

#include "support/bmpFixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void putUint16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putUint32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const BmpFixture& fixture) {
    const std::size_t headers = 14 + fixture.infoHeaderBytes;
    const std::size_t tableEnd = headers + 4 * fixture.colourTable.size();
    const std::size_t pixelOffset = fixture.pixelOffset >= 0 ? static_cast<std::size_t>(fixture.pixelOffset) : tableEnd;
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(std::max<std::size_t>(tableEnd, pixelOffset), 54), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putUint32(bytes, 10, static_cast<std::uint32_t>(pixelOffset));
    putUint32(bytes, 14, fixture.infoHeaderBytes);
    putUint32(bytes, 18, static_cast<std::uint32_t>(fixture.width));
    putUint32(bytes, 22, static_cast<std::uint32_t>(fixture.height));
    putUint16(bytes, 26, fixture.planes);
    putUint16(bytes, 28, fixture.bitsPerPixel);
    putUint32(bytes, 30, fixture.compression);
    for (std::size_t i = 0; i < fixture.colourTable.size(); ++i) {
        putUint32(bytes, headers + 4 * i, fixture.colourTable[i] & 0x00FFFFFF);
    }
    bytes.resize(pixelOffset);
    for (const auto& row : fixture.fileRows) {
        bytes.insert(bytes.end(), row.begin(), row.end());
        bytes.resize(bytes.size() + (4 - row.size() % 4) % 4, 0);
    }
    putUint32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> encodeBmp32(int width, int height, const std::vector<std::uint32_t>& pixels) {
    BmpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.bitsPerPixel = 32;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
            for (int shift : {0, 8, 16, 24}) row.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
        fixture.fileRows.push_back(row);
    }
    return encodeBmp(fixture);
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
