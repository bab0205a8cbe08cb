#pragma once

#include "FaxStore.h"
#include "PrintPage.h"

#include <string>
#include <vector>

// A printed sheet that holds several pictures, each with its marks and
// caption, in places measured from the sheet's top-left corner as a
// PrintPage's are.
struct PrintSheet {
    double WidthMm = A4WidthMm;
    double HeightMm = A4HeightMm;
    std::vector<PrintPage> Parts; // each laid out where it stands on the sheet
};

// The six shares of a set to hand out, at true size with each subpixel
// subpixelMm square (clamped as LayOutPrintPage clamps it): in a grid of as
// many columns and rows as fit on A4, in share order along the rows, and on
// as many sheets as that takes; at 0.5 mm two columns and three rows on one
// sheet. Each share has its marks and its caption ("crypt3_fax.pbm", the
// size, the folder), and no reference.
std::vector<PrintSheet> LayOutHandout(const FaxStore& store, const std::string& folder, double subpixelMm);

// One page as a sheet of its own.
PrintSheet SheetOf(const PrintPage& page);
