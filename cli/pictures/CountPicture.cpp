#include "CountPicture.h"

#include "LevelMap.h"
#include "TinyFont.h"
#include "Translation.h"

#include <string>

namespace {

// What the legend is titled; the font has every letter of it.
constexpr const char* LegendTitleEnglish = TrLater("OTHER FAXES DIFFERING:");
static_assert(CanWrite(LegendTitleEnglish));

// Light to dark, so that the blocks where all five differ, the ones the foil
// flips, are black as in the AND map. A count's level is the count.
LevelLegend CountLegend()
{
    const PngColour colours[]{{0xff, 0xff, 0xff}, {0xfe, 0xe3, 0x91}, {0xfe, 0x99, 0x29},
                              {0xcc, 0x4c, 0x02}, {0x66, 0x25, 0x06}, {0x00, 0x00, 0x00}};
    LevelLegend legend{LegendTitle(LegendTitleEnglish), {}};
    for (int count = 0; count < FaxCount; ++count)
        legend.Levels.push_back({colours[count], std::to_string(count)});
    return legend;
}

std::uint8_t DifferingShares(const FaxStore& store, int c, int r)
{
    std::uint8_t count = 0;
    for (int share = 1; share <= FaxCount; ++share) {
        if (share != store.RefFax && store.DiffBlocks[share](c, r))
            ++count;
    }
    return count;
}

} // namespace

PngPicture CountPicture(const FaxStore& store)
{
    return LevelMapPicture(ClampToGrid(store.BlockCols, MaxBlockCols), ClampToGrid(store.BlockRows, MaxBlockRows),
                           CountLegend(), [&store](int c, int r) { return DifferingShares(store, c, r); });
}
