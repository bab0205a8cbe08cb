/*
 * Writes the analysis held in a FaxStore as a folder of PNG files. Each picture is described by a
 * small function that says whether a cell is black; two helpers turn it into an image, one by
 * pixels and one by blocks. The store is only read, and it must already hold the shares, the
 * differences and the foil for store.RefFax.
 */
#include "AnalysisPictures.h"

#include "CountPicture.h"
#include "OutputFolder.h"
#include "PictureDrawing.h"
#include "PngFile.h"

namespace {

QImage PixelPicture(const FaxStore& store, const std::function<bool(int x, int y)>& black)
{
    // The store's sizes are clamped to the grid's, so that `black` is not asked for cells beyond
    // the arrays.
    return BlackWhitePicture(ClampToGrid(store.FaxWidth, MaxPixelCols), ClampToGrid(store.FaxHeight, MaxPixelRows),
                             SubpixelSize, black);
}

QImage BlockPicture(const FaxStore& store, const std::function<bool(int c, int r)>& black)
{
    return BlackWhitePicture(ClampToGrid(store.BlockCols, MaxBlockCols), ClampToGrid(store.BlockRows, MaxBlockRows),
                             BlockSize, black);
}

std::string Numbered(const std::string& folder, const char* name, int share)
{
    // Folder "out", name "diff" and share 4 give "out/diff4.png".
    return folder + "/" + name + std::to_string(share) + ".png";
}

} // namespace

void WriteAnalysisPictures(const FaxStore& store, const std::string& folder)
{
    // Comes first, because the PNG files are written into this folder.
    MakeFolder(folder);
    const int reference = store.RefFax;

    for (int share = 1; share <= FaxCount; ++share) {
        const PixelGrid& pixels = store.FaxPixels[share];
        WritePngFile(PixelPicture(store, [&](int x, int y) { return pixels(x, y); }),
                     Numbered(folder, "share", share));
    }
    for (int share = 1; share <= FaxCount; ++share) {
        // The reference has no difference from itself; its slot in DiffBlocks holds the combined
        // result, which is written as and.png below. So five diff pictures are made, not six.
        if (share == reference)
            continue;
        const BlockGrid& differences = store.DiffBlocks[share];
        WritePngFile(BlockPicture(store, [&](int c, int r) { return differences(c, r); }),
                     Numbered(folder, "diff", share));
    }
    const BlockGrid& combined = store.DiffBlocks[reference];
    WritePngFile(BlockPicture(store, [&](int c, int r) { return combined(c, r); }), folder + "/and.png");
    WritePngFile(PixelPicture(store, [&](int x, int y) { return store.FoliePixels(x, y); }), folder + "/folie.png");

    for (int share = 1; share <= FaxCount; ++share) {
        const PixelGrid& pixels = store.FaxPixels[share];
        // Black where either one is black, as when the foil lies on the printed share.
        WritePngFile(PixelPicture(store, [&](int x, int y) { return pixels(x, y) || store.FoliePixels(x, y); }),
                     Numbered(folder, "overlay", share));
        const BlockGrid& blocks = store.FaxBlocks[share];
        // Black where share and foil differ. For the reference share these are the blocks that the
        // analyse command counts as flipped.
        WritePngFile(BlockPicture(store, [&](int c, int r) { return blocks(c, r) != store.FolieBlocks(c, r); }),
                     Numbered(folder, "xor", share));
    }
    WritePngFile(CountPicture(store), folder + "/count.png");
}
