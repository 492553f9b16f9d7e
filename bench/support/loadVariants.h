// bench/support/loadVariants.h - the image files the load benchmarks time, in
// each format and size, and their load by the game's loadBitmap.
#pragma once

#include <string>

// The game's background in each bit depth of bmpBitDepths, written once.
std::string formatFile(int bitsPerPixel);

// A 24-bit file `width` pixels wide and 7/8 of that high, written once.
std::string sizedFile(int width);

// The game's six image files, as the frame loop loads them (in the working
// directory).
extern const char* const gameImageFiles[6];

void loadWithGame(const std::string& fileName);
