#include "SharePictures.h"

#include "PictureDrawing.h"

#include <memory>

PngPicture SubpixelPicture(const PixelGrid& pixels, int width, int height)
{
    return BlackWhitePicture(ClampToGrid(width, MaxPixelCols), ClampToGrid(height, MaxPixelRows), SubpixelSize,
                             [&](int x, int y) { return pixels(x, y); });
}

PngPicture SubpixelPicture(const FaxStore& store, const PixelGrid& pixels)
{
    return SubpixelPicture(pixels, store.FaxWidth, store.FaxHeight);
}

PngPicture BlockPicture(const FaxStore& store, const BlockGrid& blocks)
{
    return BlackWhitePicture(ClampToGrid(store.BlockCols, MaxBlockCols), ClampToGrid(store.BlockRows, MaxBlockRows),
                             BlockSize, [&](int c, int r) { return blocks(c, r); });
}

PngPicture OverlayPicture(const FaxStore& store, int share, const PixelGrid& foil, OverlayMode mode)
{
    const auto laid = std::make_unique<PixelGrid>();
    LayFoil(store.FaxPixels[share], foil, store.FaxWidth, store.FaxHeight, mode, *laid);
    return SubpixelPicture(store, *laid);
}
