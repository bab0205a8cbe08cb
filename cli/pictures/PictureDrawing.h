#pragma once

#include "PngFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

// Pictures are drawn large enough to look at: a subpixel becomes a square of
// SubpixelSize screen pixels and a block one of BlockSize, so share-sized
// and block-sized pictures of the same share come out the same size.
inline constexpr int SubpixelSize = 4;
inline constexpr int BlockSize = 2 * SubpixelSize;

// The colours of a black-and-white picture: a pixel's bit is 1 where black.
inline const std::vector<PngColour> BlackWhite{PngColour{0xff, 0xff, 0xff}, PngColour{0x00, 0x00, 0x00}};

// Sets `count` bits of a 1-bit row from bit `first` on.
void SetBits(std::uint8_t* row, int first, int count);

// A black-and-white picture of cols x rows cells, each cellSize square,
// black where `black`(x, y) is true. At least one pixel each way, so that an
// empty grid still gives a picture file. Each row of cells is drawn once
// into a scanline and copied to the cell's other scanlines.
template <typename IsBlack> PngPicture BlackWhitePicture(int cols, int rows, int cellSize, IsBlack black)
{
    PngPicture picture(std::max(1, cols * cellSize), std::max(1, rows * cellSize), 1, BlackWhite);
    const std::size_t rowBytes = picture.RowBytes();
    // Cells of 1, 2, 4 or 8 pixels never straddle a byte: each is one mask,
    // moved along the byte cell by cell.
    const bool withinBytes = cellSize > 0 && cellSize <= 8 && 8 % cellSize == 0;
    const auto leftmost = std::uint8_t(0xff << (8 - std::min(std::max(cellSize, 1), 8)));
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* first = picture.Row(y * cellSize);
        if (withinBytes) {
            std::uint8_t* byte = first;
            std::uint8_t mask = leftmost;
            for (int x = 0; x < cols; ++x) {
                // Without a branch: a share's pixels are random, and a
                // branch on each would be mispredicted every other time.
                *byte |= std::uint8_t(mask & -std::uint8_t(black(x, y) ? 1 : 0));
                mask = std::uint8_t(mask >> cellSize);
                if (mask == 0) {
                    mask = leftmost;
                    ++byte;
                }
            }
        } else {
            for (int x = 0; x < cols; ++x)
                if (black(x, y))
                    SetBits(first, x * cellSize, cellSize);
        }
        for (int dy = 1; dy < cellSize; ++dy)
            std::memcpy(picture.Row(y * cellSize + dy), first, rowBytes);
    }
    return picture;
}

// Fills a rectangle of an 8-bit picture with colour index `colour`; the part
// outside the picture is left out.
void FillRect(PngPicture& picture, int x, int y, int width, int height, std::uint8_t colour);

// Writes `text` in the legend font into an 8-bit picture, every font pixel a
// square of `scale` pixels, its top-left corner at (x, y). A character the
// font lacks leaves a gap.
void DrawLabel(PngPicture& picture, std::string_view text, int x, int y, int scale, std::uint8_t colour);

// The width and height DrawLabel covers.
int LabelWidth(std::string_view text, int scale);
int LabelHeight(int scale);
