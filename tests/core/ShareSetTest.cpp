#include "KeyReport.h"
#include "ShareBuilder.h"
#include "ShareLoading.h"
#include "ShareSet.h"
#include "TestSupport.h"

#include <fstream>
#include <sys/stat.h>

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

// Each share file read whole is kept as it was read, tail and all, with the
// file it was; an output onto that file, wherever its name leads now, is an
// output onto the share. (A view of it on another device, holding its
// bytes, is made for real by the tests of faxkey and the window.)
TEST_F(ShareSetTest, EachShareFileIsKeptAsReadAndOutputsOntoItAreCrossings)
{
    namespace fs = std::filesystem;
    WriteShares(4);
    // A tail the reading of the rows never reaches.
    std::ofstream(Faxe() / ShareName(3), std::ios::app) << std::string(40000, '\0');
    ShareSet shares;
    EXPECT_EQ(ErrorCodeOf([&] { shares.Load(); }), 2);
    for (int share = 1; share <= 3; ++share) {
        SCOPED_TRACE(share);
        const FileAsRead* read = shares.ShareAsRead(share);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Bytes, ReadBytes(Faxe() / ShareName(share)));
        struct stat info { };
        ASSERT_EQ(::stat(shares.ShareFile(share).c_str(), &info), 0);
        EXPECT_EQ(read->Device, info.st_dev);
        EXPECT_EQ(read->Inode, info.st_ino);
    }
    for (int share = 4; share <= FaxCount; ++share)
        EXPECT_EQ(shares.ShareAsRead(share), nullptr) << share;

    // The folder moved away and another set in its place, as when the
    // folder's link is pointed elsewhere; a copy and a lookalike elsewhere.
    const std::string third = ReadBytes(Faxe() / ShareName(3));
    fs::rename(Faxe(), Root() / "alt");
    fs::create_directories(Faxe());
    WriteShares();
    // Share 1 read is changed since: still the file read.
    std::ofstream(Root() / "alt" / ShareName(1), std::ios::app) << "# changed\n";
    fs::create_directories(Root() / "anderswo");
    WriteBytes(Root() / "anderswo" / "kopie.pbm", third);
    std::string lookalike = third;
    lookalike[lookalike.find_last_of("01")] ^= '0' ^ '1';
    WriteBytes(Root() / "anderswo" / "gleich-gross.pbm", lookalike);
    fs::create_directories(Root() / "anderswo" / "ordner.pbm");
    ASSERT_EQ(::mkfifo((Root() / "anderswo" / "fifo.pbm").c_str(), 0600), 0);

    struct Case {
        const char* Output;
        int Share; // the share it lands on, 0 for none
    };
    const std::vector<Case> cases{
        {"../alt/crypt1_fax.pbm", 1},
        {"../alt/crypt2_fax.pbm", 2},
        // A copy on the same device is a file of its own; only another
        // device's file can be a second view of the share with its bytes.
        {"../anderswo/kopie.pbm", 0},
        {"../anderswo/gleich-gross.pbm", 0},
        {"../anderswo/neu.pbm", 0},
        {"../anderswo/ordner.pbm", 0},
        {"../anderswo/fifo.pbm", 0},
        // The moved folder's share 5: the reading stopped before it.
        {"../alt/crypt5_fax.pbm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Output);
        // The set's names lead to the files now in the folder's place.
        std::vector<RunFile> files;
        for (int share = 1; share <= FaxCount; ++share)
            files.push_back({shares.ShareFile(share), std::to_string(share), FileUse::Read});
        files.push_back({c.Output, "output", FileUse::Write});
        MarkSharesAsRead(shares, files);
        const std::optional<Crossing> crossing = FindCrossing(files);
        if (c.Share == 0) {
            EXPECT_FALSE(crossing.has_value());
            continue;
        }
        ASSERT_TRUE(crossing.has_value());
        EXPECT_EQ(crossing->Output->Path, c.Output);
        EXPECT_EQ(crossing->Other->Role, std::to_string(c.Share));
    }

    // Another folder taken: nothing read is kept.
    shares.SetFolder("../anderswo");
    EXPECT_EQ(shares.ShareAsRead(1), nullptr);
}

} // namespace
