#pragma once

#include "FaxStore.h"

#include <cstdint>
#include <string>

// A message given as a picture: one pixel per block, from the top-left
// corner; blocks beyond a smaller picture stay white. What the modules that
// read picture files hand back (PbmMessage.h, PngMessage.h).
struct MessagePicture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    BlockGrid Black; // filled only when the picture fits the block grid
    std::string Problem; // why the file is not a usable picture; empty when it is
};

// True for a name ending in ".pbm" or ".png" (in any case): such a message
// is a picture file, any other a text.
bool IsPictureName(const std::string& name);

// Reads the plain or raw PBM or the PNG file at `path`, by its name's ending,
// as the message called `name` ("message 3"). A file that is no readable
// picture of that kind, or a picture larger than the block grid, raises
// UsageError naming the message, the file and why ("message 3: FILE: the
// picture is 80 x 56 pixels; ..."). A file that cannot be opened, or is not
// a regular file (a FIFO, a device, a folder), raises EInOutError as a share
// file would.
BlockGrid ReadMessagePicture(const std::string& path, const std::string& name);
