#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"

#include <string>
#include <utility>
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
    PageRect Picture{}; // the whole picture, black and white cells
    std::vector<PageRect> Black; // the picture's black cells, a run along a row each
    std::vector<PageLine> Marks; // registration marks outside the picture's corners
    double MarkLineMm = 0.1; // their line width
    double CaptionLeftMm = 0;
    double CaptionBaselineMm = 0; // of the first line
    double CaptionLineMm = 5; // from one line's baseline to the next
    double CaptionPoints = 10; // text size in typographic points
    double CaptionRoomMm = 0; // how wide a line may be, up to a margin at the right
    // What the picture is, then its reference and size, then its folder,
    // in UTF-8; the folder line is the one to shorten where it is too wide.
    std::vector<std::string> Caption;
};

// What the caption under a picture names: the picture (its file name, and
// what was made of it), the reference it was made for (0 for none), and
// the folder of its shares.
struct PageCaption {
    std::string Picture;
    int Reference = 0;
    std::string Folder;
};

// Lays out cols x rows cells of `picture` (true = black), each subpixelMm
// square (clamped to MinSubpixelMm .. MaxSubpixelMm), centred across the
// page near its top, with the lines of `caption` below it.
PrintPage LayOutPrintPage(const PixelGrid& picture, int cols, int rows, double subpixelMm, const PageCaption& caption,
                          double pageWidthMm = A4WidthMm, double pageHeightMm = A4HeightMm);

// Whether the picture, its marks and the caption's lines lie on the paper.
// Only the caption's width is left out: it depends on the font, and the
// printing program shortens a line that is too wide.
bool FitsOnPaper(const PrintPage& page);

// The smallest paper, width and height in millimetres, that `page`'s
// picture, marks and caption would fit on, laid out as they are.
std::pair<double, double> PaperNeeded(const PrintPage& page);

// A size in millimetres as a German reader writes it: "0,5", "1", "0,25".
std::string GermanMillimetres(double mm);

// The caption's lines: "crypt3_fax.pbm", "Referenz-Fax 1 - 0,5 mm je
// Subpixel" (the size alone without a reference), "Ordner: <folder>".
std::vector<std::string> CaptionLines(const PageCaption& caption, double subpixelMm);

// `folder` as the caption names it: absolute and without "." or "..".
std::string CaptionFolder(const std::string& folder);

// The caption under share `share` of `folder`.
PageCaption ShareCaption(int share, int reference, const std::string& folder);

// Under the difference map of share `share` to `reference`, and under the
// AND of all differences to `reference`.
PageCaption DifferencesCaption(int share, int reference, const std::string& folder);
PageCaption AndCaption(int reference, const std::string& folder);

// Under the foil of `reference` laid on `share` in `mode`, or under the
// foil alone.
PageCaption OverlayCaption(int share, int reference, OverlayMode mode, const std::string& folder);

// Under the key worked out from all six shares laid on `share` in `mode`,
// or under that key alone; it belongs to no reference.
PageCaption KeyOverlayCaption(int share, OverlayMode mode, const std::string& folder);

// Under the map of the blocks whose key bit that key is less than
// `sureConfidence` percent sure of.
PageCaption KeyUnsureCaption(int sureConfidence, const std::string& folder);
