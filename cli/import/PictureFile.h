#pragma once

#include "GreyImage.h"

#include <cstddef>
#include <string>

// A received fax, a scan or a photo read for import: the whole file in
// memory (so a FIFO or a device is refused at once, as a share would be, and
// nothing is read twice) and its pages counted from their headers.

// The most a picture file may hold, and the most pixels a page may have:
// a page's size is checked in its header before it is decoded, so a small
// file claiming a huge page costs nothing.
inline constexpr std::size_t MaxPictureBytes = std::size_t(256) << 20;
inline constexpr std::size_t MaxPagePixels = 64'000'000;

struct PictureFile {
    std::string Path;
    std::string Bytes;
    int Pages = 0;
};

// Reads the file at `path` and counts its pages. A file step raises
// EInOutError; a file that is no picture, too large, or a page too large
// raises std::runtime_error naming the file.
PictureFile OpenPictureFile(const std::string& path);

// Page `page` (from 1) decoded to grey. Raises std::runtime_error naming the
// file and the page.
GreyImage DecodePage(const PictureFile& file, int page);

// What the picture module or the share reader said (in English), in the
// user's language: its fixed phrases looked up with Tr.
std::string PictureProblemText(const std::string& english);
