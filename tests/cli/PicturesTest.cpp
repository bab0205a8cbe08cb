#include "CliFixture.h"

#include "AnalysisPictures.h"
#include "PngDecode.h"

#include <set>

namespace {

namespace fs = std::filesystem;

constexpr int SubpixelSize = 4; // screen pixels per subpixel in the pictures
constexpr int BlockSize = 2 * SubpixelSize;

class PicturesTest : public CliTest {
protected:
    // Blocks where two or more messages are black: there the foil cannot tell
    // the reference's text from the key, so no message shows cleanly.
    static BlockGrid Overlaps()
    {
        BlockGrid overlaps;
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r) {
                int black = 0;
                for (int share = 1; share <= FaxCount; ++share)
                    black += Samples().Messages[share](c, r) ? 1 : 0;
                overlaps(c, r) = black > 1;
            }
        return overlaps;
    }

    static DecodedPng Picture(const fs::path& path) { return DecodePng(ReadBytes(path)); }

    // Every block outside the overlaps must show share `share`'s message:
    // in the overlay as on paper as a block black all over (where share and
    // foil agree the two diagonals leave half of it white), in the clean
    // overlay as black.
    void ExpectMessageRevealed(const fs::path& folder, int share, int reference)
    {
        SCOPED_TRACE("share " + std::to_string(share) + " in " + folder.string());
        const std::string foil = "-folie" + std::to_string(reference);
        const std::string stem = "crypt" + std::to_string(share) + "_fax" + foil;
        const DecodedPng overlay = Picture(folder / (stem + "-papier.png"));
        const DecodedPng xorPicture = Picture(folder / (stem + "-sauber.png"));
        ASSERT_EQ(overlay.Width, MaxPixelCols * SubpixelSize);
        ASSERT_EQ(overlay.Height, MaxPixelRows * SubpixelSize);
        ASSERT_EQ(xorPicture.Width, MaxBlockCols * BlockSize);
        ASSERT_EQ(xorPicture.Height, MaxBlockRows * BlockSize);

        const BlockGrid overlaps = Overlaps();
        const BlockGrid& message = Samples().Messages[share];
        int compared = 0;
        int messageBlocks = 0;
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r) {
                if (overlaps(c, r))
                    continue;
                bool allBlack = true;
                for (int dx = 0; dx < 2; ++dx)
                    for (int dy = 0; dy < 2; ++dy)
                        allBlack =
                            allBlack && overlay.Black((2 * c + dx) * SubpixelSize + 1, (2 * r + dy) * SubpixelSize + 1);
                ASSERT_EQ(allBlack, message(c, r)) << "overlay block " << c << "," << r;
                ASSERT_EQ(xorPicture.Black(c * BlockSize + 3, r * BlockSize + 3), message(c, r))
                    << "clean overlay block " << c << "," << r;
                ++compared;
                messageBlocks += message(c, r) ? 1 : 0;
            }
        // The overlaps leave most of the page, and the message is on it.
        EXPECT_GT(compared, MaxBlockCols * MaxBlockRows * 9 / 10);
        EXPECT_GT(messageBlocks, 50);
    }

    // The names the window gives the same pictures.
    static std::set<std::string> PictureNames(int reference)
    {
        const std::string ref = "-ref" + std::to_string(reference);
        const std::string foil = "folie" + std::to_string(reference);
        std::set<std::string> names{"crypt" + std::to_string(reference) + "_fax-und" + ref + ".png", foil + ".png",
                                    "differenzen-anzahl" + ref + ".png"};
        for (int share = 1; share <= FaxCount; ++share) {
            const std::string stem = "crypt" + std::to_string(share) + "_fax";
            names.insert({stem + ".png", stem + "-" + foil + "-papier.png", stem + "-" + foil + "-sauber.png"});
            if (share != reference)
                names.insert(stem + "-differenzen" + ref + ".png");
        }
        return names;
    }
};

