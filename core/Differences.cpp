/*
 * Marks the blocks where a share differs from the reference fax, then ANDs the maps of all the
 * other shares, which BuildDifferences must have filled first.
 */
#include "Differences.h"

void BuildDifferences(FaxStore& store, int share)
{
    const BlockGrid& reference = store.FaxBlocks[store.RefFax];
    const BlockGrid& blocks = store.FaxBlocks[share];
    BlockGrid& differences = store.DiffBlocks[share];
    for (std::int32_t r = 0; r < store.BlockRows; ++r)
        for (std::int32_t c = 0; c < store.BlockCols; ++c)
            differences(c, r) = reference(c, r) != blocks(c, r);
}

void AndDifferences(FaxStore& store)
{
    // The reference's own slot takes the result, overwriting whatever map it held; starting from
    // true lets the first share's map through unchanged.
    BlockGrid& combined = store.DiffBlocks[store.RefFax];
    for (std::int32_t r = 0; r < store.BlockRows; ++r)
        for (std::int32_t c = 0; c < store.BlockCols; ++c)
            combined(c, r) = true;
    for (int share = 1; share <= FaxCount; ++share) {
        if (share == store.RefFax)
            continue;
        const BlockGrid& differences = store.DiffBlocks[share];
        for (std::int32_t r = 0; r < store.BlockRows; ++r)
            for (std::int32_t c = 0; c < store.BlockCols; ++c)
                combined(c, r) = combined(c, r) && differences(c, r);
    }
}
