#include "FaxkeyForAnyone.h"
#include "SetFixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

// A share set changes whole or not at all: on file systems that cannot
// exchange two names or give a file a second name (a preloaded shim stands
// in for them), with a write that fails only when it is closed, with a
// rename that fails half-way through the set, with two writers at once, and
// with its contents on the disk before they take their places.

namespace {

namespace fs = std::filesystem;

using Settings = std::vector<std::pair<std::string, std::string>>;

// Runs the program with the file system shim and `settings` in its
// environment.
std::function<void()> UnderShim(const Settings& settings)
{
    return [settings] {
        ::setenv("LD_PRELOAD", FAXE_FS_SHIM, 1);
        // A sanitizer's runtime would insist on coming first.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
        for (const auto& [name, value] : settings)
            ::setenv(name.c_str(), value.c_str(), 1);
    };
}

class SetInstallTest : public SetTest {
protected:
    // An old set in ../set with its key in ../keys and two foils.
    void MakeOldSetWithKey()
    {
        fs::create_directories(Root() / "keys");
        ASSERT_EQ(Run(EncryptArgs("../set", OldTexts, {"--seed", "1", "--key", "../keys/key.pbm"})).Status, 0);
        ASSERT_EQ(Run({"analyse", "--faxe", "../set", "--ref", "1"}).Status, 0);
        ASSERT_EQ(Run({"analyse", "--faxe", "../set", "--ref", "4"}).Status, 0);
    }

    // The files of `folder` by name, hidden ones included.
    static std::map<std::string, std::string> FilesOf(const fs::path& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadBytes(entry.path());
        return files;
    }

    // What encrypt with `texts` and `seed` writes into a fresh folder: the
    // set and its key, to hold a replaced set against.
    std::map<std::string, std::string> WholeSet(const std::vector<std::string>& texts, const std::string& seed)
    {
        const fs::path folder = Root() / ("whole-" + seed);
        if (!fs::exists(folder)) {
            fs::create_directories(folder);
            EXPECT_EQ(
                Run(EncryptArgs("../whole-" + seed, texts, {"--seed", seed, "--key", "../whole-" + seed + "/key.pbm"}))
                    .Status,
                0);
        }
        return FilesOf(folder);
    }

    // The set in ../set with its key beside it, as WholeSet gives it.
    std::map<std::string, std::string> InstalledSet() const
    {
        std::map<std::string, std::string> files = FilesOf(Root() / "set");
        files["key.pbm"] = ReadBytes(Root() / "keys" / "key.pbm");
        return files;
    }
};

TEST_F(SetInstallTest, OnEveryFileSystemTheSetIsReplacedWholeOrNotAtAll)
{
    enum class Leaves { NewSet, OldSet };
    struct Case {
        const char* name;
        Settings settings;
        int status;
        Leaves leaves;
        std::string err;
    };
    const std::string noSafeWay =
        "faxkey: ../set/crypt1_fax.pbm: This file system cannot replace the set as a whole.\n";
    const std::vector<Case> cases{
        {"no exchange: old files kept under names of their own",
         {{"FAXE_SHIM_NO_EXCHANGE", "1"}},
         0,
         Leaves::NewSet,
         ""},
        {"no second names: exchanged", {{"FAXE_SHIM_NO_LINK", "1"}}, 0, Leaves::NewSet, ""},
        {"neither: refused",
         {{"FAXE_SHIM_NO_EXCHANGE", "1"}, {"FAXE_SHIM_NO_LINK", "1"}},
         1,
         Leaves::OldSet,
         noSafeWay},
        {"no exchange, a share's rename fails",
         {{"FAXE_SHIM_NO_EXCHANGE", "1"}, {"FAXE_SHIM_FAIL_RENAME", "crypt4_fax.pbm"}},
         1,
         Leaves::OldSet,
         "faxkey: ../set/crypt4_fax.pbm: I/O error 5.\n"},
        {"no exchange, the key's rename fails",
         {{"FAXE_SHIM_NO_EXCHANGE", "1"}, {"FAXE_SHIM_FAIL_RENAME", "key.pbm"}},
         1,
         Leaves::OldSet,
         "faxkey: ../keys/key.pbm: I/O error 5.\n"},
        {"no second names, a share's exchange fails",
         {{"FAXE_SHIM_NO_LINK", "1"}, {"FAXE_SHIM_FAIL_RENAME", "crypt4_fax.pbm"}},
         1,
         Leaves::OldSet,
         "faxkey: ../set/crypt4_fax.pbm: I/O error 5.\n"},
        {"a write only close() reports as failed", {{"FAXE_SHIM_CLOSE_EIO", "1"}}, 1, Leaves::OldSet, ""},
    };
    const auto newSet = WholeSet(NewTexts, "2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Root() / "set");
        fs::remove_all(Root() / "keys");
        ASSERT_NO_FATAL_FAILURE(MakeOldSetWithKey());
        const auto before = Tree();
        const FaxkeyRun run =
            Run(EncryptArgs("../set", NewTexts, {"--seed", "2", "--key", "../keys/key.pbm"}), UnderShim(c.settings));
        EXPECT_EQ(run.Status, c.status) << run.Err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.Err, c.err);
        }
        if (c.leaves == Leaves::OldSet) {
            EXPECT_TRUE(Tree() == before) << "the old set was changed, or a name left beside it";
            EXPECT_EQ(run.Out, "");
        } else {
            EXPECT_TRUE(InstalledSet() == newSet) << "not the new set alone";
            EXPECT_EQ(run.Out, "removed the old foil ../set/folie1.pbm\nremoved the old foil ../set/folie4.pbm\n");
        }
    }
}

