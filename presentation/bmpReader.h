// presentation/bmpReader.h - BMP file bytes to the pixels of an image.
// Presentation layer.
//
// Reads uncompressed BMPs of 1, 4, 8 (colour table), 16 (5-5-5), 24 and 32
// bits per pixel. The file's bytes are untrusted: no header value makes the
// reader read outside the file or write outside the image.
#pragma once

#include <cstdint>
#include <span>

#include "platform/image.h"

// Stores the pixels of the BMP file whose bytes are `file` into `image`: the
// top-left part the two have in common, the rows of the file that are
// complete; every other pixel keeps its value. Returns false, leaving the
// image unchanged, when the file does not begin with "BM", ends inside its
// headers, has more than 1 plane, a width of 0 or less, a height of 0, or a
// pixel format other than the six above; also when `image` is empty.
bool decodeBmp(std::span<const std::uint8_t> file, Image image);

// The same for the file named `fileName`, which it opens, reads and closes:
// it reads the headers, then the bytes up to the last one the decoding uses,
// each byte once and never more than the file has. Also false when the file
// cannot be opened, or its bytes cannot be held in memory.
bool loadBmpIntoImage(const char* fileName, Image image);
