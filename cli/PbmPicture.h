#pragma once

#include "MessagePicture.h"

#include <cstdio>

// Reads a plain ("P1") or raw ("P4") PBM from an open file with netpbm.
// Leaves Black empty when the picture is larger than the block grid; says in
// Problem when netpbm cannot read the file.
MessagePicture ReadPbmPicture(std::FILE* file);
