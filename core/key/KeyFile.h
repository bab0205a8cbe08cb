#pragma once

#include "ByteSource.h"
#include "FaxStore.h"

#include <cstdint>
#include <string>

// A key written as a picture of its own: one pixel per block, KeyFileCols x
// KeyFileRows, black where the key's block is the anti-diagonal (bit true).
// Keys of every kind (made by encrypt, worked out from the shares) are
// written so, and a key or a foil can be read back as block bits to compare
// them.

inline constexpr std::int32_t KeyFileCols = MaxBlockCols;
inline constexpr std::int32_t KeyFileRows = MaxBlockRows;

// The key file's bytes, in the layout of the share and foil files.
std::string KeyFileText(const BlockGrid& key);

// `key`'s blocks within cols x rows as the foil draws them, each block its
// diagonal pattern, into `pixels`; the subpixels outside are white.
void DrawKeyAsFoil(const BlockGrid& key, std::int32_t cols, std::int32_t rows, PixelGrid& pixels);

// The block bits a key file or a foil file holds.
struct KeyBlocks {
    BlockGrid Blocks; // true: anti-diagonal
    std::int32_t Cols = 0; // how many blocks the file covers
    std::int32_t Rows = 0;
    bool FromFoil = false; // read from a foil, each block's bit from its top-left subpixel as shares are read
    std::int32_t Width = 0; // the file's size in pixels
    std::int32_t Height = 0;
};

// Reads the file at `path` as the share files are read. A file of exactly
// KeyFileCols x KeyFileRows pixels is a key, unless every 2 x 2 block of it
// is a diagonal pattern: then, as any file of another size, it is a foil
// (or a share), its blocks read like a share's. Raises EInOutError for a
// failing file step.
KeyBlocks ReadKeyBlocks(const std::string& path);

// The same from any byte source (standard input); `path` is what its errors
// name.
KeyBlocks ReadKeyBlocks(const ByteSource& source, const std::string& path);
