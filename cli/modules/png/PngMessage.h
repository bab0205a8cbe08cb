#pragma once

#include "MessagePicture.h"

#include <cstdio>

// In the module faxkey-png.so (see Module.h).
extern "C" {
// Reads a PNG of any kind from an open file with libspng into `picture`, a
// fresh one; a pixel darker than 50 % grey is black. Leaves Black empty when
// the picture is larger than the block grid; gives libspng's reason in
// Problem when it cannot read the file.
[[gnu::visibility("default")]] void FaxkeyReadPngPicture(std::FILE* file, MessagePicture& picture);
}
