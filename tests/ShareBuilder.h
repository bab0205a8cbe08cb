#pragma once

#include "FaxStore.h"
#include "PlainBitmapFile.h"

#include <cstdint>
#include <string>

// A share of clean diagonal blocks whose bits follow a simple hash of the
// block position and `seed`, so that different seeds give different shares.
inline bool TestBlockBit(int seed, int c, int r)
{
    std::uint32_t h = std::uint32_t(seed) * 2654435761u ^ std::uint32_t(c) * 40503u ^ std::uint32_t(r) * 2246822519u;
    h ^= h >> 15;
    h *= 2654435761u;
    return (h >> 13) & 1;
}

inline PixelGrid TestShare(int seed)
{
    PixelGrid pixels{};
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            const BlockPattern& p = PatternOf(TestBlockBit(seed, c, r));
            pixels(2 * c, 2 * r) = p.TopLeft;
            pixels(2 * c + 1, 2 * r) = p.TopRight;
            pixels(2 * c, 2 * r + 1) = p.BottomLeft;
            pixels(2 * c + 1, 2 * r + 1) = p.BottomRight;
        }
    return pixels;
}

inline void WriteTestShare(const std::string& path, int seed, std::int32_t width = MaxPixelCols,
                           std::int32_t height = MaxPixelRows)
{
    WritePixelFile(path, TestShare(seed), width, height);
}
