/*
 * Draws one filled square per block, coloured by how many shares are marked as differing there,
 * and a legend strip beneath. The counts come from the difference slots and the reference number
 * in the store, so both must belong to the same analysis before the picture is made. The legend's
 * width is worked out first, because it can decide the width of the whole picture.
 */
#include "CountPicture.h"

#include "TinyFont.h"
#include "PictureDrawing.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Light to dark, so that the blocks where all five differ, the ones the foil
// flips, are black as in the AND map.
constexpr std::array<QRgb, FaxCount> CountColours{
    qRgb(0xff, 0xff, 0xff), qRgb(0xfe, 0xe3, 0x91), qRgb(0xfe, 0x99, 0x29),
    qRgb(0xcc, 0x4c, 0x02), qRgb(0x66, 0x25, 0x06), qRgb(0x00, 0x00, 0x00),
};

constexpr std::string_view LegendTitle = "OTHER FAXES DIFFERING:";
// Stops the build when the title gets a character the font cannot draw.
static_assert(CanWrite(LegendTitle));

constexpr int LabelScale = 2;
constexpr int Margin = 10;
constexpr int Swatch = 20;
constexpr int ItemGap = 12;
constexpr int DigitGap = 6;
constexpr int LegendHeight = Margin + Swatch + Margin;
constexpr QRgb Ink = qRgb(0x00, 0x00, 0x00);
constexpr QRgb Rule = qRgb(0x80, 0x80, 0x80);

int DigitWidth() { return LabelWidth("0", LabelScale); }

// Adds up the same steps that DrawLegend takes from left to right; a gap changed in one must be
// changed in the other, or the last digit may run off the picture.
int LegendWidth()
{
    return Margin + LabelWidth(LegendTitle, LabelScale)
        + FaxCount * (ItemGap + Swatch + DigitGap + DigitWidth()) + Margin;
}

// Skips the reference's own slot, so with a RefFax from 1 to 6 the count is at most 5 and stays a
// valid index into the six CountColours.
int DifferingShares(const FaxStore& store, int c, int r)
{
    int count = 0;
    for (int share = 1; share <= FaxCount; ++share) {
        if (share != store.RefFax && store.DiffBlocks[share](c, r))
            ++count;
    }
    return count;
}

void DrawLegend(QImage& picture, int top)
{
    FillRect(picture, 0, top, picture.width(), 1, Rule);
    // Centres the text on the swatches by halving the height left over.
    const int labelTop = top + Margin + (Swatch - LabelHeight(LabelScale)) / 2;
    int x = Margin;
    DrawLabel(picture, LegendTitle, x, labelTop, LabelScale, Ink);
    x += LabelWidth(LegendTitle, LabelScale);
    for (int count = 0; count < FaxCount; ++count) {
        x += ItemGap;
        // A grey frame keeps the white swatch visible.
        FillRect(picture, x, top + Margin, Swatch, Swatch, Rule);
        // One pixel smaller on each side: 18 x 18 inside the 20 x 20 grey square leaves the frame.
        FillRect(picture, x + 1, top + Margin + 1, Swatch - 2, Swatch - 2, CountColours[std::size_t(count)]);
        x += Swatch + DigitGap;
        DrawLabel(picture, std::to_string(count), x, labelTop, LabelScale, Ink);
        x += DigitWidth();
    }
}

} // namespace

QImage CountPicture(const FaxStore& store)
{
    const int cols = ClampToGrid(store.BlockCols, MaxBlockCols);
    const int rows = ClampToGrid(store.BlockRows, MaxBlockRows);
    const int mapHeight = rows * BlockSize;
    // A map with few columns is narrower than the legend, so the wider of the two sets the width
    // and the legend is not cut off.
    QImage picture(std::max(cols * BlockSize, LegendWidth()), mapHeight + LegendHeight, QImage::Format_RGB32);
    // White also serves as the paper to the right of a narrow map and behind the legend.
    picture.fill(CountColours[0]);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            FillRect(picture, c * BlockSize, r * BlockSize, BlockSize, BlockSize,
                     CountColours[std::size_t(DifferingShares(store, c, r))]);
    DrawLegend(picture, mapHeight);
    return picture;
}