// The order of writes a power loss could cut: every new file's content is
// flushed before it takes an old file's place or is given its name where
// there was none, a file left as it was because it already held its new
// content is flushed too (the run that wrote it may not have been), the
// journal's folder before the first file moves, and the folders once at the
// end of the command, however many sets or foils it wrote.
TEST_F(SetInstallTest, ContentsReachTheDiskBeforeTheyTakeTheirPlaceAndFoldersOnceAtTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(MakeOldSetWithKey());
    fs::copy(Root() / "set", Root() / "set2");
    // Pictures of the old set, which the new set's replace.
    ASSERT_EQ(Run({"analyse", "--faxe", "../set", "--no-foil", "--png", "../pictures"}).Status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::size_t renames;
        bool journal;
        // Files given their name where there was none.
        std::size_t named = 0;
        // A folder whose every file is to be flushed by the run.
        const char* allFlushed = nullptr;
    };
    const std::vector<Case> cases{
        {"a batch of two sets' foils", {"analyse", "--faxe", "../set", "--faxe", "../set2", "--ref", "1"}, 2, false},
        {"encrypt over a set", EncryptArgs("../set", NewTexts, {"--key", "../keys/key.pbm"}), 7, true},
        // Written together, each picture still only after its flush.
        {"pictures over older ones", {"analyse", "--faxe", "../set", "--no-foil", "--png", "../pictures"}, 26, false},
        {"pictures where there were none",
         {"analyse", "--faxe", "../set", "--no-foil", "--png", "../new-pictures"},
         0,
         false,
         26},
        // The same pictures again, right after: each is left as it is, but
        // still put on the disk.
        {"the same pictures again",
         {"analyse", "--faxe", "../set", "--no-foil", "--png", "../new-pictures"},
         0,
         false,
         0,
         "new-pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path log = Root() / "write-order.log";
        fs::remove(log);
        const FaxkeyRun run = Run(c.args, UnderShim({{"FAXE_SHIM_LOG", log.string()}}));
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::ifstream lines(log);
        std::set<std::string> flushed;
        std::size_t renames = 0, named = 0, folderFlushes = 0, folderFlushesAfterLastRename = 0;
        bool folderFlushedBeforeFirstRename = false;
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string what, inode, path;
            words >> what >> inode >> path;
            if (what == "flush") {
                flushed.insert(inode);
            } else if (what == "flushfolder" || what == "flushall") {
                ++folderFlushes;
                ++folderFlushesAfterLastRename;
                folderFlushedBeforeFirstRename = folderFlushedBeforeFirstRename || renames == 0;
            } else if (what == "rename" && !path.ends_with(".faxe-old")) {
                ++renames;
                folderFlushesAfterLastRename = 0;
                EXPECT_TRUE(flushed.contains(inode)) << path << " took its place before its content was flushed";
            } else if (what == "linkat" && path.find(".faxe-") == std::string::npos) {
                ++named;
                folderFlushesAfterLastRename = 0;
                EXPECT_TRUE(flushed.contains(inode)) << path << " was named before its content was flushed";
            }
        }
        EXPECT_EQ(renames, c.renames) << ReadBytes(log);
        EXPECT_EQ(named, c.named) << ReadBytes(log);
        if (c.allFlushed != nullptr) {
            std::size_t files = 0;
            for (const fs::directory_entry& entry : fs::directory_iterator(Root() / c.allFlushed)) {
                ++files;
                struct stat info { };
                ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
                EXPECT_TRUE(flushed.contains(std::to_string(info.st_ino))) << entry.path() << " was left unflushed";
            }
            EXPECT_EQ(files, 26u);
        }
        EXPECT_GE(folderFlushesAfterLastRename, 1u) << "the folders were not flushed after the last file moved";
        if (c.journal) {
            EXPECT_TRUE(folderFlushedBeforeFirstRename) << "the journal's folder was not flushed before a file moved";
        } else {
            EXPECT_EQ(folderFlushes, 1u) << "a batch flushes its folders once";
        }
    }
}

