#include "Differences.h"

// The loops run down each column, the order the grids are stored in; every
// cell is computed on its own, so the order changes no result.

void BuildDifferences(FaxStore& store, int share)
{
    const BlockGrid& reference = store.FaxBlocks[store.RefFax];
    const BlockGrid& blocks = store.FaxBlocks[share];
    BlockGrid& differences = store.DiffBlocks[share];
    for (std::int32_t c = 0; c < store.BlockCols; ++c)
        for (std::int32_t r = 0; r < store.BlockRows; ++r)
            differences(c, r) = reference(c, r) != blocks(c, r);
}

void AndDifferences(FaxStore& store)
{
    BlockGrid& combined = store.DiffBlocks[store.RefFax];
    for (std::int32_t c = 0; c < store.BlockCols; ++c)
        for (std::int32_t r = 0; r < store.BlockRows; ++r)
            combined(c, r) = true;
    for (int share = 1; share <= FaxCount; ++share) {
        if (share == store.RefFax)
            continue;
        const BlockGrid& differences = store.DiffBlocks[share];
        // Bitwise, not &&: the cells hold 0 or 1, and a branch per cell on
        // random data mispredicts half the time.
        for (std::int32_t c = 0; c < store.BlockCols; ++c)
            for (std::int32_t r = 0; r < store.BlockRows; ++r)
                combined(c, r) &= differences(c, r);
    }
}
