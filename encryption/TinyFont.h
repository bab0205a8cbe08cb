#pragma once

#include "FaxStore.h"

#include <array>
#include <string_view>

// A 5 x 7 bitmap font of our own for the messages (the sample texts and
// encrypt's) and the legend of faxkey's count picture: capital letters with
// the German umlauts and sharp s, digits, space and a few signs. Each glyph
// is drawn in a 6-column cell so neighbouring letters keep one white column
// between them. Characters are Unicode code points.

inline constexpr int GlyphCols = 5;
inline constexpr int GlyphRows = 7;
inline constexpr int GlyphAdvance = GlyphCols + 1;

struct Glyph {
    char32_t Ch;
    std::array<std::string_view, GlyphRows> Rows; // '#' black, '.' white
};

inline constexpr std::array<Glyph, 49> Glyphs{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {U'Ä', {".#.#.", ".....", ".###.", "#...#", "#####", "#...#", "#...#"}},
    {U'Ö', {".#.#.", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {U'Ü', {".#.#.", ".....", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {U'ß', {".##..", "#..#.", "#..#.", "#.#..", "#..#.", "#...#", "#.##."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
}};

constexpr bool FontIsWellFormed()
{
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (Glyphs[j].Ch == Glyphs[i].Ch)
                return false;
        }
        for (std::string_view row : Glyphs[i].Rows) {
            if (row.size() != std::size_t(GlyphCols) || row.find_first_not_of("#.") != std::string_view::npos)
                return false;
        }
    }
    return true;
}

static_assert(FontIsWellFormed(), "a glyph row is not 5 characters of '#' and '.', or a character has two glyphs");

// The position of `ch` in Glyphs, or -1 when the font has no glyph for it.
constexpr int GlyphIndex(char32_t ch)
{
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        if (Glyphs[i].Ch == ch)
            return int(i);
    }
    return -1;
}

// True when every character of the ASCII text `text` has a glyph.
constexpr bool CanWrite(std::string_view text)
{
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80 || GlyphIndex(char32_t(ch)) < 0)
            return false;
    }
    return true;
}

// Width in blocks of `text` drawn at `scale`, without the trailing gap: of
// ASCII text, one character a byte, or of text decoded into code points.
constexpr int WidthOfCharacters(std::size_t characters, int scale)
{
    return characters == 0 ? 0 : (int(characters) * GlyphAdvance - 1) * scale;
}
constexpr int TextWidth(std::string_view text, int scale)
{
    return WidthOfCharacters(text.size(), scale);
}
constexpr int TextWidth(std::u32string_view text, int scale)
{
    return WidthOfCharacters(text.size(), scale);
}

constexpr int TextHeight(int scale)
{
    return GlyphRows * scale;
}

// Sets the blocks under `text` black, its top-left corner at (x, y), every
// font pixel drawn as scale x scale blocks. Characters without a glyph and
// text reaching past the grid are the caller's fault; the sample layout is
// checked for both at compile time.
void DrawText(BlockGrid& grid, std::u32string_view text, int x, int y, int scale);