// Two writers of one folder at once, 200 rounds: one that succeeds, one
// whose key cannot take its place and one that succeeds with another key.
// The set is always the whole of one run's, never a mix, and a run that
// succeeds is never failed by the other.
TEST_F(SetInstallTest, TwoWritersAtOnceLeaveOneWholeSet)
{
    ASSERT_NO_FATAL_FAILURE(MakeOldSetWithKey());
    const auto setA = WholeSet(NewTexts, "2");
    const auto setC = WholeSet(OldTexts, "3");
    const std::vector<std::string> runA = EncryptArgs("../set", NewTexts, {"--seed", "2", "--key", "../keys/key.pbm"});
    const std::vector<std::string> runB = EncryptArgs("../set", OldTexts, {"--seed", "4", "--key", "../keys/key.pbm"});
    const std::vector<std::string> runC = EncryptArgs("../set", OldTexts, {"--seed", "3", "--key", "../keys/key.pbm"});
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        FaxkeyRun a, b, c;
        std::thread first([&] { a = Run(runA); });
        std::thread second([&] { b = Run(runB, UnderShim({{"FAXE_SHIM_FAIL_RENAME", "key.pbm"}})); });
        c = Run(runC);
        first.join();
        second.join();
        ASSERT_EQ(a.Status, 0) << a.Err;
        ASSERT_EQ(b.Status, 1) << b.Err;
        ASSERT_EQ(c.Status, 0) << c.Err;
        const auto set = InstalledSet();
        ASSERT_TRUE(set == setA || set == setC) << "a mixed set, or a name left beside it";
    }
}

// sample writes its set as encrypt does: the old foils go with the old set,
// and a failure half-way leaves the old set whole.
TEST_F(SetInstallTest, SampleReplacesASetAsEncryptDoes)
{
    fs::create_directories(Root() / "fresh");
    ASSERT_EQ(Run({"sample", "../fresh"}).Status, 0);
    const auto sample = FilesOf(Root() / "fresh");

    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    const auto before = Tree();
    const FaxkeyRun failed = Run({"sample", "../set"}, UnderShim({{"FAXE_SHIM_FAIL_RENAME", "crypt4_fax.pbm"}}));
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Err, "faxkey: ../set/crypt4_fax.pbm: I/O error 5.\n");
    EXPECT_TRUE(Tree() == before) << "the old set was changed, or a name left beside it";

    const FaxkeyRun run = Run({"sample", "../set"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "removed the old foil ../set/folie1.pbm\nremoved the old foil ../set/folie4.pbm\n");
    EXPECT_TRUE(FilesOf(Root() / "set") == sample) << "not the sample set alone";
}

// Once the new set is in place, a foil that cannot be removed is a warning:
// the run succeeds and every other old foil still goes. The folder is one
// anyone may write (sticky), the writer another user than the foil's owner.
TEST_F(SetInstallTest, AFoilThatCannotBeRemovedIsAWarning)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the set to another user";
    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    ASSERT_NO_FATAL_FAILURE(GiveSetToNobody("folie1.pbm"));
    ASSERT_EQ(::chmod((Root() / "set").c_str(), 01777), 0);

    const FaxkeyForAnyone faxkey;
    if (const std::string why = faxkey.WhyNobodyMayNotRun(); !why.empty())
        GTEST_SKIP() << why;
    const FaxkeyRun run = faxkey.RunAsNobody(EncryptArgs("../set", NewTexts), Work());
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "removed the old foil ../set/folie4.pbm\n");
    EXPECT_EQ(run.Err, "faxkey: warning: the old foil ../set/folie1.pbm could not be removed: File access denied.\n");
    EXPECT_EQ(Listing(Root() / "set"),
              (std::set<std::string>{"crypt1_fax.pbm", "crypt2_fax.pbm", "crypt3_fax.pbm", "crypt4_fax.pbm",
                                     "crypt5_fax.pbm", "crypt6_fax.pbm", "folie1.pbm"}));
}

// A file system that reports a failed write only when the file is closed
// (NFS, FUSE): the old foil is kept, and the run fails.
TEST_F(SetInstallTest, AWriteOnlyCloseReportsAsFailedKeepsTheOldFile)
{
    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    WriteBytes(Root() / "set" / "folie1.pbm", "old foil");
    const auto before = Tree();
    const FaxkeyRun run = Run({"analyse", "--faxe", "../set", "--ref", "1"}, UnderShim({{"FAXE_SHIM_CLOSE_EIO", "1"}}));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "faxkey: ../set/folie1.pbm: I/O error 5.\n");
    EXPECT_TRUE(Tree() == before) << "the old foil was replaced, or a temporary left";
}

// A reader that finds an install cut short where it may not settle it says
// so, whatever locks the file system offers: none at all, or shared ones
// only (NFS), where a reader can wait for writers but never settle.
TEST_F(SetInstallTest, AReaderMeetsACutShortInstallAlikeOnEveryFileSystem)
{
    ASSERT_NO_FATAL_FAILURE(MakeOldSet());
    const fs::path journal = Root() / "set" / ".faxe-set.journal";
    WriteBytes(journal, "faxe-set-journal 1\n");
    ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
    const auto before = Tree();
    for (const char* locks : {"none", "shared"}) {
        SCOPED_TRACE(locks);
        const FaxkeyRun run = Run({"check", "--faxe", "../set"}, UnderShim({{"FAXE_SHIM_FOLDER_LOCKS", locks}}));
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "faxkey: ../set/.faxe-set.journal: Writing this set was cut short and cannot be settled "
                           "here.\n");
        EXPECT_TRUE(Tree() == before) << "the cut-short install was acted on";
    }
}

} // namespace
