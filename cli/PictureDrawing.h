#pragma once

#include <QImage>

#include <functional>
#include <string_view>

// Pictures are drawn large enough to look at: a subpixel becomes a square of
// SubpixelSize screen pixels and a block one of BlockSize, so share-sized
// and block-sized pictures of the same share come out the same size.
inline constexpr int SubpixelSize = 4;
inline constexpr int BlockSize = 2 * SubpixelSize;

// A black-and-white picture of cols x rows cells, each cellSize square,
// black where `black`(x, y) is true. At least one pixel each way, so that an
// empty grid still gives a picture file.
QImage BlackWhitePicture(int cols, int rows, int cellSize, const std::function<bool(int x, int y)>& black);

// Writes `text` in the legend font, every font pixel a square of `scale`
// pixels, its top-left corner at (x, y). A character the font lacks leaves a
// gap.
void DrawLabel(QImage& picture, std::string_view text, int x, int y, int scale, QRgb colour);

// The width and height DrawLabel covers.
int LabelWidth(std::string_view text, int scale);
int LabelHeight(int scale);

void FillRect(QImage& picture, int x, int y, int width, int height, QRgb colour);
