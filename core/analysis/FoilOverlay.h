#pragma once

#include "FaxStore.h"

#include <string>

// A foil laid on a share, cols x rows subpixels (true = black).
enum class OverlayMode {
    Paper, // as on paper: black wherever the share or the foil is black
    Clean, // black on every whole block whose bit differs between share and foil, white elsewhere
    Foil, // the foil alone
};

// Fills `out` within cols x rows; cells outside keep their value. In Clean
// mode a subpixel of a column or row that completes no block is white.
void LayFoil(const PixelGrid& share, const PixelGrid& foil, int cols, int rows, OverlayMode mode, PixelGrid& out);

// What a picture of the foil laid on `share` is called, for captions:
// "folie<reference>.pbm auf crypt<share>_fax.pbm, wie auf Papier" and alike;
// the foil alone is "folie<reference>.pbm".
std::string OverlayName(int share, int reference, OverlayMode mode);

// The same for any foil named `foil` ("folie1.pbm", the key from all six):
// "<foil> auf crypt<share>_fax.pbm, wie auf Papier", ", sauber", or `foil`
// alone. The one place these words are written.
std::string OverlayName(int share, const std::string& foil, OverlayMode mode);
