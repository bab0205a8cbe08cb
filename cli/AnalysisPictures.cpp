#include "AnalysisPictures.h"

#include "CountPicture.h"
#include "OutputFolder.h"
#include "PictureDrawing.h"
#include "PngFile.h"

#include <algorithm>

namespace {

// The store keeps its sizes within the grids; the clamp keeps a picture
// inside its grid whatever a file claimed.
int PixelCols(const FaxStore& store) { return std::clamp<int>(store.FaxWidth, 0, MaxPixelCols); }
int PixelRows(const FaxStore& store) { return std::clamp<int>(store.FaxHeight, 0, MaxPixelRows); }
int BlockCols(const FaxStore& store) { return std::clamp<int>(store.BlockCols, 0, MaxBlockCols); }
int BlockRows(const FaxStore& store) { return std::clamp<int>(store.BlockRows, 0, MaxBlockRows); }

template <typename IsBlack>
PngPicture PixelPicture(const FaxStore& store, IsBlack black)
{
    return BlackWhitePicture(PixelCols(store), PixelRows(store), SubpixelSize, black);
}

template <typename IsBlack>
PngPicture BlockPicture(const FaxStore& store, IsBlack black)
{
    return BlackWhitePicture(BlockCols(store), BlockRows(store), BlockSize, black);
}

std::string Numbered(const char* name, int share) { return name + std::to_string(share) + ".png"; }

} // namespace

std::vector<std::pair<std::string, PngPicture>> AnalysisPictures(const FaxStore& store)
{
    std::vector<std::pair<std::string, PngPicture>> pictures;
    const int reference = store.RefFax;

    for (int share = 1; share <= FaxCount; ++share) {
        const PixelGrid& pixels = store.FaxPixels[share];
        pictures.emplace_back(Numbered("share", share), PixelPicture(store, [&](int x, int y) { return pixels(x, y); }));
    }
    for (int share = 1; share <= FaxCount; ++share) {
        if (share == reference)
            continue;
        const BlockGrid& differences = store.DiffBlocks[share];
        pictures.emplace_back(Numbered("diff", share),
                              BlockPicture(store, [&](int c, int r) { return differences(c, r); }));
    }
    const BlockGrid& combined = store.DiffBlocks[reference];
    pictures.emplace_back("and.png", BlockPicture(store, [&](int c, int r) { return combined(c, r); }));
    pictures.emplace_back("folie.png", PixelPicture(store, [&](int x, int y) { return store.FoliePixels(x, y); }));

    for (int share = 1; share <= FaxCount; ++share) {
        const PixelGrid& pixels = store.FaxPixels[share];
        pictures.emplace_back(Numbered("overlay", share), PixelPicture(store, [&](int x, int y) {
                                  return pixels(x, y) || store.FoliePixels(x, y);
                              }));
        const BlockGrid& blocks = store.FaxBlocks[share];
        pictures.emplace_back(Numbered("xor", share), BlockPicture(store, [&](int c, int r) {
                                  return blocks(c, r) != store.FolieBlocks(c, r);
                              }));
    }
    pictures.emplace_back("count.png", CountPicture(store));
    return pictures;
}

void WriteAnalysisPictures(const FaxStore& store, const std::string& folder)
{
    MakeFolder(folder);
    for (const auto& [name, picture] : AnalysisPictures(store))
        WritePngFile(picture, folder + "/" + name);
}
