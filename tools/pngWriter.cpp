// tools/pngWriter.cpp - writes PNG files with uncompressed (stored) deflate
// blocks for the build-time icon maker.
#include "tools/pngWriter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t bitsPerChannel = 8;
constexpr std::uint8_t colourTypeRgba = 6;
constexpr std::uint8_t deflateCompression = 0;
constexpr std::uint8_t adaptiveFiltering = 0;
constexpr std::uint8_t noInterlace = 0;
constexpr std::uint8_t filterNone = 0;
constexpr std::size_t bytesPerPixel = 4;

// zlib header: deflate with a 32 KiB window, no dictionary, fastest level;
// (0x78 * 256 + 0x01) is a multiple of 31 as the format demands.
constexpr std::uint8_t zlibMethodAndWindow = 0x78;
constexpr std::uint8_t zlibFlags = 0x01;
static_assert((zlibMethodAndWindow * 256 + zlibFlags) % 31 == 0);

constexpr std::size_t storedBlockMaxBytes = 65535;
constexpr std::uint8_t storedBlock = 0x00;      // BTYPE 00 in bits 1-2
constexpr std::uint8_t lastStoredBlock = 0x01;  // and BFINAL in bit 0
constexpr std::uint32_t adlerModulus = 65521;
constexpr std::size_t adlerBytesBeforeModulo = 5552;  // the most that cannot overflow 32 bits

constexpr std::array<std::uint32_t, 256> crc32Table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        }
        table[n] = value;
    }
    return table;
}();

void putUint16LittleEndian(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putUint32BigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Appends a chunk: length, `type` (four letters), `data`, CRC-32 of type and data.
void putChunk(std::vector<std::uint8_t>& bytes, std::string_view type, std::span<const std::uint8_t> data) {
    putUint32BigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = bytes.size();
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    putUint32BigEndian(bytes, computeCrc32(std::span(bytes).subspan(typeStart)));
}

// The rows as PNG filters them: a filter byte before each row of red,
// green, blue and alpha bytes.
std::vector<std::uint8_t> scanlinesOf(int width, int height, const std::vector<std::uint32_t>& pixels) {
    const std::size_t columns = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(height) * (1 + columns * bytesPerPixel));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        rows.push_back(filterNone);
        for (std::size_t x = 0; x < columns; ++x) {
            const std::uint32_t pixel = pixels[y * columns + x];
            rows.push_back(static_cast<std::uint8_t>((pixel >> 16) & 0xFF));
            rows.push_back(static_cast<std::uint8_t>((pixel >> 8) & 0xFF));
            rows.push_back(static_cast<std::uint8_t>(pixel & 0xFF));
            rows.push_back(static_cast<std::uint8_t>(pixel >> 24));
        }
    }
    return rows;
}

// A zlib stream holding `data` in stored blocks. `data` is never empty here
// (a picture has at least one row), so there is always a last block.
std::vector<std::uint8_t> storedZlibStream(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> stream = {zlibMethodAndWindow, zlibFlags};
    for (std::size_t start = 0; start < data.size(); start += storedBlockMaxBytes) {
        const std::size_t length = std::min(storedBlockMaxBytes, data.size() - start);
        stream.push_back(start + length == data.size() ? lastStoredBlock : storedBlock);
        putUint16LittleEndian(stream, static_cast<std::uint16_t>(length));
        putUint16LittleEndian(stream, static_cast<std::uint16_t>(~length & 0xFFFF));
        const auto block = data.subspan(start, length);
        stream.insert(stream.end(), block.begin(), block.end());
    }
    putUint32BigEndian(stream, computeAdler32(data));
    return stream;
}

}  // namespace

std::uint32_t computeCrc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc = crc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t computeAdler32(std::span<const std::uint8_t> bytes) {
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    while (!bytes.empty()) {
        const std::size_t run = std::min(bytes.size(), adlerBytesBeforeModulo);
        for (const std::uint8_t byte : bytes.first(run)) {
            low += byte;
            high += low;
        }
        low %= adlerModulus;
        high %= adlerModulus;
        bytes = bytes.subspan(run);
    }
    return (high << 16) | low;
}

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    std::vector<std::uint8_t> header;
    putUint32BigEndian(header, static_cast<std::uint32_t>(width));
    putUint32BigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {bitsPerChannel, colourTypeRgba, deflateCompression, adaptiveFiltering, noInterlace});

    const std::vector<std::uint8_t> imageData = storedZlibStream(scanlinesOf(width, height, pixels));

    std::vector<std::uint8_t> bytes(pngSignature.begin(), pngSignature.end());
    putChunk(bytes, "IHDR", header);
    putChunk(bytes, "IDAT", imageData);
    putChunk(bytes, "IEND", {});
    return bytes;
}
