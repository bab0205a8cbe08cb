#include "RecoveryPictures.h"

#include "LevelMap.h"
#include "OutputFolder.h"
#include "PictureNames.h"
#include "PngFiles.h"
#include "SharePictures.h"
#include "TinyFont.h"
#include "Translation.h"

#include <algorithm>
#include <functional>

namespace {

// What the legend is titled; the font has every letter of it.
constexpr const char* ConfidenceTitleEnglish = TrLater("KEY BIT SURE, PER CENT:");
static_assert(CanWrite(ConfidenceTitleEnglish));

// Sure blocks light, the rest darker the less sure they are. Level i holds
// the confidences from 100 - 10 i up, level 0 only the certain ones.
LevelLegend ConfidenceLegend()
{
    const PngColour colours[]{{0xff, 0xff, 0xff}, {0xd9, 0xf0, 0xd3}, {0xfe, 0xe3, 0x91},
                              {0xfe, 0x99, 0x29}, {0xcc, 0x4c, 0x02}, {0x66, 0x25, 0x06}};
    LevelLegend legend{LegendTitle(ConfidenceTitleEnglish), {}};
    for (int level = 0; level < 6; ++level)
        legend.Levels.push_back({colours[level], std::to_string(100 - 10 * level)});
    return legend;
}

std::uint8_t ConfidenceLevel(int confidence)
{
    return std::uint8_t(std::clamp((100 - confidence + 9) / 10, 0, 5));
}

std::string Png(const std::string& stem)
{
    return stem + ".png";
}

// One picture of the key: its file name and how it is drawn.
struct RecoveryPicture {
    std::string Name;
    std::function<PngPicture(const FaxStore& store, const KeyEstimate& estimate, const PixelGrid& foil)> Draw;
};

// Both the names a run checks before writing and the pictures it writes come
// from here.
std::vector<RecoveryPicture> RecoveryPictureTable()
{
    std::vector<RecoveryPicture> table;
    table.push_back({Png(KeyOverlayPictureStem(1, OverlayMode::Foil)),
                     [](const FaxStore& store, const KeyEstimate&, const PixelGrid& foil) {
                         return SubpixelPicture(store, foil);
                     }});
    for (int share = 1; share <= FaxCount; ++share)
        for (const OverlayMode mode : {OverlayMode::Paper, OverlayMode::Clean})
            table.push_back({Png(KeyOverlayPictureStem(share, mode)),
                             [share, mode](const FaxStore& store, const KeyEstimate&, const PixelGrid& foil) {
                                 return OverlayPicture(store, share, foil, mode);
                             }});
    table.push_back(
        {Png(KeyConfidencePictureStem()), [](const FaxStore& store, const KeyEstimate& estimate, const PixelGrid&) {
             return LevelMapPicture(ClampToGrid(store.BlockCols, MaxBlockCols),
                                    ClampToGrid(store.BlockRows, MaxBlockRows), ConfidenceLegend(),
                                    [&](int c, int r) { return ConfidenceLevel(estimate.Confidence(c, r)); });
         }});
    return table;
}

} // namespace

std::vector<std::string> RecoveryPictureNames()
{
    std::vector<std::string> names;
    for (const RecoveryPicture& picture : RecoveryPictureTable())
        names.push_back(picture.Name);
    return names;
}

void WriteRecoveryPictures(const FaxStore& store, const KeyEstimate& estimate, const PixelGrid& foil,
                           const std::string& folder,
                           const std::function<void(const std::string& path)>& beforeWriting)
{
    MakeFolder(folder);
    PngFiles files;
    for (const RecoveryPicture& picture : RecoveryPictureTable())
        files.Add(picture.Draw(store, estimate, foil), folder + "/" + picture.Name);
    // Each judged once all are drawn, right before they are written together.
    files.Write(beforeWriting);
}
