/*
 * Turns a pixel grid into page geometry in millimetres: black rectangles, corner marks and a
 * caption position. LayOutPrintPage fixes the picture's rectangle first and places everything else
 * from its edges, so all parts shift together. The caption functions only build text, which the
 * layout takes ready-made.
 */
#include "PrintPage.h"

#include "FaxeFileNames.h"

#include <algorithm>

namespace {

constexpr double PictureTopMm = 25.0;
// The marks continue the picture's edges outward, clear of the picture so
// that they never hide a subpixel: a gap, then a short line.
constexpr double MarkGapMm = 2.0;
constexpr double MarkLengthMm = 5.0;
// Comes to 12 mm, which is 5 mm beyond the outer ends of the lower marks.
constexpr double CaptionBelowMm = MarkGapMm + MarkLengthMm + 5.0;

void AddCornerMarks(std::vector<PageLine>& marks, double x, double y, double outX, double outY)
{
    // outX and outY (+1 or -1) point away from the picture.
    marks.push_back({x + outX * MarkGapMm, y, x + outX * (MarkGapMm + MarkLengthMm), y});
    marks.push_back({x, y + outY * MarkGapMm, x, y + outY * (MarkGapMm + MarkLengthMm)});
}

} // namespace

PrintPage LayOutPrintPage(const PixelGrid& picture, int cols, int rows, double subpixelMm, const std::string& caption,
                          double pageWidthMm, double pageHeightMm)
{
    // Keeps the loops below inside the grid; a negative count gives an empty picture.
    cols = std::clamp(cols, 0, MaxPixelCols);
    rows = std::clamp(rows, 0, MaxPixelRows);
    const double size = std::clamp(subpixelMm, MinSubpixelMm, MaxSubpixelMm);

    PrintPage page;
    page.WidthMm = pageWidthMm;
    page.HeightMm = pageHeightMm;
    page.SubpixelMm = size;
    // At 0.5 mm, 152 columns are 76 mm wide, so on a 210 mm page the left edge is (210 - 76) / 2 =
    // 67 mm.
    page.Picture = {(pageWidthMm - cols * size) / 2, PictureTopMm, cols * size, rows * size};
    const double left = page.Picture.Left;
    const double top = page.Picture.Top;
    const double right = left + page.Picture.Width;
    const double bottom = top + page.Picture.Height;

    for (int y = 0; y < rows; ++y) {
        int x = 0;
        while (x < cols) {
            if (!picture(x, y)) {
                ++x;
                continue;
            }
            // Adjacent black cells share one rectangle: black at columns 1, 2 and 4 gives a run of
            // two from 1 and a run of one from 4.
            const int start = x;
            while (x < cols && picture(x, y))
                ++x;
            page.Black.push_back({left + start * size, top + y * size, (x - start) * size, size});
        }
    }

    AddCornerMarks(page.Marks, left, top, -1, -1);
    AddCornerMarks(page.Marks, right, top, +1, -1);
    AddCornerMarks(page.Marks, left, bottom, -1, +1);
    AddCornerMarks(page.Marks, right, bottom, +1, +1);

    page.CaptionLeftMm = left;
    page.CaptionBaselineMm = bottom + CaptionBelowMm;
    page.Caption = caption;
    return page;
}

std::string PrintCaption(const std::string& fileName, int reference)
{
    return fileName + " - Referenz-Fax " + std::to_string(reference);
}

std::string ShareCaption(int share, int reference) { return PrintCaption(ShareName(share), reference); }

std::string OverlayCaption(int share, int reference, OverlayMode mode)
{
    return PrintCaption(OverlayName(share, reference, mode), reference);
}
