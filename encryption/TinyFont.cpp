/*
 * Paints glyphs by setting blocks black and never clears one, so white font pixels leave earlier
 * drawing intact.
 */
#include "TinyFont.h"

void DrawText(BlockGrid& grid, std::u32string_view text, int x, int y, int scale)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A missing glyph's -1 would become a huge index here.
        const Glyph& glyph = Glyphs[std::size_t(GlyphIndex(text[i]))];
        const int left = x + int(i) * GlyphAdvance * scale;
        for (int row = 0; row < GlyphRows; ++row) {
            for (int col = 0; col < GlyphCols; ++col) {
                if (glyph.Rows[std::size_t(row)][std::size_t(col)] != '#')
                    continue;
                // At scale 2, font column 3 covers blocks left + 6 and left + 7.
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx)
                        grid(left + col * scale + dx, y + row * scale + dy) = true;
                }
            }
        }
    }
}
