#pragma once

#include <array>
#include <string_view>

// A 5 x 7 bitmap font for the words and numbers drawn into pictures, so that
// they look the same on every machine without any system font: digits,
// the capitals of the legends, space and colon.

inline constexpr int LegendGlyphCols = 5;
inline constexpr int LegendGlyphRows = 7;
inline constexpr int LegendGlyphAdvance = LegendGlyphCols + 1;

struct LegendGlyph {
    char Ch;
    std::array<std::string_view, LegendGlyphRows> Rows; // '#' ink, '.' paper
};

inline constexpr std::array<LegendGlyph, 25> LegendGlyphs{{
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
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
}};

// The position of `ch` in LegendGlyphs, or -1 when the font has no glyph
// for it. An index rather than a pointer, so that it can be judged at
// compile time in every build, sanitizers included.
constexpr int LegendGlyphIndex(char ch)
{
    for (std::size_t i = 0; i < LegendGlyphs.size(); ++i) {
        if (LegendGlyphs[i].Ch == ch)
            return int(i);
    }
    return -1;
}

// True when every character of `text` has a glyph.
constexpr bool CanDrawLegend(std::string_view text)
{
    for (char ch : text) {
        if (LegendGlyphIndex(ch) < 0)
            return false;
    }
    return true;
}
