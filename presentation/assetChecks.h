// presentation/assetChecks.h - the three tests every image file must pass
// before it is loaded, and what happens when one fails.
// Presentation layer.
//
//   1. presence:    the file's length is not 0 (missing and unreadable too)
//   2. signature:   bytes 0 and 1 are "BM"
//   3. compression: the 32-bit code at offset 30 is 0
// Bytes past the end of the file read as 0, so "BM" alone passes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/files.h"
#include "presentation/bmpFormat.h"

inline constexpr std::string_view missingFileMessage = " ist nicht vorhanden!";
inline constexpr std::string_view notBitmapMessage = " ist keine Bitmap!";
inline constexpr std::string_view compressedMessage = " ist eine komprimierte Datei!";

// The message ending of the first test a file of `fileBytes` bytes fails, or
// nothing. `head` holds the file's first bytes; those past its end read as 0.
std::optional<std::string_view> findAssetFault(std::int64_t fileBytes, std::span<const std::uint8_t> head);

// Runs the tests on the open image file, reading its length and its head
// through the file operations. On a failure it writes `fileName` and the
// message as a log entry (presentation/errorLog.h, standard error when the
// log takes none), closes the file and ends the process with status 255;
// it returns only when all three pass, with the head it read, and leaves
// the file open.
BmpHead checkImageFileAndReadHead(std::string_view fileName, FileHandle& file);
