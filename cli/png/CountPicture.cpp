#include "CountPicture.h"

#include "TinyFont.h"
#include "PictureDrawing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Light to dark, so that the blocks where all five differ, the ones the foil
// flips, are black as in the AND map. A count's colour index is the count.
const std::vector<PngColour> Colours{
    {0xff, 0xff, 0xff}, {0xfe, 0xe3, 0x91}, {0xfe, 0x99, 0x29},
    {0xcc, 0x4c, 0x02}, {0x66, 0x25, 0x06}, {0x00, 0x00, 0x00},
    {0x80, 0x80, 0x80}, // the rule and the swatches' frames
    {0x00, 0x00, 0x00}, // the legend's text
};
constexpr std::uint8_t Rule = FaxCount;
constexpr std::uint8_t Ink = FaxCount + 1;

constexpr std::string_view LegendTitle = "OTHER FAXES DIFFERING:";
static_assert(CanWrite(LegendTitle));

constexpr int LabelScale = 2;
constexpr int Margin = 10;
constexpr int Swatch = 20;
constexpr int ItemGap = 12;
constexpr int DigitGap = 6;
constexpr int LegendHeight = Margin + Swatch + Margin;

int DigitWidth() { return LabelWidth("0", LabelScale); }

int LegendWidth()
{
    return Margin + LabelWidth(LegendTitle, LabelScale)
        + FaxCount * (ItemGap + Swatch + DigitGap + DigitWidth()) + Margin;
}

int DifferingShares(const FaxStore& store, int c, int r)
{
    int count = 0;
    for (int share = 1; share <= FaxCount; ++share) {
        if (share != store.RefFax && store.DiffBlocks[share](c, r))
            ++count;
    }
    return count;
}

void DrawLegend(PngPicture& picture, int top)
{
    FillRect(picture, 0, top, picture.Width, 1, Rule);
    const int labelTop = top + Margin + (Swatch - LabelHeight(LabelScale)) / 2;
    int x = Margin;
    DrawLabel(picture, LegendTitle, x, labelTop, LabelScale, Ink);
    x += LabelWidth(LegendTitle, LabelScale);
    for (int count = 0; count < FaxCount; ++count) {
        x += ItemGap;
        // A grey frame keeps the white swatch visible.
        FillRect(picture, x, top + Margin, Swatch, Swatch, Rule);
        FillRect(picture, x + 1, top + Margin + 1, Swatch - 2, Swatch - 2, std::uint8_t(count));
        x += Swatch + DigitGap;
        DrawLabel(picture, std::to_string(count), x, labelTop, LabelScale, Ink);
        x += DigitWidth();
    }
}

} // namespace

PngPicture CountPicture(const FaxStore& store)
{
    const int cols = ClampToGrid(store.BlockCols, MaxBlockCols);
    const int rows = ClampToGrid(store.BlockRows, MaxBlockRows);
    const int mapHeight = rows * BlockSize;
    PngPicture picture(std::max(cols * BlockSize, LegendWidth()), mapHeight + LegendHeight, 8, Colours);
    // Each row of blocks is drawn into its first scanline and copied down.
    for (int r = 0; r < rows; ++r) {
        std::uint8_t* first = picture.Row(r * BlockSize);
        for (int c = 0; c < cols; ++c)
            std::memset(first + c * BlockSize, DifferingShares(store, c, r), BlockSize);
        for (int dy = 1; dy < BlockSize; ++dy)
            std::memcpy(picture.Row(r * BlockSize + dy), first, picture.RowBytes());
    }
    DrawLegend(picture, mapHeight);
    return picture;
}
