/*
 * Runs LoadShares on up to six share files written into a working folder and checks pixels,
 * blocks, sizes and the redraw after each share. The fixture's Load records the store's sizes at
 * every redraw, so a test can tell how many shares were completed before a failure. Sizes and
 * block counts are checked apart, because a share that fails partway has already replaced the
 * sizes but not the counts. ExtractBlocks is also tested alone, on pixels set by hand.
 */
#include "ShareBuilder.h"
#include "ShareLoading.h"
#include "TestSupport.h"

#include <vector>

namespace {

namespace fs = std::filesystem;

class ShareLoadingTest : public WorkingFolder {
protected:
    void WriteShare(int share, std::int32_t width = MaxPixelCols, std::int32_t height = MaxPixelRows)
    {
        WriteTestShare((Faxe() / ShareName(share)).string(), share, width, height);
    }

    // Loads and records the sizes the store held at each redraw.
    std::int32_t Load(std::vector<std::pair<int, int>>& redraws)
    {
        return ErrorCodeOf(
            [&] { LoadShares(*store, [&] { redraws.emplace_back(store->FaxWidth, store->FaxHeight); }); });
    }

    // Block (c, r) covers the pixels from (2c, 2r) to (2c + 1, 2r + 1), and its bit is true where
    // the top-left one is white. A failed ASSERT leaves just this helper, not the test that called
    // it.
    void ExpectBlocksFromTopLeft(int share, int cols, int rows)
    {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r)
                ASSERT_EQ(store->FaxBlocks[share](c, r), !store->FaxPixels[share](2 * c, 2 * r))
                    << "share " << share << " block " << c << "," << r;
    }

    std::unique_ptr<FaxStore> store = std::make_unique<FaxStore>();
};

TEST_F(ShareLoadingTest, LoadsAllSixSharesAndRedrawsAfterEach)
{
    for (int share = 1; share <= 6; ++share)
        WriteShare(share);
    std::vector<std::pair<int, int>> redraws;
    EXPECT_EQ(Load(redraws), 0);
    EXPECT_EQ(redraws.size(), 6u);
    EXPECT_EQ(store->FaxWidth, 152);
    EXPECT_EQ(store->FaxHeight, 112);
    EXPECT_EQ(store->BlockCols, 76);
    EXPECT_EQ(store->BlockRows, 56);
    for (int share = 1; share <= 6; ++share) {
        EXPECT_EQ(store->FaxPixels[share], TestShare(share));
        ExpectBlocksFromTopLeft(share, 76, 56);
        EXPECT_EQ(store->FaxBlocks[share](0, 0), TestBlockBit(share, 0, 0));
    }
}

TEST_F(ShareLoadingTest, StopsAtAMissingShareAndKeepsWhatWasLoaded)
{
    struct Case {
        int missing;
        std::size_t redraws;
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{6, 5}}) {
        SCOPED_TRACE("share " + std::to_string(c.missing) + " missing");
        store = std::make_unique<FaxStore>();
        for (int share = 1; share <= 6; ++share) {
            // An earlier case may have written this share: the first leaves share 3 on disk, which
            // the second needs gone. Removing a file that is not there is no error.
            fs::remove(Faxe() / ShareName(share));
            if (share != c.missing)
                WriteShare(share);
        }
        std::vector<std::pair<int, int>> redraws;
        EXPECT_EQ(Load(redraws), 2);
        EXPECT_EQ(redraws.size(), c.redraws);
        const int loaded = c.missing - 1;
        EXPECT_EQ(store->BlockCols, loaded > 0 ? 76 : 0);
        EXPECT_EQ(store->FaxWidth, loaded > 0 ? 152 : 0);
        for (int share = 1; share <= 6; ++share) {
            if (share <= loaded) {
                EXPECT_EQ(store->FaxPixels[share], TestShare(share));
                ExpectBlocksFromTopLeft(share, 76, 56);
            } else {
                // The files after the missing one exist, but loading has stopped, so these shares
                // stay as a new store has them.
                EXPECT_EQ(store->FaxPixels[share], PixelGrid{});
                EXPECT_EQ(store->FaxBlocks[share], BlockGrid{});
            }
        }
    }
}

TEST_F(ShareLoadingTest, MissingFolderLoadsNothing)
{
    fs::remove_all(Faxe());
    std::vector<std::pair<int, int>> redraws;
    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { LoadShares(*store, [&] { redraws.emplace_back(); }); }, &message), 3);
    EXPECT_EQ(message, "Ungültiger Dateiname");
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(store->FaxWidth, 0);
    EXPECT_EQ(store->BlockCols, 0);
}

