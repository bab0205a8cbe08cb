#pragma once

#include <cstdint>
#include <vector>

// A page as a picture library decoded it: one byte of grey per pixel (0
// black, 255 white), row after row, with the resolution the file states
// (0 where it states none). Fax pages are often not square: 204 x 98 dots
// per inch.
struct GreyImage {
    int Width = 0;
    int Height = 0;
    double XDpi = 0;
    double YDpi = 0;
    std::vector<std::uint8_t> Pixels;

    std::uint8_t At(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};
