#pragma once

#include "FaxStore.h"
#include "PixelFileWriter.h"

#include <cstdint>
#include <memory>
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
        for (int r = 0; r < MaxBlockRows; ++r)
            DrawBlock(pixels, c, r, TestBlockBit(seed, c, r));
    return pixels;
}

inline void WriteTestShare(const std::string& path, int seed, std::int32_t width = MaxPixelCols,
                           std::int32_t height = MaxPixelRows)
{
    WritePixelFile(path, TestShare(seed), width, height);
}

// A store of full size whose foil is the test share of `seed`, as the foil
// writer takes it.
inline std::unique_ptr<FaxStore> TestFoilStore(int seed)
{
    auto store = std::make_unique<FaxStore>();
    store->FaxWidth = MaxPixelCols;
    store->FaxHeight = MaxPixelRows;
    store->FoliePixels = TestShare(seed);
    return store;
}
