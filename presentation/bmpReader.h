// presentation/bmpReader.h - BMP file bytes to the pixels of an image.
// Presentation layer.
//
// Reads uncompressed BMPs of 1, 4, 8 (colour table), 16 (5-5-5), 24 and 32
// bits per pixel. The file's bytes are untrusted: no header value makes the
// reader read outside the file or write outside the image.
#pragma once

#include "platform/image.h"

// Opens `fileName` and stores its pixels into `image`: the top-left part the
// two have in common, the rows of the file that are complete; every other
// pixel keeps its value. Returns false, leaving the image unchanged, when the
// file cannot be opened, does not begin with "BM", ends inside its headers,
// has more than 1 plane, a width of 0 or less, a height of 0, or a pixel
// format other than the six above; also when `image` is empty.
bool loadBmpIntoImage(const char* fileName, Image image);
