#pragma once

#include "ByteSource.h"
#include "FaxStore.h"
#include "FileAsRead.h"

#include <array>
#include <cstdint>
#include <string>

// Share files, plain bitmap files ("P1"), read into the store; a foil or a
// key file, read the same way, into a picture of its own.

// Where in a share file's text a subpixel was read: line and column, both
// counted from 1, the column in bytes from the start of the line.
struct TextPlace {
    std::int32_t Line = 0;
    std::int32_t Column = 0;
};

// The place of each block's top-left subpixel (2c, 2r), for the blocks within
// the sizes read. A subpixel that its row's text does not reach (it reads as
// white) is placed just after the end of the row's last line.
struct BlockPlaces {
    std::array<TextPlace, std::size_t(MaxBlockCols) * MaxBlockRows> Cells{};

    TextPlace& operator()(int c, int r) { return Cells[std::size_t(r) * MaxBlockCols + std::size_t(c)]; }
    const TextPlace& operator()(int c, int r) const { return Cells[std::size_t(r) * MaxBlockCols + std::size_t(c)]; }
};

// Reads the share file at `path` into FaxPixels[share] and sets FaxWidth and
// FaxHeight. Throws EInOutError at the first failing step; what was stored
// before it stays. Given `places`, also notes where each block was read.
// Given `asRead`, the file is read to its end and kept there as it was read
// (left as it was should the reading fail).
void ReadShareFile(FaxStore& store, const std::string& path, int share, BlockPlaces* places = nullptr,
                   FileAsRead* asRead = nullptr);

// The same reading from any byte source; `path` is the file its errors name,
// none for bytes from memory.
void ReadShare(FaxStore& store, const ByteSource& source, int share, BlockPlaces* places = nullptr,
               const std::string& path = {});

// A plain bitmap file read on its own, beside the store: a foil or a key.
struct PixelPicture {
    PixelGrid Pixels;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Reads the file at `path` as a share file is read, into `picture` (emptied
// first). Throws EInOutError at the first failing step.
void ReadPixelFile(const std::string& path, PixelPicture& picture);
// The same from `source`, whose errors name `path`.
void ReadPixelPicture(const ByteSource& source, PixelPicture& picture, const std::string& path = {});
