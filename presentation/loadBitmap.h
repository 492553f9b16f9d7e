// presentation/loadBitmap.h - one image file to one image: the file is read
// here, and presentation/bmpReader.h decodes its bytes.
// Presentation layer.
#pragma once

#include "platform/image.h"

// Tests the file (see assetChecks.h; a failed test ends the process with
// status 255), creates an image of the size in its header filled with black
// (0x00000000) and loads the file's pixels into it with loadBmpIntoImage.
// The handle is empty when the size is not positive or too large to hold.
// Needs an open screen. Called six times at start-up by the frame loop.
Image loadBitmap(const char* fileName);

// Stores the pixels of the BMP file named `fileName`, which it opens, reads
// and closes, into `image`, as decodeBmp does (bmpReader.h): it reads the
// file's head, then the bytes up to the last one the decoding uses, each
// byte once and never more than the file has. Returns false, leaving the
// image unchanged, when the file cannot be opened, when planBmpDecoding
// refuses it, or when its bytes cannot be held in memory.
bool loadBmpIntoImage(const char* fileName, Image image);
