#pragma once

#include "MessagePicture.h"

#include <cstdio>

// In the module faxkey-netpbm.so (see Module.h).
extern "C" {
// Reads a plain ("P1") or raw ("P4") PBM from an open regular file with
// netpbm into `picture`, a fresh one. Leaves Black empty when the picture is
// larger than the block grid; says in Problem when the file is another kind
// of picture or netpbm cannot read it.
[[gnu::visibility("default")]] void FaxkeyReadPbmPicture(std::FILE* file, MessagePicture& picture);
}
