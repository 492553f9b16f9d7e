// platform/process.h - the start and end of the process.
// Platform layer: calls nothing above it.
#pragma once

// Takes the command-line arguments; the window's default title is the
// executable's file name without directory and extension, made well-formed
// UTF-8 (each ill-formed sequence U+FFFD) and cut at a character to at most
// 768 bytes.
void startPlatform(int argumentCount, char** arguments);

// Ends the process at once with `status` (its low 8 bits reach the parent).
[[noreturn]] void endProcess(int status);
