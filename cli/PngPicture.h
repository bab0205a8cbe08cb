#pragma once

#include "MessagePicture.h"

#include <cstdio>

// Reads a PNG of any kind from an open file with libspng; a pixel darker than
// 50 % grey is black. Leaves Black empty when the picture is larger than the
// block grid; gives libspng's reason in Problem when it cannot read the file.
MessagePicture ReadPngPicture(std::FILE* file);
