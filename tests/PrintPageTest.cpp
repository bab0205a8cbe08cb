#include "FoilOverlay.h"
#include "FaxeFileNames.h"
#include "PrintPage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A picture with a known shape: a black frame around a white inside, and
// one black run of three cells in the middle of row 5.
std::unique_ptr<PixelGrid> Framed(int cols, int rows)
{
    auto picture = std::make_unique<PixelGrid>();
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y)
            (*picture)(x, y) = x == 0 || y == 0 || x == cols - 1 || y == rows - 1;
    for (int x = 10; x < 13; ++x)
        (*picture)(x, 5) = true;
    return picture;
}

TEST(PrintPageTest, PictureHasTrueSizeCentredAcrossThePage)
{
    const auto picture = Framed(152, 112);
    for (const double size : {0.5, 0.8, MinSubpixelMm, MaxSubpixelMm}) {
        const PrintPage page = LayOutPrintPage(*picture, 152, 112, size, "x");
        EXPECT_DOUBLE_EQ(page.Picture.Width, 152 * size);
        EXPECT_DOUBLE_EQ(page.Picture.Height, 112 * size);
        EXPECT_DOUBLE_EQ(page.Picture.Left + page.Picture.Width / 2, A4WidthMm / 2);
        // Marks and caption stay on the page.
        for (const PageLine& line : page.Marks)
            for (const double x : {line.X1, line.X2})
                EXPECT_GT(x, 0) << size;
        EXPECT_LT(page.CaptionBaselineMm, A4HeightMm);
    }
    // 0.5 mm: a 152 x 112 share is 76 x 56 mm.
    const PrintPage page = LayOutPrintPage(*picture, 152, 112, DefaultSubpixelMm, "x");
    EXPECT_DOUBLE_EQ(page.Picture.Width, 76.0);
    EXPECT_DOUBLE_EQ(page.Picture.Height, 56.0);
    EXPECT_DOUBLE_EQ(page.Picture.Left, 67.0);
}

TEST(PrintPageTest, BlackRunsCoverExactlyTheBlackCells)
{
    const auto picture = Framed(20, 10);
    const PrintPage page = LayOutPrintPage(*picture, 20, 10, 0.5, "x");
    // Row 0 and 9 are one run each; rows 1..8 two frame cells, row 5 one
    // more run of three.
    ASSERT_EQ(page.Black.size(), 2u + 8u * 2u + 1u);
    double blackArea = 0;
    for (const PageRect& rect : page.Black) {
        EXPECT_DOUBLE_EQ(rect.Height, 0.5);
        blackArea += rect.Width * rect.Height;
    }
    int blackCells = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            blackCells += (*picture)(x, y) ? 1 : 0;
    EXPECT_DOUBLE_EQ(blackArea, blackCells * 0.25);
    const PageRect& middle = page.Black[1 + 5 * 2 - 1];
    EXPECT_DOUBLE_EQ(middle.Left, page.Picture.Left + 10 * 0.5);
    EXPECT_DOUBLE_EQ(middle.Width, 1.5);
}

TEST(PrintPageTest, MarksContinueTheCornersOutsideThePicture)
{
    const auto picture = Framed(152, 112);
    const PrintPage page = LayOutPrintPage(*picture, 152, 112, 0.5, "x");
    ASSERT_EQ(page.Marks.size(), 8u);
    const PageRect& p = page.Picture;
    for (const PageLine& line : page.Marks) {
        // Each lies on the line of an edge and ends before the picture.
        const bool horizontal = line.Y1 == line.Y2;
        if (horizontal) {
            EXPECT_TRUE(line.Y1 == p.Top || line.Y1 == p.Top + p.Height);
            EXPECT_TRUE(std::max(line.X1, line.X2) < p.Left || std::min(line.X1, line.X2) > p.Left + p.Width);
        } else {
            EXPECT_TRUE(line.X1 == p.Left || line.X1 == p.Left + p.Width);
            EXPECT_TRUE(std::max(line.Y1, line.Y2) < p.Top || std::min(line.Y1, line.Y2) > p.Top + p.Height);
        }
    }
    EXPECT_GT(page.CaptionBaselineMm, p.Top + p.Height + 7);
}

