#include "FaultSupport.h"

#include "ReplaceFile.h"
#include "TemporaryFile.h"

#include <sched.h>
#include <sys/mount.h>

// The last step of a replacement failing for real: the file's place is a
// mount point, a file bound over it in the test's own mount namespace, and no
// rename may replace a mount point (EBUSY). The previous files stay as they
// were, and no temporary stays beside them.

namespace {

namespace fs = std::filesystem;

class BusyPlace : public WorkingFolder {
protected:
    void SetUp() override
    {
        WorkingFolder::SetUp();
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
    }
    void TearDown() override
    {
        for (const fs::path& place : covered_)
            ::umount2(place.c_str(), MNT_DETACH);
        WorkingFolder::TearDown();
    }

    // Binds a file holding "cover" over `place`, which must exist.
    void Cover(const fs::path& place)
    {
        const fs::path cover = Root() / ("cover-" + place.filename().string());
        WriteBytes(cover, "cover");
        ASSERT_EQ(::mount(cover.c_str(), place.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
        covered_.push_back(place);
    }

private:
    std::vector<fs::path> covered_;
};

TEST_F(BusyPlace, FailedRenameLeavesThePreviousFileAndNoTemporary)
{
    WriteBytes(Faxe() / "folie1.pbm", "previous");
    ASSERT_NO_FATAL_FAILURE(Cover(Faxe() / "folie1.pbm"));
    const auto listing = Listing(Faxe());
    std::string message;
    EXPECT_EQ(ErrorCodeOf([] { ReplaceFile("../faxe/folie1.pbm", "new"); }, &message), EBUSY);
    EXPECT_EQ(message, "E/A-Fehler 16");
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
    EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), "cover");
}

// The way taken where the file system has no unnamed files: the temporary
// has its name from the start.
TEST_F(BusyPlace, FailedRenameOfANamedTemporaryRemovesIt)
{
    WriteBytes(Faxe() / "folie1.pbm", "previous");
    ASSERT_NO_FATAL_FAILURE(Cover(Faxe() / "folie1.pbm"));
    const auto listing = Listing(Faxe());
    const EndSignalsHeld held;
    TemporaryFile content = TemporaryFile::WriteNamed("../faxe/folie1.pbm", "new", std::nullopt);
    EXPECT_EQ(Listing(Faxe()).size(), listing.size() + 1) << "named from the start";
    EXPECT_EQ(ErrorCodeOf([&] { content.Rename(); }), EBUSY);
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
}

TEST_F(BusyPlace, FailedRenameInASetPutsTheWholePreviousSetBack)
{
    WriteBytes(Faxe() / "one.pbm", "previous one");
    WriteBytes(Faxe() / "two.pbm", "previous two");
    ASSERT_NO_FATAL_FAILURE(Cover(Faxe() / "two.pbm"));
    const auto listing = Listing(Faxe());
    // one.pbm is replaced and three.pbm made before two.pbm fails.
    const auto code = ErrorCodeOf([] {
        ReplaceFiles(
            {{"../faxe/one.pbm", "new one"}, {"../faxe/three.pbm", "new three"}, {"../faxe/two.pbm", "new two"}});
    });
    EXPECT_EQ(code, EBUSY);
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file, nor three.pbm, may stay";
    EXPECT_EQ(ReadBytes(Faxe() / "one.pbm"), "previous one");
    EXPECT_EQ(ReadBytes(Faxe() / "two.pbm"), "cover");
}

} // namespace
