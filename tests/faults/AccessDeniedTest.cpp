/*
 * Checks that refused file access is reported as code 5 and changes neither the files nor the
 * store beyond what had succeeded before. The parent prepares files and modes, then a child
 * without root's rights runs the writer or the reader. What the child has to hand back, such as
 * the outcome, a store it fills or a redraw count, lives in a Shared object, since ordinary memory
 * changed by the child would stay unchanged in the parent. The parent looks at the results only
 * after the child's exit code says it got through.
 */
#include "FaultSupport.h"
#include "ShareBuilder.h"
#include "ShareLoading.h"
#include "ShareReader.h"

#include <vector>

// Access rights as the OS enforces them. Root ignores file modes, so the file
// steps run in a child that has dropped to the user nobody.

namespace {

namespace fs = std::filesystem;

// A size put into the store before a read that must fail, so that any change to it shows.
constexpr std::int32_t FormerWidth = 7;
constexpr std::int32_t FormerHeight = 9;

class AccessDenied : public WorkingFolder {
protected:
    void SetUp() override
    {
        WorkingFolder::SetUp();
        // The child must reach the folders whatever the umask made of them.
        for (const fs::path& folder : {Root().parent_path(), Root(), Root() / "work", Faxe()})
            fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        // As owner the child is judged by the owner bits of the modes set below: 0755 lets it
        // write in the folder, 0555 does not.
        GiveToChildUser(Faxe());
    }
    void TearDown() override
    {
        // A case may leave the folder at 0555 or with no rights at all, also when a skip or a
        // failed assertion ends the test early, so the owner's rights come back before the base
        // class tears down.
        fs::permissions(Faxe(), fs::perms::owner_all);
        WorkingFolder::TearDown();
    }

    fs::path Share(int share) const { return Faxe() / ShareName(share); }

    // Runs `action` in a child that is the user nobody; returns its exit code.
    template <typename Action> int AsNobody(Action&& action) { return RunInChild(BecomeUnprivileged, action); }
};

TEST_F(AccessDenied, FoilThatMayNotBeReplacedStaysAsItWas)
{
    struct Case {
        const char* name;
        bool foilExists;
        fs::perms foilMode;
        fs::perms folderMode;
    };
    // In the first case the folder is writable, and renaming a file over another asks only for
    // rights on the folder. The refusal therefore has to come from the foil's own mode.
    const Case cases[] = {
        {"read-only foil", true, fs::perms(0444), fs::perms(0755)},
        {"read-only folder", false, fs::perms::none, fs::perms(0555)},
        // The foil itself may be written, but its replacement cannot be made
        // beside it: refused rather than written in place.
        {"read-only folder, writable foil", true, fs::perms(0644), fs::perms(0555)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's folder mode and foil, so each case starts from a writable
        // folder without a foil.
        fs::permissions(Faxe(), fs::perms(0755));
        fs::remove(Faxe() / "folie1.pbm");
        std::string previous;
        if (c.foilExists) {
            auto old = TestFoilStore(1);
            WriteFolieFile(*old, "../faxe/folie1.pbm");
            // The parent wrote this file, so it must change hands before its owner bits can apply
            // to the child.
            GiveToChildUser(Faxe() / "folie1.pbm");
            fs::permissions(Faxe() / "folie1.pbm", c.foilMode);
            previous = ReadBytes(Faxe() / "folie1.pbm");
        }
        const auto listing = Listing(Faxe());
        // Comes last, after the foil and the listing are done, because from here on the folder may
        // be closed to writing.
        fs::permissions(Faxe(), c.folderMode);

        // Made with 2 where the old foil was made with 1, so that new content in the file would
        // differ from previous.
        auto store = TestFoilStore(2);
        Shared<Outcome> outcome;
        const int status = AsNobody([&] { Record(*outcome, [&] { WriteFolieFile(*store, "../faxe/folie1.pbm"); }); });
        if (status == ChildCannotSwitch)
            GTEST_SKIP() << "cannot switch to an unprivileged user";
        // Without this a child that ended early would leave an outcome nobody recorded, and the
        // checks below would judge that.
        ASSERT_EQ(status, ChildDone);

        EXPECT_EQ(outcome->code, 5);
        EXPECT_EQ(outcome->Message(), "Dateizugriff verweigert");
        EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
        if (c.foilExists) {
            EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), previous);
        }
    }
}

