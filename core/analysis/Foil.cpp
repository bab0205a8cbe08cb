#include "Foil.h"

#include "Differences.h"

void BuildFolie(FaxStore& store)
{
    const BlockGrid& reference = store.FaxBlocks[store.RefFax];
    const BlockGrid& marked = store.DiffBlocks[store.RefFax];
    // Down each column, the order the grids are stored in.
    for (std::int32_t c = 0; c < store.BlockCols; ++c)
        for (std::int32_t r = 0; r < store.BlockRows; ++r)
            store.FolieBlocks(c, r) = reference(c, r) != marked(c, r);

    for (std::int32_t c = 0; c < store.BlockCols; ++c)
        for (std::int32_t r = 0; r < store.BlockRows; ++r)
            DrawBlock(store.FoliePixels, c, r, store.FolieBlocks(c, r));
}

void BuildFoilFor(FaxStore& store, int reference)
{
    store.RefFax = reference;
    for (int share = 1; share <= FaxCount; ++share)
        if (share != store.RefFax)
            BuildDifferences(store, share);
    AndDifferences(store);
    BuildFolie(store);
}