TEST(PrintPageTest, SizesOutsideTheRangeAreClamped)
{
    const auto picture = Framed(152, 112);
    EXPECT_DOUBLE_EQ(LayOutPrintPage(*picture, 152, 112, 5.0, "x").SubpixelMm, MaxSubpixelMm);
    EXPECT_DOUBLE_EQ(LayOutPrintPage(*picture, 152, 112, 0.0, "x").SubpixelMm, MinSubpixelMm);
    // An empty picture still gives a page with its marks.
    const PrintPage empty = LayOutPrintPage(*picture, 0, 0, 0.5, "x");
    EXPECT_TRUE(empty.Black.empty());
    EXPECT_EQ(empty.Marks.size(), 8u);
}

TEST(PrintPageTest, Captions)
{
    EXPECT_EQ(PrintCaption("crypt3_fax.pbm", 1), "crypt3_fax.pbm - Referenz-Fax 1");
    EXPECT_EQ(OverlayName(3, 1, OverlayMode::Paper), "folie1.pbm auf crypt3_fax.pbm, wie auf Papier");
    EXPECT_EQ(OverlayName(3, 1, OverlayMode::Clean), "folie1.pbm auf crypt3_fax.pbm, sauber");
    EXPECT_EQ(OverlayName(3, 1, OverlayMode::Foil), "folie1.pbm");
    // What the window's and faxkey's pages carry under a share and an overlay.
    EXPECT_EQ(ShareCaption(3, 1), "crypt3_fax.pbm - Referenz-Fax 1");
    EXPECT_EQ(OverlayCaption(2, 5, OverlayMode::Clean), "folie5.pbm auf crypt2_fax.pbm, sauber - Referenz-Fax 5");
    EXPECT_EQ(OverlayCaption(2, 5, OverlayMode::Foil), "folie5.pbm - Referenz-Fax 5");
}

TEST(FaxeFileNamesTest, SharesAndFoilsAreNamedAsTheWindowFindsThem)
{
    EXPECT_EQ(ShareFileName(6), "../faxe/crypt6_fax.pbm");
    EXPECT_EQ(FoilFileName(4), "../faxe/folie4.pbm");
    EXPECT_EQ(ShareFileName(1, "/tmp/andere Faxe"), "/tmp/andere Faxe/crypt1_fax.pbm");
    EXPECT_EQ(FoilFileName(2, "set"), "set/folie2.pbm");
    EXPECT_EQ(ShareStem(5), "crypt5_fax");
    EXPECT_EQ(FoilStem(3), "folie3");
}

TEST(FoilOverlayTest, CleanModeLeavesCellsOutsideWholeBlocksWhite)
{
    // 5 x 3: one column and one row complete no block.
    auto share = std::make_unique<PixelGrid>();
    auto foil = std::make_unique<PixelGrid>();
    auto out = std::make_unique<PixelGrid>();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            (*foil)(x, y) = true;  // top-left black everywhere: block bit false
    (*share)(2, 0) = false;        // block (1, 0): top-left white, bit true
    (*share)(0, 0) = true;         // block (0, 0): bit false, as the foil's
    LayFoil(*share, *foil, 5, 3, OverlayMode::Clean, *out);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ((*out)(x, y), (x == 2 || x == 3) && y < 2) << x << "," << y;

    LayFoil(*share, *foil, 5, 3, OverlayMode::Paper, *out);
    EXPECT_TRUE((*out)(4, 2));
    // Cells outside cols x rows are left alone.
    EXPECT_FALSE((*out)(5, 0));
}

} // namespace
