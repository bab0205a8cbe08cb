#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

// Every image the tool works on lives in one FaxStore. Grids have fixed sizes
// and are stored column after column (x outer, y inner), so no operation ever
// allocates image memory.

inline constexpr int FaxCount = 6;
inline constexpr int MaxPixelCols = 152;
inline constexpr int MaxPixelRows = 112;
inline constexpr int MaxBlockCols = MaxPixelCols / 2;
inline constexpr int MaxBlockRows = MaxPixelRows / 2;

template <int Cols, int Rows> struct Grid {
    static constexpr int ColCount = Cols;
    static constexpr int RowCount = Rows;

    // One byte per cell holding 0 or 1.
    std::array<bool, std::size_t(Cols) * Rows> Cells{};

    bool& operator()(int x, int y)
    {
        assert(x >= 0 && x < Cols && y >= 0 && y < Rows);
        return Cells[std::size_t(x) * Rows + y];
    }
    bool operator()(int x, int y) const
    {
        assert(x >= 0 && x < Cols && y >= 0 && y < Rows);
        return Cells[std::size_t(x) * Rows + y];
    }
    bool operator==(const Grid&) const = default;
};

using PixelGrid = Grid<MaxPixelCols, MaxPixelRows>;
using BlockGrid = Grid<MaxBlockCols, MaxBlockRows>;

// A size limited to 0 .. `extent`, the size of the grid it is used on. The
// store keeps its sizes within the grids; the clamp keeps a drawing inside its
// grid whatever it is asked and whatever a file claimed.
constexpr std::int32_t ClampToGrid(std::int32_t size, int extent)
{
    return std::clamp(size, 0, extent);
}

// Six slots addressed by share number 1 to 6, as everywhere in the tool.
template <typename T> struct PerShare {
    std::array<T, FaxCount> Slots{};

    T& operator[](int share)
    {
        assert(share >= 1 && share <= FaxCount);
        return Slots[std::size_t(share - 1)];
    }
    const T& operator[](int share) const
    {
        assert(share >= 1 && share <= FaxCount);
        return Slots[std::size_t(share - 1)];
    }
};

// The two kinds of block, each two black and two white subpixels
// (true = black). A block bit is true exactly when the top-left subpixel is
// white; share loading reads the bit from that subpixel alone, and the foil
// turns a bit back into the whole pattern.
struct BlockPattern {
    bool TopLeft, TopRight, BottomLeft, BottomRight;
};

inline constexpr std::array<BlockPattern, 2> BlockKinds{{
    {true, false, false, true}, // bit false: main diagonal
    {false, true, true, false}, // bit true: anti-diagonal
}};

constexpr bool BlockBitOf(bool topLeftBlack)
{
    return !topLeftBlack;
}
constexpr const BlockPattern& PatternOf(bool blockBit)
{
    return BlockKinds[blockBit ? 1 : 0];
}

// Writes block (c, r) as the pattern of its bit: top-left, top-right,
// bottom-left, bottom-right.
inline void DrawBlock(PixelGrid& pixels, int c, int r, bool blockBit)
{
    const BlockPattern& pattern = PatternOf(blockBit);
    pixels(2 * c, 2 * r) = pattern.TopLeft;
    pixels(2 * c + 1, 2 * r) = pattern.TopRight;
    pixels(2 * c, 2 * r + 1) = pattern.BottomLeft;
    pixels(2 * c + 1, 2 * r + 1) = pattern.BottomRight;
}

struct FaxStore {
    PerShare<PixelGrid> FaxPixels; // the shares as read
    PerShare<BlockGrid> FaxBlocks; // one bit per block of each share
    PerShare<BlockGrid> DiffBlocks; // differences to the reference; the reference's own slot holds their AND
    BlockGrid FolieBlocks;
    PixelGrid FoliePixels; // the foil as written to its file
    std::int32_t BlockRows = 0; // FaxHeight div 2, once a share file has been read completely
    std::int32_t BlockCols = 0; // FaxWidth div 2, likewise
    std::int32_t FaxHeight = 0; // set as soon as a share file's size line has been read
    std::int32_t FaxWidth = 0;
    std::int32_t RefFax = 0; // the reference share, 1 to 6 once one is chosen, 0 before
};
