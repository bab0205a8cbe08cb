#pragma once

#include "FaxStore.h"

#include <cstdint>
#include <string>

// A message given as a picture: one pixel per block, from the top-left
// corner; blocks beyond a smaller picture stay white.
struct MessagePicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    BlockGrid Black;     // filled only when the picture fits the block grid
    std::string Problem; // why the file is not a usable picture; empty when it is
};

// True for a name ending in ".pbm" or ".png" (in any case): such a message
// is a picture file, any other a text.
bool IsPictureName(const std::string& name);

// Reads the plain or raw PBM or the PNG file at `path`, by its name's ending.
// A picture larger than the block grid is refused in Problem, naming the
// limit. A file that cannot be opened, or is not a regular file (a FIFO, a
// device, a folder), raises EInOutError as a share file would.
MessagePicture ReadMessagePicture(const std::string& path);
