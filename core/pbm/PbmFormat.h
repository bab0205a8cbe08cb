#pragma once

#include <string_view>

// The layout of the plain bitmap files ("P1") that the shares and foils are
// stored in, as the writer lays them out and the reader expects them: the
// magic line, a size line "width height", then each row of subpixels ("1"
// black, "0" white) as full lines of PbmLineChars characters followed by one
// line with the rest, which is empty when the width is a multiple of it.

inline constexpr std::string_view PbmMagic = "P1";

// Subpixels per line of a row.
inline constexpr int PbmLineChars = 70;
