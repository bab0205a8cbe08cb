/*
 * Drawing helpers for palette pictures: SetBits works on 1-bit rows, the others on 8-bit pictures.
 * DrawLabel builds each letter from FillRect squares, so text that runs over the picture's edge is
 * clipped there.
 */
#include "PictureDrawing.h"

#include "TinyFont.h"

void SetBits(std::uint8_t* row, int first, int count)
{
    while (count > 0) {
        const int offset = first & 7;
        // One byte a turn. Six bits in, a run of five first sets the low two bits (0x03), then the
        // top three of the next byte (0xe0). Bits already set stay set.
        const int taken = std::min(8 - offset, count);
        // Bits offset to offset + taken - 1 of the byte, counted from its top.
        row[first >> 3] |= std::uint8_t((0xff >> offset) & ~(0xff >> (offset + taken)));
        first += taken;
        count -= taken;
    }
}

void FillRect(PngPicture& picture, int x, int y, int width, int height, std::uint8_t colour)
{
    const int left = std::max(x, 0);
    const int right = std::min(x + width, picture.Width);
    const int bottom = std::min(y + height, picture.Height);
    // Without this a rectangle wholly beside the picture would give a negative width, which
    // becomes a huge size for memset.
    if (left >= right)
        return;
    for (int py = std::max(y, 0); py < bottom; ++py)
        std::memset(picture.Row(py) + left, colour, std::size_t(right - left));
}

int LabelWidth(std::string_view text, int scale)
{
    return TextWidth(text, scale);
}

int LabelHeight(int scale)
{
    return TextHeight(scale);
}

void DrawLabel(PngPicture& picture, std::string_view text, int x, int y, int scale, std::uint8_t colour)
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
        // Moves on for a character without a glyph too, which leaves its gap.
        x += GlyphAdvance * scale;
    }
}
