#include "Differences.h"
#include "Foil.h"
#include "ShareBuilder.h"
#include "ShareLoading.h"
#include "ShareReader.h"
#include "TestSupport.h"

namespace {

class FoilTest : public WorkingFolder {
protected:
    void LoadTestShares(std::int32_t width = MaxPixelCols, std::int32_t height = MaxPixelRows)
    {
        for (int share = 1; share <= FaxCount; ++share)
            WriteTestShare((Faxe() / ShareName(share)).string(), share, width, height);
        store->RefFax = 1;
        LoadShares(*store, [] {});
    }

    // The foil file's rows as '0'/'1' strings.
    std::vector<std::string> FoilRows(int ref)
    {
        auto read = std::make_unique<FaxStore>();
        ReadShareFile(*read, (Faxe() / FoilName(ref)).string(), 1);
        std::vector<std::string> rows(std::size_t(read->FaxHeight));
        for (int y = 0; y < read->FaxHeight; ++y)
            for (int x = 0; x < read->FaxWidth; ++x)
                rows[std::size_t(y)] += read->FaxPixels[1](x, y) ? '1' : '0';
        return rows;
    }

    void MakeFolie()
    {
        BuildFolie(*store);
        WriteFolieFile(*store, FoilFileName(store->RefFax));
    }

    std::unique_ptr<FaxStore> store = std::make_unique<FaxStore>();
};

TEST_F(FoilTest, RightAfterStartIsTheReferenceShareItself)
{
    LoadTestShares();
    store->RefFax = 3;
    MakeFolie();
    EXPECT_EQ(store->FolieBlocks, store->FaxBlocks[3]);
    EXPECT_EQ(store->FoliePixels, TestShare(3));
    EXPECT_EQ(ReadBytes(Faxe() / "folie3.pbm"), ReadBytes(Faxe() / "crypt3_fax.pbm"));
}

TEST_F(FoilTest, FlipsExactlyTheBlocksWhereAllOthersDiffer)
{
    LoadTestShares();
    store->RefFax = 2;
    BuildFoilFor(*store, store->RefFax);
    MakeFolie();
    int flipped = 0;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            bool allDiffer = true;
            for (int share : {1, 3, 4, 5, 6})
                allDiffer = allDiffer && TestBlockBit(share, c, r) != TestBlockBit(2, c, r);
            flipped += allDiffer;
            ASSERT_EQ(store->FolieBlocks(c, r), TestBlockBit(2, c, r) != allDiffer) << c << "," << r;
            const BlockPattern& p = PatternOf(store->FolieBlocks(c, r));
            ASSERT_EQ(store->FoliePixels(2 * c, 2 * r), p.TopLeft);
            ASSERT_EQ(store->FoliePixels(2 * c + 1, 2 * r), p.TopRight);
            ASSERT_EQ(store->FoliePixels(2 * c, 2 * r + 1), p.BottomLeft);
            ASSERT_EQ(store->FoliePixels(2 * c + 1, 2 * r + 1), p.BottomRight);
        }
    EXPECT_GT(flipped, 0) << "the test shares should give some blocks to flip";
    const auto rows = FoilRows(2);
    ASSERT_EQ(rows.size(), 112u);
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 152; ++x)
            ASSERT_EQ(rows[y][x] == '1', store->FoliePixels(x, y)) << x << "," << y;
    EXPECT_FALSE(std::filesystem::exists(Faxe() / "folie1.pbm")) << "only the reference's foil is written";
}

TEST_F(FoilTest, DifferencesAloneDoNotChangeTheFoil)
{
    LoadTestShares();
    for (int share = 2; share <= FaxCount; ++share)
        BuildDifferences(*store, share);
    MakeFolie();
    EXPECT_EQ(store->FolieBlocks, store->FaxBlocks[1]);
}

TEST_F(FoilTest, AfterAChangeOfReferenceUsesTheStaleSlot)
{
    LoadTestShares();
    for (int share = 2; share <= FaxCount; ++share)
        BuildDifferences(*store, share);
    store->RefFax = 2;
    MakeFolie();
    // Slot 2 holds share 2's differences to share 1, so flipping share 2 by it gives share 1.
    EXPECT_EQ(store->FolieBlocks, store->FaxBlocks[1]);
    EXPECT_TRUE(std::filesystem::exists(Faxe() / "folie2.pbm"));
    EXPECT_FALSE(std::filesystem::exists(Faxe() / "folie1.pbm"));
}

TEST_F(FoilTest, OddSizeLeavesTheLastColumnAndRowWhiteInTheFile)
{
    LoadTestShares(151, 111);
    BuildFoilFor(*store, store->RefFax);
    MakeFolie();
    const auto rows = FoilRows(1);
    ASSERT_EQ(rows.size(), 111u);
    for (int y = 0; y < 111; ++y) {
        ASSERT_EQ(rows[y].size(), 151u);
        EXPECT_EQ(rows[y][150], '0') << "row " << y;
    }
    EXPECT_EQ(rows[110], std::string(151, '0'));
    EXPECT_EQ(rows[0].substr(0, 150), [&] {
        std::string expected;
        for (int x = 0; x < 150; ++x)
            expected += store->FoliePixels(x, 0) ? '1' : '0';
        return expected;
    }());
}

TEST_F(FoilTest, WithNoShareLoadedWritesAnEmptyImage)
{
    store->RefFax = 1;
    MakeFolie();
    EXPECT_EQ(store->FoliePixels, PixelGrid{});
    EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), "P1\r\n0 0\r\n");
}

TEST_F(FoilTest, MissingFolderFailsAndKeepsTheNewFoilInTheStore)
{
    LoadTestShares();
    std::filesystem::remove_all(Faxe());
    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { MakeFolie(); }, &message), 3);
    EXPECT_EQ(message, "Ungültiger Dateiname");
    EXPECT_EQ(store->FolieBlocks, store->FaxBlocks[1]);
}

} // namespace
