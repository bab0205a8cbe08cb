#include "PrintSheet.h"

#include <algorithm>
#include <cmath>

namespace {

// Between neighbouring cells, and at least along the sheet's edges.
constexpr double GapMm = 4.0;

void Shift(PrintPage& page, double dx, double dy)
{
    page.Picture.Left += dx;
    page.Picture.Top += dy;
    for (PageRect& rect : page.Black) {
        rect.Left += dx;
        rect.Top += dy;
    }
    for (PageLine& line : page.Marks) {
        line.X1 += dx;
        line.X2 += dx;
        line.Y1 += dy;
        line.Y2 += dy;
    }
    page.CaptionLeftMm += dx;
    page.CaptionBaselineMm += dy;
}

// How far the page's marks reach above its top.
double HighestMark(const PrintPage& page)
{
    double highest = page.Picture.Top;
    for (const PageLine& line : page.Marks)
        highest = std::min({highest, line.Y1, line.Y2});
    return highest;
}

} // namespace

std::vector<PrintSheet> LayOutHandout(const FaxStore& store, const std::string& folder, double subpixelMm)
{
    const int cols = ClampToGrid(store.FaxWidth, MaxPixelCols);
    const int rows = ClampToGrid(store.FaxHeight, MaxPixelRows);
    // Each share takes the room its own page's picture, marks and caption
    // need, as the page's layout has them.
    std::vector<PrintPage> parts;
    for (int share = 1; share <= FaxCount; ++share)
        parts.push_back(
            LayOutPrintPage(store.FaxPixels[share], cols, rows, subpixelMm, ShareCaption(share, 0, folder)));
    const auto [neededWidth, neededHeight] = PaperNeeded(parts.front());
    const double above = HighestMark(parts.front());
    const double cellWidth = neededWidth + GapMm;
    const double cellHeight = neededHeight - above + GapMm;
    const int across = std::max(1, int((A4WidthMm - GapMm) / cellWidth));
    const int down = std::max(1, int((A4HeightMm - GapMm) / cellHeight));
    // The grid of a full sheet, centred on it; a last sheet keeps its places.
    const double left = (A4WidthMm - across * cellWidth + GapMm) / 2;
    const double top = (A4HeightMm - down * cellHeight + GapMm) / 2;

    std::vector<PrintSheet> sheets;
    for (int share = 1; share <= FaxCount; ++share) {
        const int place = (share - 1) % (across * down);
        if (place == 0)
            sheets.emplace_back();
        PrintPage& part = parts[std::size_t(share - 1)];
        // From centred across the page to centred in its cell.
        const double cellLeft = left + (place % across) * cellWidth;
        Shift(part, cellLeft + (neededWidth - part.Picture.Width) / 2 - part.Picture.Left,
              top + (place / across) * cellHeight - above);
        // The caption may take its cell's width, no more.
        part.CaptionRoomMm = std::max(cellLeft + cellWidth - GapMm - part.CaptionLeftMm, 0.0);
        sheets.back().Parts.push_back(std::move(part));
    }
    return sheets;
}

PrintSheet SheetOf(const PrintPage& page)
{
    return {page.WidthMm, page.HeightMm, {page}};
}
