#include "FoilOverlay.h"
#include "FaxeFileNames.h"
#include "PrintPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace {

const PageCaption AnyCaption{"x", 1, "/f"};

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
        const PrintPage page = LayOutPrintPage(*picture, 152, 112, size, AnyCaption);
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
    const PrintPage page = LayOutPrintPage(*picture, 152, 112, DefaultSubpixelMm, AnyCaption);
    EXPECT_DOUBLE_EQ(page.Picture.Width, 76.0);
    EXPECT_DOUBLE_EQ(page.Picture.Height, 56.0);
    EXPECT_DOUBLE_EQ(page.Picture.Left, 67.0);
}

TEST(PrintPageTest, BlackRunsCoverExactlyTheBlackCells)
{
    const auto picture = Framed(20, 10);
    const PrintPage page = LayOutPrintPage(*picture, 20, 10, 0.5, AnyCaption);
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
    const PrintPage page = LayOutPrintPage(*picture, 152, 112, 0.5, AnyCaption);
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
    EXPECT_DOUBLE_EQ(LayOutPrintPage(*picture, 152, 112, 5.0, AnyCaption).SubpixelMm, MaxSubpixelMm);
    EXPECT_DOUBLE_EQ(LayOutPrintPage(*picture, 152, 112, 0.0, AnyCaption).SubpixelMm, MinSubpixelMm);
    // An empty picture still gives a page with its marks.
    const PrintPage empty = LayOutPrintPage(*picture, 0, 0, 0.5, AnyCaption);
    EXPECT_TRUE(empty.Black.empty());
    EXPECT_EQ(empty.Marks.size(), 8u);
}

TEST(PrintPageTest, CaptionsNameThePictureTheReferenceTheSizeAndTheFolder)
{
    const std::string folder = "/tmp/andere Faxe";
    struct Case {
        PageCaption Caption;
        std::string Picture;
        std::string Reference;
    };
    const Case cases[] = {
        {ShareCaption(3, 1, folder), "crypt3_fax.pbm", "Referenz-Fax 1 - "},
        {DifferencesCaption(2, 4, folder), "crypt2_fax.pbm, Differenzen zu crypt4_fax.pbm", "Referenz-Fax 4 - "},
        {AndCaption(5, folder), "crypt5_fax.pbm, Und Vkn (alle)", "Referenz-Fax 5 - "},
        {OverlayCaption(3, 1, OverlayMode::Paper, folder), "folie1.pbm auf crypt3_fax.pbm, wie auf Papier",
         "Referenz-Fax 1 - "},
        {OverlayCaption(2, 5, OverlayMode::Clean, folder), "folie5.pbm auf crypt2_fax.pbm, sauber",
         "Referenz-Fax 5 - "},
        {OverlayCaption(2, 5, OverlayMode::Foil, folder), "folie5.pbm", "Referenz-Fax 5 - "},
        // The key belongs to no reference.
        {KeyOverlayCaption(4, OverlayMode::Clean, folder), "Schlüssel aus allen sechs auf crypt4_fax.pbm, sauber", ""},
        {KeyOverlayCaption(4, OverlayMode::Foil, folder), "Schlüssel aus allen sechs", ""},
        {KeyUnsureCaption(90, folder), "Schlüssel aus allen sechs: unsichere Blöcke (unter 90 %)", ""},
    };
    for (const Case& c : cases) {
        const auto picture = Framed(152, 112);
        // The size named is the one the page has after clamping.
        for (const auto& [asked, named] : {std::pair{0.5, "0,5"}, std::pair{0.8, "0,8"}, std::pair{5.0, "1,2"}}) {
            const PrintPage page = LayOutPrintPage(*picture, 152, 112, asked, c.Caption);
            const std::vector<std::string> expected{c.Picture, c.Reference + named + " mm je Subpixel",
                                                    "Ordner: /tmp/andere Faxe"};
            EXPECT_EQ(page.Caption, expected);
        }
    }
    // The lines follow one another below the picture.
    const PrintPage page = LayOutPrintPage(*Framed(152, 112), 152, 112, 0.5, ShareCaption(1, 1, folder));
    EXPECT_GT(page.CaptionLineMm, 3.5);
}

TEST(PrintPageTest, CaptionFolderIsAbsoluteAndPlain)
{
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(CaptionFolder("/tmp/faxe/"), "/tmp/faxe");
    EXPECT_EQ(CaptionFolder("/tmp/x/../faxe"), "/tmp/faxe");
    EXPECT_EQ(CaptionFolder("../faxe"), std::filesystem::current_path().parent_path().string() + "/faxe");
    EXPECT_EQ(CaptionFolder("."), here);
}

TEST(PrintPageTest, SizesInGerman)
{
    const std::pair<double, std::string> cases[] = {
        {0.5, "0,5"}, {1.0, "1"}, {0.25, "0,25"}, {1.2, "1,2"}, {0.1, "0,1"}, {0.333, "0,33"}, {0.999, "1"},
    };
    for (const auto& [mm, text] : cases)
        EXPECT_EQ(GermanMillimetres(mm), text) << mm;
}

TEST(PrintPageTest, PaperTooSmallIsFound)
{
    const auto picture = Framed(152, 112);
    struct Case {
        double WidthMm, HeightMm, SubpixelMm;
        bool Fits;
    };
    const Case cases[] = {
        {210, 297, 0.5, true}, // A4
        {210, 297, MaxSubpixelMm, true},
        {105, 148, 0.5, true}, // A6: 76 mm and the marks' 2 x 7 mm
        {74, 105, 0.5, false}, // A7: narrower than the picture
        {90, 148, 0.5, true}, // exactly as wide as picture and marks
        {89.9, 148, 0.5, false}, // a left or right mark cut off
        {105, 100, 0.5, false}, // the folder's line cut off below
        {105, 148, 0.8, false}, // 122 mm wide at 0.8 mm
        {148, 210, 0.8, true}, // A5
    };
    for (const Case& c : cases) {
        const PrintPage page =
            LayOutPrintPage(*picture, 152, 112, c.SubpixelMm, ShareCaption(1, 1, "/f"), c.WidthMm, c.HeightMm);
        EXPECT_EQ(FitsOnPaper(page), c.Fits) << c.WidthMm << " x " << c.HeightMm << " at " << c.SubpixelMm;
        // Everything drawn lies within what it says it needs.
        const auto [width, height] = PaperNeeded(page);
        const double left = (c.WidthMm - width) / 2;
        for (const PageLine& line : page.Marks)
            for (const auto& [x, y] : {std::pair{line.X1, line.Y1}, std::pair{line.X2, line.Y2}}) {
                EXPECT_GE(x, left - 1e-9);
                EXPECT_LE(x, left + width + 1e-9);
                EXPECT_LE(y, height);
            }
        EXPECT_LE(page.CaptionBaselineMm + 2 * page.CaptionLineMm, height);
    }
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
            (*foil)(x, y) = true; // top-left black everywhere: block bit false
    (*share)(2, 0) = false; // block (1, 0): top-left white, bit true
    (*share)(0, 0) = true; // block (0, 0): bit false, as the foil's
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