TEST_F(PicturesTest, OverlayAndXorOfTheFoilRevealEachSharesMessage)
{
    WriteSamples();
    const FaxkeyRun run = Run({"analyse", "--png", "../pictures"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Listing(Root() / "pictures"), PictureNames(1));
    for (int share = 1; share <= FaxCount; ++share)
        ExpectMessageRevealed(Root() / "pictures", share, 1);
}

// docs/faxkey.md shows the sample set's pictures for reference 1; faxkey must
// still draw them pixel for pixel.
TEST_F(PicturesTest, SamplePicturesAreThoseOfTheReadme)
{
    WriteSamples();
    ASSERT_EQ(Run({"analyse", "--png", "../pictures"}).Status, 0);
    for (const std::string& name : PictureNames(1)) {
        SCOPED_TRACE(name);
        const DecodedPng drawn = Picture(Root() / "pictures" / name);
        const DecodedPng shown = Picture(fs::path(FAXE_DOCS_ANALYSE) / name);
        ASSERT_FALSE(shown.Empty());
        EXPECT_EQ(drawn.Width, shown.Width);
        EXPECT_EQ(drawn.Height, shown.Height);
        EXPECT_TRUE(drawn.Rgb == shown.Rgb);
    }
}

TEST_F(PicturesTest, AllWritesAFolderPerReferenceEachRevealingTheMessages)
{
    WriteSamples();
    const FaxkeyRun run = Run({"analyse", "--all", "--png", "../pictures/all"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::set<std::string> folders;
    for (int reference = 1; reference <= FaxCount; ++reference)
        folders.insert("ref" + std::to_string(reference));
    EXPECT_EQ(Listing(Root() / "pictures" / "all"), folders);
    for (int reference = 1; reference <= FaxCount; ++reference) {
        const fs::path folder = Root() / "pictures" / "all" / ("ref" + std::to_string(reference));
        EXPECT_EQ(Listing(folder), PictureNames(reference));
        // The names a run checks against its other files before writing.
        const std::vector<std::string> listed = AnalysisPictureNames(reference);
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), PictureNames(reference));
        EXPECT_EQ(listed.size(), PictureNames(reference).size()) << "a name listed twice";
        ExpectMessageRevealed(folder, reference % FaxCount + 1, reference);
    }
}

// Each block of the count map has the colour of the legend's swatch for the
// number of other shares that differ there, known from the messages: share k
// differs from the reference where their messages do.
TEST_F(PicturesTest, CountMapColoursEachBlockAsItsLegendSays)
{
    constexpr int reference = 3;
    WriteSamples();
    ASSERT_EQ(Run({"analyse", "--ref", std::to_string(reference), "--png", "../pictures"}).Status, 0);
    const DecodedPng count = Picture(Root() / "pictures" / "differenzen-anzahl-ref3.png");
    const int mapHeight = MaxBlockRows * BlockSize;
    ASSERT_GT(count.Height, mapHeight);

    // The swatches are framed in grey: on the legend's middle row each one
    // shows as a pair of grey pixels with its colour between them.
    const std::uint32_t frame = 0x808080;
    const int legendRow = mapHeight + (count.Height - mapHeight) / 2;
    std::vector<int> frames;
    for (int x = 0; x < count.Width; ++x) {
        if (count.Pixel(x, legendRow) == frame)
            frames.push_back(x);
    }
    ASSERT_EQ(frames.size(), 2u * FaxCount);
    std::vector<std::uint32_t> swatches;
    for (std::size_t i = 0; i < frames.size(); i += 2)
        swatches.push_back(count.Pixel((frames[i] + frames[i + 1]) / 2, legendRow));
    EXPECT_EQ(std::set<std::uint32_t>(swatches.begin(), swatches.end()).size(), std::size_t(FaxCount));

    std::set<int> seen;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            int differing = 0;
            for (int share = 1; share <= FaxCount; ++share)
                differing +=
                    share != reference && Samples().Messages[share](c, r) != Samples().Messages[reference](c, r) ? 1
                                                                                                                 : 0;
            seen.insert(differing);
            ASSERT_EQ(count.Pixel(c * BlockSize + 3, r * BlockSize + 3), swatches[std::size_t(differing)])
                << "block " << c << "," << r << " where " << differing << " differ";
        }
    // The sample set has blocks where none, one, two and all five differ.
    EXPECT_TRUE(seen.contains(0) && seen.contains(1) && seen.contains(2) && seen.contains(5));
}

} // namespace
