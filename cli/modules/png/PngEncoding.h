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
// The PNG file's bytes for `picture` into `bytes`. False when the encoder
// refuses the picture.
[[gnu::visibility("default")]] bool FaxkeyEncodePng(const PngPicture& picture, std::string& bytes);
// An encoder for many pictures, faster than one at a time: made once per
// run, each picture encoded into `bytes` (false when it refuses one, or
// without memory), then freed. Null without memory.
class FaxkeyPngEncoder;
[[gnu::visibility("default")]] FaxkeyPngEncoder* FaxkeyPngEncoderNew();
[[gnu::visibility("default")]] bool FaxkeyPngEncoderEncode(FaxkeyPngEncoder* encoder, const PngPicture& picture,
                                                           std::string& bytes);
[[gnu::visibility("default")]] void FaxkeyPngEncoderFree(FaxkeyPngEncoder* encoder);
}
