// flow/main.cpp - the entry point. The game has no options: the arguments go
// to the platform and nothing else looks at them.

#include "flow/mainLoop.h"

int main(int argumentCount, char** arguments) { runGame(argumentCount, arguments); }
