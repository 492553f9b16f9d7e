// bench/support/loadVariants.h - one image file loaded two ways: by the game's
// loadBitmap, and by SDL_LoadBMP followed by SDL_ConvertSurfaceFormat to
// ARGB8888; and the files to load.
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
void loadWithSdl(const std::string& fileName);

// Loads every format file and the six game images both ways and compares
// the pixels (16-bit channels may differ by 1: the two widen 5 bits
// differently); reports differences on standard error. True when all agree.
// Needs openBenchScreen first.
bool checkLoadPixels();
