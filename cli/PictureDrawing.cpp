/*
 * Draws cells, rectangles and text into a QImage pixel by pixel. Labels go through FillRect, one
 * square per font pixel, so they are clipped at the picture's edges as rectangles are.
 * BlackWhitePicture sets its pixels directly.
 */
#include "PictureDrawing.h"

#include "TinyFont.h"

#include <algorithm>

QImage BlackWhitePicture(int cols, int rows, int cellSize, const std::function<bool(int x, int y)>& black)
{
    QImage picture(std::max(1, cols * cellSize), std::max(1, rows * cellSize), QImage::Format_Mono);
    // In Format_Mono a pixel is an index into this table: 0 is white and 1 black, so fill(0) makes
    // the background white.
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y) {
            if (!black(x, y))
                continue;
            for (int dx = 0; dx < cellSize; ++dx)
                for (int dy = 0; dy < cellSize; ++dy)
                    picture.setPixel(x * cellSize + dx, y * cellSize + dy, 1);
        }
    return picture;
}

void FillRect(QImage& picture, int x, int y, int width, int height, QRgb colour)
{
    // Clipped to the picture: with x = -2 and width = 5, only columns 0 to 2 are drawn.
    const int right = std::min(x + width, picture.width());
    const int bottom = std::min(y + height, picture.height());
    for (int px = std::max(x, 0); px < right; ++px)
        for (int py = std::max(y, 0); py < bottom; ++py)
            picture.setPixel(px, py, colour);
}

int LabelWidth(std::string_view text, int scale) { return TextWidth(text, scale); }

int LabelHeight(int scale) { return TextHeight(scale); }

void DrawLabel(QImage& picture, std::string_view text, int x, int y, int scale, QRgb colour)
{
    for (char ch : text) {
        if (const int index = GlyphIndex(ch); index >= 0) {
            const Glyph& glyph = Glyphs[std::size_t(index)];
            for (int row = 0; row < GlyphRows; ++row)
                for (int col = 0; col < GlyphCols; ++col) {
                    if (glyph.Rows[std::size_t(row)][std::size_t(col)] == '#')
                        FillRect(picture, x + col * scale, y + row * scale, scale, scale, colour);
                }
        }
        // A character without a glyph advances too, which leaves its gap and keeps later ones in
        // place.
        x += GlyphAdvance * scale;
    }
}
