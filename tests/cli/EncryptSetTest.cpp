#include "FaxkeyForAnyone.h"
#include "SetFixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <sched.h>
#include <set>
#include <sys/mount.h>

// encrypt replaces a share set as a whole: every place is checked and every
// file written complete before any takes its place, so a failure for real
// (a share it may not replace, a full disk, a bad place for the key or the
// answers) leaves the old set as it was, with nothing new beside it. The
// foils of a set it does replace go with it.

namespace {

namespace fs = std::filesystem;

// A share that may not be replaced, met after three that may: run as a user
// for whom the set's folder is writable but crypt4_fax.pbm is read-only.
TEST_F(EncryptSetTest, AShareThatCannotBeReplacedLeavesTheWholeOldSet)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the set to another user";
    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    ASSERT_NO_FATAL_FAILURE(GiveSetToNobody());
    ASSERT_EQ(::chown((Root() / "set").c_str(), Nobody, Nobody), 0);
    fs::permissions(Root() / "set" / "crypt4_fax.pbm",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const FaxkeyForAnyone faxkey;
    if (const std::string why = faxkey.WhyNobodyMayNotRun(); !why.empty())
        GTEST_SKIP() << why;
    const auto before = Tree();

    const FaxkeyRun run = faxkey.RunAsNobody(EncryptArgs("../set", NewTexts), Work());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "faxkey: ../set/crypt4_fax.pbm: File access denied.\n");
    EXPECT_TRUE(Tree() == before) << "the old set was changed, or a temporary left";
}

// The key's place is a file system with no room left: the key cannot be
// written, and without a seed it would be lost for good if the shares had
// been replaced already.
TEST_F(EncryptSetTest, AKeyThatDoesNotFitLeavesTheWholeOldSet)
{
    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    const fs::path keys = Root() / "keys";
    fs::create_directories(keys);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
    if (::mount("tmpfs", keys.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a tmpfs is not permitted: " << std::strerror(errno);
    {
        const int fd = ::open((keys / "filler").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) { }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }
    const auto before = Tree();

    const FaxkeyRun run = Run(EncryptArgs("../set", NewTexts, {"--key", "../keys/key.pbm"}));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "faxkey: ../keys/key.pbm: I/O error 28.\n");
    EXPECT_TRUE(Tree() == before) << "the old set was changed, or a temporary left";
    ::umount2(keys.c_str(), MNT_DETACH);
}

// A place that cannot take its file is found before anything is written:
// the old set stays, and no folder made for the run is left.
TEST_F(EncryptSetTest, ABadPlaceForKeyAnswersOrFoilIsFoundBeforeAnythingIsWritten)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Err;
    };
    const std::vector<Case> cases{
        {"the key's folder missing",
         EncryptArgs("../set", NewTexts, {"--key", "../nowhere/key.pbm", "--answers", "../fresh/answers"}),
         "faxkey: ../nowhere/key.pbm: Invalid file name.\n"},
        {"the key's place a folder",
         EncryptArgs("../set", NewTexts, {"--key", "../keys", "--answers", "../fresh/answers"}),
         "faxkey: ../keys: I/O error 21.\n"},
        {"the answers' folder under a file", EncryptArgs("../fresh/set", NewTexts, {"--answers", "../file/answers"}),
         "faxkey: ../file/answers: Invalid file name.\n"},
        {"a folder in a foil's place", EncryptArgs("../blocked", NewTexts, {"--answers", "../fresh/answers"}),
         "faxkey: ../blocked/folie2.pbm: I/O error 21.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator(Root()))
            if (entry.path().filename() != "work")
                fs::remove_all(entry.path());
        ASSERT_NO_FATAL_FAILURE(MakeOldSet());
        fs::create_directories(Root() / "keys");
        WriteBytes(Root() / "file", "a file, not a folder");
        fs::create_directories(Root() / "blocked" / "folie2.pbm");
        const auto before = Tree();
        const FaxkeyRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_TRUE(Tree() == before) << "something was written";
    }
}

// The foils of the old set belong to its key; beside the new shares they
// would show noise, so they go with the set, each named.
TEST_F(EncryptSetTest, ReplacingASetRemovesItsFoilsAndSaysWhich)
{
    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    const FaxkeyRun run = Run(EncryptArgs("../set", NewTexts));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "removed the old foil ../set/folie1.pbm\nremoved the old foil ../set/folie4.pbm\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(Listing(Root() / "set"), (std::set<std::string>{"crypt1_fax.pbm", "crypt2_fax.pbm", "crypt3_fax.pbm",
                                                              "crypt4_fax.pbm", "crypt5_fax.pbm", "crypt6_fax.pbm"}));

    // A new folder has no foils to remove, and nothing is said.
    const FaxkeyRun fresh = Run(EncryptArgs("../fresh", NewTexts));
    ASSERT_EQ(fresh.Status, 0) << fresh.Err;
    EXPECT_EQ(fresh.Out, "");
}

} // namespace
