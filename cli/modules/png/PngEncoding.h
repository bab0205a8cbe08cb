#pragma once

// The PNG encoding of faxkey's pictures (libspng), built into the module
// faxkey-png.so (see Module.h) and into the PNG benchmark.

#include "PngFile.h"

#include <string>

struct spng_ctx;

// Sets the encoder `png` up to write `picture` into memory: its size, bit
// depth and palette. False when the encoder refuses any of them.
bool StartPngEncoding(spng_ctx* png, const PngPicture& picture);

extern "C" {
// The PNG file's bytes for `picture` into `bytes`, each picture encoded on
// its own. False when the encoder refuses the picture, or without memory.
[[gnu::visibility("default")]] bool FaxkeyEncodePng(const PngPicture& picture, std::string& bytes);
}
