#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"

#include <string>
#include <vector>

// One printed page of a share, a foil or an overlay at its true size, laid out
// once here so that every program printing it puts everything in the same
// place. All places are in millimetres from the page's top-left corner.

inline constexpr double DefaultSubpixelMm = 0.5;
// Within these the widest picture, its marks and margins fit on A4.
inline constexpr double MinSubpixelMm = 0.1;
inline constexpr double MaxSubpixelMm = 1.2;
inline constexpr double A4WidthMm = 210.0;
inline constexpr double A4HeightMm = 297.0;

struct PageRect {
    double Left, Top, Width, Height;
};

struct PageLine {
    double X1, Y1, X2, Y2;
};

struct PrintPage {
    double WidthMm = A4WidthMm;
    double HeightMm = A4HeightMm;
    double SubpixelMm = DefaultSubpixelMm;
    PageRect Picture{};           // the whole picture, black and white cells
    std::vector<PageRect> Black;  // the picture's black cells, a run along a row each
    std::vector<PageLine> Marks;  // registration marks outside the picture's corners
    double MarkLineMm = 0.1;      // their line width
    double CaptionLeftMm = 0;
    double CaptionBaselineMm = 0;
    double CaptionPoints = 10;    // text size in typographic points
    std::string Caption;          // plain ASCII, so that every PDF font has it
};

// Lays out cols x rows cells of `picture` (true = black), each subpixelMm
// square (clamped to MinSubpixelMm .. MaxSubpixelMm), centred across the
// page near its top, with `caption` below it.
PrintPage LayOutPrintPage(const PixelGrid& picture, int cols, int rows, double subpixelMm, const std::string& caption,
                          double pageWidthMm = A4WidthMm, double pageHeightMm = A4HeightMm);

// What the caption under a picture says: its file name and the reference.
std::string PrintCaption(const std::string& fileName, int reference);

// The caption under share `share`: "crypt<share>_fax.pbm - Referenz-Fax <reference>".
std::string ShareCaption(int share, int reference);

// The caption under the foil of `reference` laid on `share` in `mode`, or
// under the foil alone.
std::string OverlayCaption(int share, int reference, OverlayMode mode);
