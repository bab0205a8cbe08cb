/*
 * Draws a map of coloured blocks with a legend strip beneath it. The palette is the legend's level
 * colours followed by the frame and text colours, so a level's number is its pixel value and
 * DrawLegend works out the other two indices from the number of levels. The picture's width is the
 * larger of map and legend, which is why LegendWidth has to be known before anything is drawn.
 */
#include "LevelMap.h"

#include "PictureDrawing.h"
#include "TinyFont.h"
#include "Translation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr PngColour FrameColour{0x80, 0x80, 0x80};
constexpr PngColour TextColour{0x00, 0x00, 0x00};

constexpr int LabelScale = 2;
constexpr int Margin = 10;
constexpr int Swatch = 20;
constexpr int ItemGap = 12;
constexpr int LabelGap = 6;
constexpr int LegendHeight = Margin + Swatch + Margin;

// Adds up the same steps by which DrawLegend moves x, plus a right margin. A change to the spacing
// in one must be made in the other, or the last label is cut off.
int LegendWidth(const LevelLegend& legend)
{
    int width = Margin + LabelWidth(legend.Title, LabelScale) + Margin;
    for (const MapLevel& level : legend.Levels)
        width += ItemGap + Swatch + LabelGap + LabelWidth(level.Label, LabelScale);
    return width;
}

void DrawLegend(PngPicture& picture, const LevelLegend& legend, int top)
{
    // With six levels the frames have index 6 and the text 7. Indices are bytes, so a legend can
    // have at most 254 levels.
    const auto frame = std::uint8_t(legend.Levels.size());
    const auto text = std::uint8_t(legend.Levels.size() + 1);
    FillRect(picture, 0, top, picture.Width, 1, frame);
    // Centres the text on the swatches' height.
    const int labelTop = top + Margin + (Swatch - LabelHeight(LabelScale)) / 2;
    int x = Margin;
    DrawLabel(picture, legend.Title, x, labelTop, LabelScale, text);
    x += LabelWidth(legend.Title, LabelScale);
    for (std::size_t level = 0; level < legend.Levels.size(); ++level) {
        x += ItemGap;
        // A grey frame keeps a white swatch visible.
        FillRect(picture, x, top + Margin, Swatch, Swatch, frame);
        FillRect(picture, x + 1, top + Margin + 1, Swatch - 2, Swatch - 2, std::uint8_t(level));
        x += Swatch + LabelGap;
        DrawLabel(picture, legend.Levels[level].Label, x, labelTop, LabelScale, text);
        x += LabelWidth(legend.Levels[level].Label, LabelScale);
    }
}

} // namespace

PngPicture LevelMapPicture(int cols, int rows, const LevelLegend& legend, const LevelOf& levelOf)
{
    std::vector<PngColour> palette;
    for (const MapLevel& level : legend.Levels)
        palette.push_back(level.Colour);
    // This order is what DrawLegend counts on: frame first, then text.
    palette.insert(palette.end(), {FrameColour, TextColour});
    const int mapHeight = rows * BlockSize;
    PngPicture picture(std::max(cols * BlockSize, LegendWidth(legend)), mapHeight + LegendHeight, 8, palette);
    // Each row of blocks is drawn into its first scanline and copied down.
    for (int r = 0; r < rows; ++r) {
        std::uint8_t* first = picture.Row(r * BlockSize);
        // Where the legend is wider than the map, the rest of the row keeps pixel value 0 and so
        // shows the colour of level 0.
        for (int c = 0; c < cols; ++c)
            std::memset(first + c * BlockSize, levelOf(c, r), BlockSize);
        for (int dy = 1; dy < BlockSize; ++dy)
            std::memcpy(picture.Row(r * BlockSize + dy), first, picture.RowBytes());
    }
    DrawLegend(picture, legend, mapHeight);
    return picture;
}

std::string_view LegendTitle(const char* english)
{
    const std::string_view shown = Tr(english);
    // `english` is returned unchecked, so the caller must see to it that the font can write it.
    return CanWrite(shown) ? shown : std::string_view(english);
}
