#include "PrintPage.h"

#include "FaxeFileNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr double PictureTopMm = 25.0;
// The marks continue the picture's edges outward, clear of the picture so
// that they never hide a subpixel: a gap, then a short line.
constexpr double MarkGapMm = 2.0;
constexpr double MarkLengthMm = 5.0;
constexpr double MarkReachMm = MarkGapMm + MarkLengthMm;
constexpr double CaptionBelowMm = MarkReachMm + 5.0;
// Below the last baseline: the descenders of a 10 point text and a margin.
constexpr double CaptionDepthMm = 2.0;
// Right of the caption's longest line, as little as the marks leave left of
// the picture.
constexpr double CaptionMarginMm = 5.0;

void AddCornerMarks(std::vector<PageLine>& marks, double x, double y, double outX, double outY)
{
    // outX and outY (+1 or -1) point away from the picture.
    marks.push_back({x + outX * MarkGapMm, y, x + outX * MarkReachMm, y});
    marks.push_back({x, y + outY * MarkGapMm, x, y + outY * MarkReachMm});
}

} // namespace

PrintPage LayOutPrintPage(const PixelGrid& picture, int cols, int rows, double subpixelMm, const PageCaption& caption,
                          double pageWidthMm, double pageHeightMm)
{
    cols = ClampToGrid(cols, MaxPixelCols);
    rows = ClampToGrid(rows, MaxPixelRows);
    const double size = std::clamp(subpixelMm, MinSubpixelMm, MaxSubpixelMm);

    PrintPage page;
    page.WidthMm = pageWidthMm;
    page.HeightMm = pageHeightMm;
    page.SubpixelMm = size;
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
    page.CaptionRoomMm = std::max(pageWidthMm - left - CaptionMarginMm, 0.0);
    // The size the page has, after clamping, is the one the caption names.
    page.Caption = CaptionLines(caption, size);
    return page;
}

std::pair<double, double> PaperNeeded(const PrintPage& page)
{
    // Centred across: as wide as the marks reach on both sides; as high as
    // the caption's last line reaches.
    const double width = page.Picture.Width + 2 * MarkReachMm;
    const double lines = double(std::max<std::size_t>(page.Caption.size(), 1) - 1);
    const double height = page.CaptionBaselineMm + lines * page.CaptionLineMm + CaptionDepthMm;
    return {width, height};
}

bool FitsOnPaper(const PrintPage& page)
{
    const auto [width, height] = PaperNeeded(page);
    return width <= page.WidthMm && height <= page.HeightMm;
}

std::string GermanMillimetres(double mm)
{
    // Two decimals at most, as the size is chosen; no trailing zeros.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(mm * 100) / 100);
    std::string result = text;
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

std::vector<std::string> CaptionLines(const PageCaption& caption, double subpixelMm)
{
    std::string size = GermanMillimetres(subpixelMm) + " mm je Subpixel";
    if (caption.Reference != 0)
        size = "Referenz-Fax " + std::to_string(caption.Reference) + " - " + size;
    return {caption.Picture, size, "Ordner: " + caption.Folder};
}

std::string CaptionFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error)
        absolute = folder;
    std::string shown = absolute.lexically_normal().string();
    // "/tmp/faxe/" names the same folder as "/tmp/faxe".
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    return shown;
}

PageCaption ShareCaption(int share, int reference, const std::string& folder)
{
    return {ShareName(share), reference, CaptionFolder(folder)};
}

PageCaption DifferencesCaption(int share, int reference, const std::string& folder)
{
    return {ShareName(share) + ", Differenzen zu " + ShareName(reference), reference, CaptionFolder(folder)};
}

PageCaption AndCaption(int reference, const std::string& folder)
{
    return {ShareName(reference) + ", Und Vkn (alle)", reference, CaptionFolder(folder)};
}

PageCaption OverlayCaption(int share, int reference, OverlayMode mode, const std::string& folder)
{
    return {OverlayName(share, reference, mode), reference, CaptionFolder(folder)};
}

PageCaption KeyUnsureCaption(int sureConfidence, const std::string& folder)
{
    return {std::string(KeyFromAllSix) + ": unsichere Blöcke (unter " + std::to_string(sureConfidence) + " %)", 0,
            CaptionFolder(folder)};
}

PageCaption KeyOverlayCaption(int share, OverlayMode mode, const std::string& folder)
{
    return {OverlayName(share, KeyFromAllSix, mode), 0, CaptionFolder(folder)};
}
