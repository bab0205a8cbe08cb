#include "CliFixture.h"
#include "PdfRender.h"

#include "PrintSheet.h"
#include "ShareLoading.h"
#include "ShareReader.h"

#include <cmath>
#include <set>

namespace {

namespace fs = std::filesystem;

class HandoutTest : public CliTest {
protected:
    std::unique_ptr<FaxStore> LoadSamples() const
    {
        auto store = std::make_unique<FaxStore>();
        LoadShares(*store, [] {});
        return store;
    }
};

constexpr int DotsPerMm = 10;

// How wide and high the picture at `rect` is on the rendered page, in dots,
// measured from the black it shows: every block of a share has black in
// both of its columns and both of its rows, so the first two rows reach
// from the picture's left edge to its right edge, the first two columns
// from its top to its bottom. Searched 3 mm beyond the edges, clear of the
// marks, which stop 2 mm short of the picture.
std::pair<int, int> MeasuredSize(const GreyPage& page, const PageRect& rect, double size)
{
    int left = page.Width, right = -1, top = page.Height, bottom = -1;
    for (const double inside : {0.25 * size, 0.75 * size}) {
        const int y = int((rect.Top + 2 * inside) * DotsPerMm);
        for (int x = int((rect.Left - 3) * DotsPerMm); x < int((rect.Left + rect.Width + 3) * DotsPerMm); ++x)
            if (page.Black(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        const int x = int((rect.Left + 2 * inside) * DotsPerMm);
        for (int y2 = int((rect.Top - 3) * DotsPerMm); y2 < int((rect.Top + rect.Height + 3) * DotsPerMm); ++y2)
            if (page.Black(x, y2)) {
                top = std::min(top, y2);
                bottom = std::max(bottom, y2);
            }
    }
    return {right + 1 - left, bottom + 1 - top};
}

// Every subpixel of `pixels` where the layout puts it.
void ExpectPictureAt(const GreyPage& page, const PageRect& rect, const PixelGrid& pixels, double size)
{
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y)
            ASSERT_EQ(page.Black(int((rect.Left + (x + 0.5) * size) * DotsPerMm),
                                 int((rect.Top + (y + 0.5) * size) * DotsPerMm)),
                      pixels(x, y))
                << x << "," << y;
}

TEST_F(HandoutTest, SixSharesOnOnePageAtHalfAMillimetreASubpixel)
{
    WriteSamples();
    const FaxkeyRun run = Run({"handout", "--pdf", "../handout.pdf"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    // Nothing else is written, least of all the solution.
    EXPECT_EQ(Listing(Faxe()).size(), std::size_t(FaxCount));
    EXPECT_EQ(Listing(Root()), (std::set<std::string>{"faxe", "handout.pdf", "work"}));
    EXPECT_EQ(PdfInfo(Root() / "handout.pdf", "Pages"), "1");

    const auto store = LoadSamples();
    const std::vector<PrintSheet> sheets = LayOutHandout(*store, "../faxe", 0.5);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].Parts.size(), std::size_t(FaxCount));
    const GreyPage page = Render(Root() / "handout.pdf", 1, 254);
    ASSERT_NEAR(page.Width, 210 * DotsPerMm, 2);
    ASSERT_NEAR(page.Height, 297 * DotsPerMm, 2);
    std::set<int> lefts, tops;
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE("share " + std::to_string(share));
        const PageRect& rect = sheets[0].Parts[std::size_t(share - 1)].Picture;
        ExpectPictureAt(page, rect, store->FaxPixels[share], 0.5);
        // 152 x 112 subpixels of 0.50 mm: 76 x 56 mm.
        const auto [width, height] = MeasuredSize(page, rect, 0.5);
        EXPECT_NEAR(width, 760, 2);
        EXPECT_NEAR(height, 560, 2);
        lefts.insert(int(std::lround(rect.Left)));
        tops.insert(int(std::lround(rect.Top)));
        // Marks and caption on the paper, clear of the edges.
        EXPECT_GE(rect.Left - 7, 3);
        EXPECT_LE(rect.Left + rect.Width + 7, 207);
        EXPECT_LE(sheets[0].Parts[std::size_t(share - 1)].CaptionBaselineMm + 10 + 2, 294);
    }
    // Two columns, three rows, in share order along the rows.
    EXPECT_EQ(lefts.size(), 2u);
    EXPECT_EQ(tops.size(), 3u);
    EXPECT_LT(sheets[0].Parts[0].Picture.Left, sheets[0].Parts[1].Picture.Left);
    EXPECT_LT(sheets[0].Parts[1].Picture.Top, sheets[0].Parts[2].Picture.Top);
    fs::remove(Root() / "handout.pdf-1.pgm");
    fs::remove(Root() / "handout.pdf.info");
}

TEST_F(HandoutTest, LargerSubpixelsTakeMorePagesAtTheirSize)
{
    WriteSamples();
    const FaxkeyRun run = Run({"handout", "--pdf", "../handout.pdf", "--subpixel", "1.0"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto store = LoadSamples();
    const std::vector<PrintSheet> sheets = LayOutHandout(*store, "../faxe", 1.0);
    EXPECT_EQ(PdfInfo(Root() / "handout.pdf", "Pages"), std::to_string(sheets.size()));
    EXPECT_GT(sheets.size(), 1u);
    const int last = int(sheets.size());
    const GreyPage page = Render(Root() / "handout.pdf", last, 254);
    const PrintPage& part = sheets.back().Parts.back();
    ExpectPictureAt(page, part.Picture, store->FaxPixels[FaxCount], 1.0);
    const auto [width, height] = MeasuredSize(page, part.Picture, 1.0);
    EXPECT_NEAR(width, 1520, 2);
    EXPECT_NEAR(height, 1120, 2);
    std::size_t parts = 0;
    for (const PrintSheet& sheet : sheets)
        parts += sheet.Parts.size();
    EXPECT_EQ(parts, std::size_t(FaxCount));
    fs::remove(Root() / ("handout.pdf-" + std::to_string(last) + ".pgm"));
    fs::remove(Root() / "handout.pdf.info");
}

TEST_F(HandoutTest, TheSolutionOnlyWhenAskedAndInAFileOfItsOwn)
{
    WriteSamples();
    const FaxkeyRun run = Run({"handout", "--pdf", "../handout.pdf", "--solution", "../solution.pdf"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(PdfInfo(Root() / "handout.pdf", "Pages"), "1");
    // The solution is recover's: its pages look alike, the first the key's foil.
    ASSERT_EQ(Run({"recover", "--pdf", "../recover.pdf", "--foil", "../foil.pbm"}).Status, 0);
    EXPECT_EQ(PdfInfo(Root() / "solution.pdf", "Pages"), PdfInfo(Root() / "recover.pdf", "Pages"));
    const auto foil = std::make_unique<FaxStore>();
    ReadShareFile(*foil, (Root() / "foil.pbm").string(), 1);
    ExpectPageShows(Render(Root() / "solution.pdf", 1, 254), foil->FaxPixels[1], 0.5, DotsPerMm);
    EXPECT_EQ(Listing(Faxe()).size(), std::size_t(FaxCount));
    for (const char* name : {"solution.pdf-1.pgm", "solution.pdf.info", "recover.pdf.info", "handout.pdf.info"})
        fs::remove(Root() / name);
}

TEST_F(HandoutTest, WrongCommandLinesWriteNothing)
{
    WriteSamples();
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    const std::vector<Case> cases{
        {{"handout"}, "handout needs --pdf FILE"},
        {{"handout", "--pdf", "../faxe/crypt3_fax.pbm"}, "crypt3_fax.pbm"},
        {{"handout", "--pdf", "../h.pdf", "--solution", "../h.pdf"}, "--solution"},
        {{"handout", "--pdf", "../h.pdf", "--subpixel", "2"}, "--subpixel"},
        {{"handout", "--pdf", "../h.pdf", "extra"}, "extra"},
    };
    const std::string share = ReadBytes(SharePath(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        const FaxkeyRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(Root() / "h.pdf"));
        EXPECT_EQ(ReadBytes(SharePath(3)), share);
    }
}

} // namespace
