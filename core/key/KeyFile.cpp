#include "KeyFile.h"

#include "PixelFileWriter.h"
#include "ShareReader.h"

#include <memory>

std::string KeyFileText(const BlockGrid& key)
{
    const auto pixels = std::make_unique<PixelGrid>();
    for (int c = 0; c < KeyFileCols; ++c)
        for (int r = 0; r < KeyFileRows; ++r)
            (*pixels)(c, r) = key(c, r);
    return PixelFileText(*pixels, KeyFileCols, KeyFileRows);
}

void DrawKeyAsFoil(const BlockGrid& key, std::int32_t cols, std::int32_t rows, PixelGrid& pixels)
{
    pixels = PixelGrid{};
    for (std::int32_t c = 0; c < ClampToGrid(cols, MaxBlockCols); ++c)
        for (std::int32_t r = 0; r < ClampToGrid(rows, MaxBlockRows); ++r)
            DrawBlock(pixels, c, r, key(c, r));
}

namespace {

// Whether every 2 x 2 block of a key file's size is one of the two diagonal
// patterns: the foil of shares of 76 x 56 pixels. A key file's pixels are
// the key's bits, one per block, and all its blocks being diagonals is as
// likely as 1,064 throws of an eight-sided die all coming up the same two
// faces.
bool AllDiagonals(const PixelGrid& pixels)
{
    for (int c = 0; c < KeyFileCols / 2; ++c) {
        for (int r = 0; r < KeyFileRows / 2; ++r) {
            const BlockPattern& pattern = PatternOf(BlockBitOf(pixels(2 * c, 2 * r)));
            if (pixels(2 * c + 1, 2 * r) != pattern.TopRight || pixels(2 * c, 2 * r + 1) != pattern.BottomLeft ||
                pixels(2 * c + 1, 2 * r + 1) != pattern.BottomRight)
                return false;
        }
    }
    return true;
}

// The block bits of the picture read.
KeyBlocks KeyBlocksOf(const PixelPicture& picture, const KeyReading& how)
{
    const PixelGrid& pixels = picture.Pixels;
    KeyBlocks read;
    read.Width = picture.Width;
    read.Height = picture.Height;
    const bool shareSized = how.ShareWidth != 0 && read.Width == how.ShareWidth && read.Height == how.ShareHeight;
    const bool keySized = read.Width == KeyFileCols && read.Height == KeyFileRows;
    read.FromFoil =
        how.Kind == KeyKind::BySize ? shareSized || !keySized || AllDiagonals(pixels) : how.Kind == KeyKind::Foil;
    // A size line may claim a negative size; nothing is read for it.
    read.Cols = ClampToGrid(read.FromFoil ? read.Width / 2 : read.Width, MaxBlockCols);
    read.Rows = ClampToGrid(read.FromFoil ? read.Height / 2 : read.Height, MaxBlockRows);
    for (std::int32_t c = 0; c < read.Cols; ++c)
        for (std::int32_t r = 0; r < read.Rows; ++r)
            read.Blocks(c, r) = read.FromFoil ? BlockBitOf(pixels(2 * c, 2 * r)) : pixels(c, r);
    return read;
}

} // namespace

KeyBlocks ReadKeyBlocks(const std::string& path, const KeyReading& how)
{
    const auto picture = std::make_unique<PixelPicture>();
    ReadPixelFile(path, *picture);
    return KeyBlocksOf(*picture, how);
}

KeyBlocks ReadKeyBlocks(const ByteSource& source, const std::string& path, const KeyReading& how)
{
    const auto picture = std::make_unique<PixelPicture>();
    ReadPixelPicture(source, *picture, path);
    return KeyBlocksOf(*picture, how);
}
