/*
 * Draws the result of reading a scan over the scanned page, as an 8-bit palette picture of the
 * page's size. The page is copied in first, in fewer greys to leave palette room for the marking
 * colours. The marks follow through the reading's homography, which turns grid points, counted in
 * subpixels with two to a block, into page positions. Later marks overwrite earlier ones, so the
 * order is green grid, red frames, blue square.
 */
#include "ImportPicture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int GreyLevels = 200;
constexpr std::uint8_t Green = GreyLevels;
constexpr std::uint8_t Red = GreyLevels + 1;
constexpr std::uint8_t Blue = GreyLevels + 2;

// The order must match the indices above: greys at 0 to 199, then green, red and blue. The greys
// span black to white: index 0 is 0, 100 is 128 and 199 is 255.
std::vector<PngColour> Palette()
{
    std::vector<PngColour> palette;
    for (int i = 0; i < GreyLevels; ++i) {
        const auto level = std::uint8_t(i * 255 / (GreyLevels - 1));
        palette.push_back({level, level, level});
    }
    palette.push_back({0x00, 0xc0, 0x00});
    palette.push_back({0xff, 0x00, 0x00});
    palette.push_back({0x00, 0x40, 0xff});
    return palette;
}

void Dot(PngPicture& picture, double x, double y, int radius, std::uint8_t colour)
{
    // Rounded down, not towards zero: -0.5 becomes -1 and stays off the page instead of marking
    // its edge. A radius of 0 is one pixel, 1 a square of 3 x 3; parts outside the picture are
    // dropped.
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    for (int py = cy - radius; py <= cy + radius; ++py)
        for (int px = cx - radius; px <= cx + radius; ++px)
            if (px >= 0 && py >= 0 && px < picture.Width && py < picture.Height)
                picture.Row(py)[px] = colour;
}

// The grid line from grid point (u0, v0) to (u1, v1), as the picture shows it.
void GridLine(PngPicture& picture, const Homography& grid, double u0, double v0, double u1, double v1, int radius,
              std::uint8_t colour)
{
    const Point a = grid.Map(u0, v0), b = grid.Map(u1, v1);
    // Two steps for each pixel of length keep the line from showing gaps in ordinary perspective.
    // At least one step, since a line shorter than half a pixel would otherwise divide by zero
    // below.
    const int steps = std::max(1, int(std::hypot(b.X - a.X, b.Y - a.Y) * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const Point p = grid.Map(u0 + (u1 - u0) * t, v0 + (v1 - v0) * t);
        Dot(picture, p.X, p.Y, radius, colour);
    }
}

} // namespace

PngPicture ImportPicture(const GreyImage& page, const ScanReading& reading)
{
    PngPicture picture(page.Width, page.Height, 8, Palette());
    for (int y = 0; y < page.Height; ++y) {
        std::uint8_t* row = picture.Row(y);
        // Scales 0 to 255 down to 0 to 199, so that no page pixel can take a marking colour: 255
        // gives 199, 128 gives 99.
        for (int x = 0; x < page.Width; ++x)
            row[x] = std::uint8_t(page.At(x, y) * (GreyLevels - 1) / 255);
    }
    const Homography& grid = reading.Grid;
    for (int c = 0; c <= MaxBlockCols; c += 4)
        GridLine(picture, grid, 2 * c, 0, 2 * c, MaxPixelRows, 0, Green);
    for (int r = 0; r <= MaxBlockRows; r += 4)
        GridLine(picture, grid, 0, 2 * r, MaxPixelCols, 2 * r, 0, Green);
    for (double u : {0.0, double(MaxPixelCols)})
        GridLine(picture, grid, u, 0, u, MaxPixelRows, 1, Green);
    for (double v : {0.0, double(MaxPixelRows)})
        GridLine(picture, grid, 0, v, MaxPixelCols, v, 1, Green);
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            if (reading.Unsure(c, r)) {
                // The four sides of block (c, r), which spans two grid units each way: block (3,
                // 1) runs from (6, 2) to (8, 4).
                GridLine(picture, grid, 2 * c, 2 * r, 2 * c + 2, 2 * r, 0, Red);
                GridLine(picture, grid, 2 * c, 2 * r + 2, 2 * c + 2, 2 * r + 2, 0, Red);
                GridLine(picture, grid, 2 * c, 2 * r, 2 * c, 2 * r + 2, 0, Red);
                GridLine(picture, grid, 2 * c + 2, 2 * r, 2 * c + 2, 2 * r + 2, 0, Red);
            }
    // Centred one block in from the top-left corner both ways, with one subpixel's length on the
    // page as its radius, but at least 2 so that it shows on a small scan. A subpixel 5 pixels
    // long gives a square of 11 x 11.
    const Point corner = grid.Map(2, 2);
    const Point step = grid.Map(3, 2);
    Dot(picture, corner.X, corner.Y, std::max(2, int(std::hypot(step.X - corner.X, step.Y - corner.Y))), Blue);
    return picture;
}
