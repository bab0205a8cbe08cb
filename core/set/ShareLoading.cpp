#include "ShareLoading.h"

#include "SetLock.h"
#include "ShareReader.h"

void ExtractBlocks(FaxStore& store, int share)
{
    const PixelGrid& pixels = store.FaxPixels[share];
    BlockGrid& blocks = store.FaxBlocks[share];
    for (std::int32_t c = 0; c < store.BlockCols; ++c)
        for (std::int32_t r = 0; r < store.BlockRows; ++r)
            blocks(c, r) = BlockBitOf(pixels(2 * c, 2 * r));
}

void LoadShares(FaxStore& store, const std::function<void()>& redraw, const std::string& folder,
                std::array<FileAsRead, FaxCount>* asRead)
{
    // The six shares are read as one set: never while a writer puts a new
    // one in place, never half of an install cut short.
    const SetReading reading(folder);
    for (int share = 1; share <= FaxCount; ++share) {
        ReadShareFile(store, ShareFileName(share, folder), share, nullptr,
                      asRead ? &(*asRead)[std::size_t(share - 1)] : nullptr);
        store.BlockRows = store.FaxHeight / 2;
        store.BlockCols = store.FaxWidth / 2;
        ExtractBlocks(store, share);
        redraw();
    }
}
