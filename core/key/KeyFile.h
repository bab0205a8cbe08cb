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

// What a file to read block bits from is: told by its size, or said.
enum class KeyKind { BySize, Key, Foil };

// How to read one: by size, a file of the shares' size ShareWidth x
// ShareHeight is a foil (when those are given, not 0), else a file of
// exactly KeyFileCols x KeyFileRows pixels is a key, unless every 2 x 2
// block of it is a diagonal pattern, and any other a foil: a set of
// 76 x 56 subpixels has foils of the key's size.
struct KeyReading {
    KeyKind Kind = KeyKind::BySize;
    std::int32_t ShareWidth = 0;
    std::int32_t ShareHeight = 0;
};

// Reads the file at `path` as the share files are read, as a key (one pixel
// per block) or as a foil or share (its blocks read like a share's), as
// `how` says. Raises EInOutError for a failing file step.
KeyBlocks ReadKeyBlocks(const std::string& path, const KeyReading& how = {});

// The same from any byte source (standard input); `path` is what its errors
// name.
KeyBlocks ReadKeyBlocks(const ByteSource& source, const std::string& path, const KeyReading& how = {});
