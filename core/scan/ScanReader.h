#pragma once

#include "FaxStore.h"
#include "GreyImage.h"
#include "Homography.h"

#include <stdexcept>
#include <string>
#include <vector>

// Reading a share back from a picture of it: a received fax, a scan of a
// printed page or a photo of one. The reader finds the pattern of 2 x 2
// diagonal blocks (the printed page's caption tells which way up it lies),
// maps the grid of subpixels onto it, moves the map until the two diagonals
// of the blocks stand out most clearly, and reads every block from its four
// quarters. No picture library: it works on the grey pixels a library
// decoded.

// How the page lay in the picture, and how that was decided.
enum class TurnFrom {
    Caption, // the caption under the picture is on this side
    Plausibility, // no caption: the turn under which the shares fit together best
    Assumed, // no caption and nothing to compare with: upright
};

struct ScanReading {
    PixelGrid Pixels{}; // the share read: every block one of the two clean diagonals
    BlockGrid Bits{}; // one bit per block, as share loading takes them
    BlockGrid Unsure{}; // the blocks whose two diagonals were too close to tell
    int UnsureBlocks = 0;
    // Grid coordinates (subpixels: 0 .. 152 across, 0 .. 112 down, the
    // share upright) to the picture's pixels.
    Homography Grid;
    double PixelsAcross = 0; // picture pixels per subpixel along the picture's rows
    double PixelsDown = 0; // and along its columns
    double TiltDegrees = 0; // of the share's rows against the picture's, beyond the turn
    int TurnDegrees = 0; // 0, 90, 180 or 270, clockwise
    TurnFrom Turn = TurnFrom::Assumed;
};

// A picture in which no share can be read, or two: the message says why.
class ScanRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the one share on `page`. Raises ScanRefusal.
ScanReading ReadScan(const GreyImage& page);

// The same reading turned by 180 degrees: the page was upside down.
void TurnHalfway(ScanReading& reading);

// For shares read without a caption to tell their turn: turns each of them
// by 180 degrees where that makes its bits agree better with the others'
// (shares of one key XORed give messages, mostly white; a share upside down
// gives noise). Those with a caption stay as they are.
void ChooseTurnsByPlausibility(std::vector<ScanReading*> readings);
