// presentation/gameAssets.cpp - the one set of pictures.

#include "presentation/gameAssets.h"

GameAssets gameAssets;
