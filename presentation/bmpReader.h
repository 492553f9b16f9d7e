// presentation/bmpReader.h - BMP file bytes to the pixels of an image: what a
// file's head says must be read for one image, and the decoding of those
// bytes.
// Presentation layer: works on bytes only; the file is read by the loader
// (presentation/loadBitmap.cpp).
//
// Reads uncompressed BMPs of 1, 4, 8 (colour table), 16 (5-5-5), 24 and 32
// bits per pixel. The file's bytes are untrusted: no header value makes the
// reader read outside the bytes it asked for or write outside the image.
// Every size is worked out in 64 bits, where each stays far from overflow:
// width < 2^31, bits <= 32, offsets < 2^33.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/image.h"

// What decoding one file into one image takes, worked out once from the
// file's head and length.
struct BmpDecoding {
    Image image;  // where the pixels go
    int bitsPerPixel;
    std::int64_t colourTableOffset;  // read only for 1, 4 and 8 bits
    std::int64_t pixelOffset;        // of the first row in the file
    std::int64_t strideBytes;        // from one row to the next, padding included
    std::int64_t fileRows;           // |height|
    bool bottomUp;                   // height > 0: the file's first row is the picture's bottom row
    int rowPixels;                   // pixels decoded in each row: the smaller of the two widths
    // The rows decoded, in file order [firstFileRow, endFileRow): those the
    // image takes that the file holds whole. Rows follow each other evenly,
    // so the first row the file no longer holds ends them.
    std::int64_t firstFileRow;
    std::int64_t endFileRow;
    // How many of the file's first bytes the decoding reads: up to the end of
    // the colour table or of the last row decoded; never more than the file has.
    std::int64_t bytesToRead;
};

// What decoding into `image` the file of `fileBytes` bytes whose first bytes
// are `head` takes (bytes past the end of `head` read as 0). Nothing when
// the load refuses the file: it does not begin with "BM", ends inside its
// headers, has more than 1 plane, a width of 0 or less, a height of 0, or a
// pixel format other than the six above; nothing also when `image` is empty.
std::optional<BmpDecoding> planBmpDecoding(std::span<const std::uint8_t> head, std::int64_t fileBytes, Image image);

// Stores the pixels of the file into decoding.image: the top-left part the
// two have in common, the rows of the file that are complete; every other
// pixel keeps its value. `bytes` are the file's first decoding.bytesToRead
// bytes.
void decodeBmp(const BmpDecoding& decoding, std::span<const std::uint8_t> bytes);