TEST_F(AccessDenied, ShareThatMayNotBeReadLeavesTheStore)
{
    struct Case {
        const char* name;
        fs::perms shareMode;
        fs::perms folderMode;
    };
    // Opening a file needs search permission on its folder, so the second case fails although the
    // share itself is readable.
    const Case cases[] = {
        {"unreadable share", fs::perms::none, fs::perms(0755)},
        {"folder that may not be searched", fs::perms(0644), fs::perms::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(Faxe(), fs::perms(0755));
        WriteTestShare(Share(1).string(), 1);
        GiveToChildUser(Share(1));
        fs::permissions(Share(1), c.shareMode);
        fs::permissions(Faxe(), c.folderMode);

        Shared<FaxStore> store;
        store->FaxWidth = FormerWidth;
        store->FaxHeight = FormerHeight;
        store->FaxPixels[1] = TestShare(9);
        Shared<Outcome> outcome;
        const int status =
            AsNobody([&] { Record(*outcome, [&] { ReadShareFile(*store, "../faxe/crypt1_fax.pbm", 1); }); });
        if (status == ChildCannotSwitch)
            GTEST_SKIP() << "cannot switch to an unprivileged user";
        ASSERT_EQ(status, ChildDone);

        EXPECT_EQ(outcome->code, 5);
        EXPECT_EQ(outcome->Message(), "Dateizugriff verweigert");
        EXPECT_EQ(store->FaxWidth, FormerWidth);
        EXPECT_EQ(store->FaxHeight, FormerHeight);
        EXPECT_EQ(store->FaxPixels[1], TestShare(9));
    }
}

TEST_F(AccessDenied, UnreadableThirdShareEndsLoadingAfterTheSecond)
{
    for (int share = 1; share <= FaxCount; ++share) {
        // Share 2 is narrower than the others, so the size left in the store tells which share was
        // read last.
        WriteTestShare(Share(share).string(), share, share == 2 ? 150 : MaxPixelCols, MaxPixelRows);
        GiveToChildUser(Share(share));
    }
    fs::permissions(Share(3), fs::perms::none);

    Shared<FaxStore> store;
    Shared<int> redraws;
    Shared<Outcome> outcome;
    const int status = AsNobody([&] { Record(*outcome, [&] { LoadShares(*store, [&] { ++*redraws; }); }); });
    if (status == ChildCannotSwitch)
        GTEST_SKIP() << "cannot switch to an unprivileged user";
    ASSERT_EQ(status, ChildDone);

    EXPECT_EQ(outcome->code, 5);
    EXPECT_EQ(outcome->Message(), "Dateizugriff verweigert");
    // One redraw for each share that was loaded, none for the one that failed.
    EXPECT_EQ(*redraws, 2);
    EXPECT_EQ(store->FaxWidth, 150);
    // Blocks are two pixels wide and high: 150 / 2 = 75 columns and 112 / 2 = 56 rows, both from
    // share 2.
    EXPECT_EQ(store->BlockCols, 75);
    EXPECT_EQ(store->BlockRows, 56);
    PixelGrid second = TestShare(2);
    // The file holds only 150 columns, so the columns from 150 on must be white in the store.
    for (int x = 150; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y)
            second(x, y) = false;
    EXPECT_EQ(store->FaxPixels[1], TestShare(1));
    EXPECT_EQ(store->FaxPixels[2], second);
    // The shares after the third are readable, yet they must be empty too: loading ends at the
    // first failure instead of skipping it.
    for (int share = 3; share <= FaxCount; ++share) {
        EXPECT_EQ(store->FaxPixels[share], PixelGrid{}) << "share " << share;
        EXPECT_EQ(store->FaxBlocks[share], BlockGrid{}) << "share " << share;
    }
}

} // namespace