TEST_F(ShareLoadingTest, FailureInsideAShareKeepsItsSizeLineButNotItsBlocks)
{
    WriteShare(1);
    WriteShare(2, 150, 100);
    // The size line is complete, but the data ends inside the first row of 100 cells. So the sizes
    // become 100 x 80, while the block counts stay at 150 / 2 and 100 / 2.
    WriteBytes(Faxe() / "crypt3_fax.pbm", "P1\r\n100 80\r\n0101\r\n");
    std::vector<std::pair<int, int>> redraws;
    EXPECT_EQ(Load(redraws), 100);
    EXPECT_EQ(redraws.size(), 2u);
    EXPECT_EQ(store->FaxWidth, 100);
    EXPECT_EQ(store->FaxHeight, 80);
    EXPECT_EQ(store->BlockCols, 75) << "halves of share 2";
    EXPECT_EQ(store->BlockRows, 50);
    EXPECT_EQ(store->FaxBlocks[3], BlockGrid{});
}

TEST_F(ShareLoadingTest, EachShareUsesItsOwnSizeAndTheLastSizeStays)
{
    // Odd sizes lose their last column and row when halved: 151 x 111 gives 75 x 55 blocks, 3 x 3
    // a single one. A full-size share after the small ones shows that no earlier size limits it.
    const std::pair<int, int> sizes[] = {{152, 112}, {151, 111}, {20, 10}, {3, 3}, {152, 112}, {101, 51}};
    for (int share = 1; share <= 6; ++share)
        WriteShare(share, sizes[share - 1].first, sizes[share - 1].second);
    // Cells outside each share's own block extent must stay untouched.
    for (int share = 1; share <= 6; ++share)
        store->FaxBlocks[share].Cells.fill(true);
    std::vector<std::pair<int, int>> redraws;
    EXPECT_EQ(Load(redraws), 0);
    const std::vector<std::pair<int, int>> expected(std::begin(sizes), std::end(sizes));
    EXPECT_EQ(redraws, expected);
    EXPECT_EQ(store->FaxWidth, 101);
    EXPECT_EQ(store->FaxHeight, 51);
    EXPECT_EQ(store->BlockCols, 50);
    EXPECT_EQ(store->BlockRows, 25);
    for (int share = 1; share <= 6; ++share) {
        const auto [width, height] = sizes[share - 1];
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r) {
                const bool inside = c < width / 2 && r < height / 2;
                const bool expected = inside ? !store->FaxPixels[share](2 * c, 2 * r) : true;
                ASSERT_EQ(store->FaxBlocks[share](c, r), expected) << share << ": " << c << "," << r;
            }
    }
}

TEST_F(ShareLoadingTest, EmptyFileAsLastShareLeavesNoCells)
{
    for (int share = 1; share <= 5; ++share)
        WriteShare(share);
    // An empty file is no failure but a share of size 0 x 0. Being the last one, it leaves its
    // zeros in place of the 152 x 112 of the five before.
    WriteBytes(Faxe() / "crypt6_fax.pbm", "");
    std::vector<std::pair<int, int>> redraws;
    EXPECT_EQ(Load(redraws), 0);
    EXPECT_EQ(store->FaxWidth, 0);
    EXPECT_EQ(store->FaxHeight, 0);
    EXPECT_EQ(store->BlockCols, 0);
    EXPECT_EQ(store->BlockRows, 0);
}

TEST(ExtractBlocks, TakesTheBitFromTheTopLeftSubpixelAlone)
{
    struct Case {
        const char* name;
        BlockPattern block;
        bool bit;
    };
    const Case cases[] = {
        {"main diagonal", {true, false, false, true}, false},
        {"anti-diagonal", {false, true, true, false}, true},
        {"all black", {true, true, true, true}, false},
        {"all white", {false, false, false, false}, true},
        {"top-left black only", {true, false, false, false}, false},
        {"top-left white only", {false, true, true, true}, true},
    };
    for (const Case& c : cases) {
        auto store = std::make_unique<FaxStore>();
        // ExtractBlocks takes its extent from the block counts, which loading would otherwise set.
        // Two columns are needed to reach block (1, 0), whose pixels start at x = 2; in block (0,
        // 0) a missing doubling of the column would not show.
        store->BlockCols = 2;
        store->BlockRows = 1;
        PixelGrid& pixels = store->FaxPixels[5];
        pixels(2, 0) = c.block.TopLeft;
        pixels(3, 0) = c.block.TopRight;
        pixels(2, 1) = c.block.BottomLeft;
        pixels(3, 1) = c.block.BottomRight;
        ExtractBlocks(*store, 5);
        EXPECT_EQ(store->FaxBlocks[5](1, 0), c.bit) << c.name;
    }
}

} // namespace
