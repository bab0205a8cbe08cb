#include "FoilOverlay.h"

#include "FaxeFileNames.h"

#include <algorithm>

void LayFoil(const PixelGrid& share, const PixelGrid& foil, int cols, int rows, OverlayMode mode, PixelGrid& out)
{
    cols = ClampToGrid(cols, MaxPixelCols);
    rows = ClampToGrid(rows, MaxPixelRows);
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y) {
            switch (mode) {
            case OverlayMode::Paper:
                // "|" rather than "||": a share's subpixels are random, and a
                // branch on each would be mispredicted every other time.
                out(x, y) = (int(share(x, y)) | int(foil(x, y))) != 0;
                break;
            case OverlayMode::Foil:
                out(x, y) = foil(x, y);
                break;
            case OverlayMode::Clean: {
                // A block's bit is read from its top-left subpixel, as share
                // loading reads it.
                const int left = x - x % 2;
                const int top = y - y % 2;
                const bool wholeBlock = left + 1 < cols && top + 1 < rows;
                out(x, y) = wholeBlock && BlockBitOf(share(left, top)) != BlockBitOf(foil(left, top));
                break;
            }
            }
        }
}

std::string OverlayName(int share, int reference, OverlayMode mode)
{
    return OverlayName(share, FoilName(reference), mode);
}

std::string OverlayName(int share, const std::string& foil, OverlayMode mode)
{
    const std::string on = foil + " auf " + ShareName(share);
    switch (mode) {
    case OverlayMode::Paper:
        return on + ", wie auf Papier";
    case OverlayMode::Clean:
        return on + ", sauber";
    case OverlayMode::Foil:
        return foil;
    }
    return foil;
}
