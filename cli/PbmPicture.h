#pragma once

#include "MessagePicture.h"

#include <cstdio>

// Reads a plain ("P1") or raw ("P4") PBM from an open regular file with
// netpbm. Leaves Black empty when the picture is larger than the block grid;
// says in Problem when the file is another kind of picture or netpbm cannot
// read it.
MessagePicture ReadPbmPicture(std::FILE* file);
