#include "RecoveryPictures.h"

#include "LevelMap.h"
#include "OutputFolder.h"
#include "PictureDrawing.h"
#include "PngFile.h"
#include "TinyFont.h"
#include "Translation.h"

#include <algorithm>

namespace {

// In the run's language; a translation with a letter the legend's font
// lacks falls back to the English, which it has.
constexpr const char* ConfidenceTitleEnglish = TrLater("KEY BIT SURE, PER CENT:");
static_assert(CanWrite(ConfidenceTitleEnglish));

std::string_view ConfidenceTitleShown()
{
    const std::string_view shown = Tr(ConfidenceTitleEnglish);
    return CanWrite(shown) ? shown : std::string_view(ConfidenceTitleEnglish);
}

// Sure blocks light, the rest darker the less sure they are. Level i holds
// the confidences from 100 - 10 i up, level 0 only the certain ones.
LevelLegend ConfidenceLegend()
{
    const PngColour colours[]{{0xff, 0xff, 0xff}, {0xd9, 0xf0, 0xd3}, {0xfe, 0xe3, 0x91},
                              {0xfe, 0x99, 0x29}, {0xcc, 0x4c, 0x02}, {0x66, 0x25, 0x06}};
    LevelLegend legend{ConfidenceTitleShown(), {}};
    for (int level = 0; level < 6; ++level)
        legend.Levels.push_back({colours[level], std::to_string(100 - 10 * level)});
    return legend;
}

std::uint8_t ConfidenceLevel(int confidence)
{
    return std::uint8_t(std::clamp((100 - confidence + 9) / 10, 0, 5));
}

std::string Numbered(const char* name, int share)
{
    return name + std::to_string(share) + ".png";
}

} // namespace

std::vector<std::string> RecoveryPictureNames()
{
    std::vector<std::string> names{"folie.png"};
    for (int share = 1; share <= FaxCount; ++share) {
        names.push_back(Numbered("overlay", share));
        names.push_back(Numbered("xor", share));
    }
    names.push_back("confidence.png");
    return names;
}

void WriteRecoveryPictures(const FaxStore& store, const KeyEstimate& estimate, const PixelGrid& foil,
                           const std::string& folder)
{
    MakeFolder(folder);
    const int width = ClampToGrid(store.FaxWidth, MaxPixelCols);
    const int height = ClampToGrid(store.FaxHeight, MaxPixelRows);
    const int cols = ClampToGrid(store.BlockCols, MaxBlockCols);
    const int rows = ClampToGrid(store.BlockRows, MaxBlockRows);
    const auto write = [&folder](const std::string& name, const PngPicture& picture) {
        WritePngFile(picture, folder + "/" + name);
    };

    write("folie.png", BlackWhitePicture(width, height, SubpixelSize, [&](int x, int y) { return foil(x, y); }));
    for (int share = 1; share <= FaxCount; ++share) {
        const PixelGrid& pixels = store.FaxPixels[share];
        write(Numbered("overlay", share),
              BlackWhitePicture(width, height, SubpixelSize, [&](int x, int y) { return pixels(x, y) || foil(x, y); }));
        const BlockGrid& blocks = store.FaxBlocks[share];
        write(Numbered("xor", share), BlackWhitePicture(cols, rows, BlockSize, [&](int c, int r) {
                  return blocks(c, r) != estimate.Key(c, r);
              }));
    }
    write("confidence.png", LevelMapPicture(cols, rows, ConfidenceLegend(),
                                            [&](int c, int r) { return ConfidenceLevel(estimate.Confidence(c, r)); }));
}
