#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One palette entry: red, green, blue.
using PngColour = std::array<std::uint8_t, 3>;

// A palette picture in the layout a PNG file stores it: Height rows of
// RowBytes() bytes, each pixel BitDepth bits (1 or 8) holding its colour's
// index in Palette, the leftmost pixel in the highest bits. Pictures are
// built a whole row at a time and then written without conversion.
struct PngPicture {
    PngPicture(int width, int height, int bitDepth, std::vector<PngColour> palette);

    int Width;
    int Height;
    int BitDepth;
    std::vector<PngColour> Palette;
    std::vector<std::uint8_t> Pixels; // every pixel colour 0 at first

    std::size_t RowBytes() const { return (std::size_t(Width) * std::size_t(BitDepth) + 7) / 8; }
    std::uint8_t* Row(int y) { return Pixels.data() + std::size_t(y) * RowBytes(); }
    const std::uint8_t* Row(int y) const { return Pixels.data() + std::size_t(y) * RowBytes(); }
};

// The PNG file's bytes for `picture`. Raises EInOutError (naming `path`)
// when the encoder refuses the picture.
std::string EncodePng(const PngPicture& picture, const std::string& path);

// Writes `picture` as a PNG file at `path`, replacing an earlier file only
// once the new one is complete, like the foil. Raises EInOutError.
void WritePngFile(const PngPicture& picture, const std::string& path);
