#include "KeyReport.h"
#include "ShareBuilder.h"
#include "ShareLoading.h"
#include "ShareSet.h"
#include "TestSupport.h"

#include <fstream>

namespace {

class ShareSetTest : public WorkingFolder {
protected:
    void WriteShares(int missing = 0)
    {
        for (int share = 1; share <= FaxCount; ++share)
            if (share != missing)
                WriteTestShare((Faxe() / ShareName(share)).string(), share, MaxPixelCols, MaxPixelRows);
    }
};

TEST_F(ShareSetTest, ReadsAsLoadingDoesAndCountsTheSharesRead)
{
    WriteShares();
    ShareSet shares;
    int redraws = 0;
    shares.Load([&] { ++redraws; });
    EXPECT_EQ(redraws, FaxCount);
    EXPECT_TRUE(shares.AllLoaded());
    EXPECT_FALSE(shares.LoadFailure().has_value());
    const auto loaded = std::make_unique<FaxStore>();
    LoadShares(*loaded, [] {});
    for (int share = 1; share <= FaxCount; ++share) {
        EXPECT_TRUE(shares.Store().FaxPixels[share] == loaded->FaxPixels[share]) << share;
        EXPECT_TRUE(shares.Store().FaxBlocks[share] == loaded->FaxBlocks[share]) << share;
    }
    EXPECT_EQ(shares.ShareFile(2), "../faxe/crypt2_fax.pbm");
}

// The first failing share ends the reading; the set says which, and why.
TEST_F(ShareSetTest, AFailureNamesTheShareAndItsFileAndKeepsWhatWasRead)
{
    WriteShares(4);
    ShareSet shares;
    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { shares.Load(); }, &message), 2);
    EXPECT_EQ(shares.LoadedShares(), 3);
    EXPECT_TRUE(shares.ShareLoaded(3));
    EXPECT_FALSE(shares.ShareLoaded(4));
    EXPECT_FALSE(shares.AllLoaded());
    ASSERT_TRUE(shares.LoadFailure().has_value());
    EXPECT_EQ(shares.LoadFailure()->Share, 4);
    EXPECT_EQ(shares.LoadFailure()->File, "../faxe/crypt4_fax.pbm");
    EXPECT_EQ(shares.LoadFailure()->Message, message);

    // Read again after the file came: the failure is forgotten.
    WriteShares();
    shares.Load();
    EXPECT_TRUE(shares.AllLoaded());
    EXPECT_FALSE(shares.LoadFailure().has_value());
}

TEST_F(ShareSetTest, TheKeyIsThatOfTheSharesAndWorkedOutAnewAfterEachReading)
{
    WriteShares();
    ShareSet shares;
    shares.Load();
    const KeyEstimate expected = EstimateKey(shares.Store());
    const KeyEstimate* first = &shares.Key();
    EXPECT_TRUE(first->Key == expected.Key);
    EXPECT_EQ(&shares.Key(), first) << "worked out again without a new reading";
    const UnsureBlocks unsure =
        FindUnsureBlocks(expected, shares.Store().FaxBlocks, shares.Store().BlockCols, shares.Store().BlockRows);
    EXPECT_EQ(shares.KeyUnsure().Unsure, unsure.Unsure);
    EXPECT_EQ(shares.KeyUnsure().Blocks, MaxBlockCols * MaxBlockRows);

    // Other shares in another folder: the key follows them.
    const auto other = Root() / "andere";
    std::filesystem::create_directories(other);
    for (int share = 1; share <= FaxCount; ++share)
        WriteTestShare((other / ShareName(share)).string(), share + 10, MaxPixelCols, MaxPixelRows);
    shares.SetFolder(other.string());
    EXPECT_EQ(shares.LoadedShares(), 0);
    shares.Load();
    const KeyEstimate otherKey = EstimateKey(shares.Store());
    ASSERT_FALSE(otherKey.Key == expected.Key) << "the two sets must differ for this test to tell";
    EXPECT_TRUE(shares.Key().Key == otherKey.Key);
}

// A share read from a picture fills the place a failed reading left, and the
// key follows it.
TEST_F(ShareSetTest, ASharePutInCountsAsReadAndTheKeyFollowsIt)
{
    WriteShares(4);
    ShareSet shares;
    EXPECT_EQ(ErrorCodeOf([&] { shares.Load(); }), 2);
    ASSERT_FALSE(shares.AllLoaded());

    WriteShares();
    const auto whole = std::make_unique<FaxStore>();
    LoadShares(*whole, [] {});
    for (int share = 4; share <= FaxCount; ++share)
        shares.PutShare(share, whole->FaxPixels[share], whole->FaxBlocks[share]);
    EXPECT_TRUE(shares.AllLoaded());
    EXPECT_TRUE(shares.Key().Key == EstimateKey(*whole).Key);

    // Another share put in: the key is worked out anew, not the old one kept.
    const KeyEstimate before = shares.Key();
    shares.PutShare(2, whole->FaxPixels[5], whole->FaxBlocks[5]);
    auto changed = std::make_unique<FaxStore>(*whole);
    changed->FaxPixels[2] = whole->FaxPixels[5];
    changed->FaxBlocks[2] = whole->FaxBlocks[5];
    const KeyEstimate expected = EstimateKey(*changed);
    ASSERT_FALSE(expected.Key == before.Key) << "the change must move the key for this test to tell";
    EXPECT_TRUE(shares.Key().Key == expected.Key);
}

TEST_F(ShareSetTest, AFoilIsThereOnlyAsARegularFileOfAnOpenFolder)
{
    WriteShares();
    ShareSet shares;
    EXPECT_FALSE(shares.FoilExists(1));
    std::ofstream(Faxe() / "folie1.pbm") << "P1\n0 0\n";
    std::filesystem::create_directories(Faxe() / "folie2.pbm");
    EXPECT_TRUE(shares.FoilExists(1));
    EXPECT_FALSE(shares.FoilExists(2)) << "a folder is no foil";
    EXPECT_FALSE(shares.FoilExists(0));
    EXPECT_FALSE(shares.FoilExists(7));

    // Without a folder, the foil beside ../faxe is not the set's.
    const ShareSet none = ShareSet::WithoutFolder();
    EXPECT_FALSE(none.HasFolder());
    EXPECT_FALSE(none.FoilExists(1));
    EXPECT_EQ(none.Folder(), DefaultShareFolder);
}

} // namespace
