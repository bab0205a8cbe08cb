#include "FaultSupport.h"
#include "InputFile.h"
#include "PixelFileWriter.h"
#include "ReplaceFile.h"
#include "ShareBuilder.h"
#include "ShareReader.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Names the program picks itself (the foil folie<N>.pbm, the shares, the
// temporaries beside them) are regular files or nothing: whoever may write
// the folder cannot make one a door into another process's open file, a
// terminal, a FIFO or a device, nor block it with something at a temporary
// name. Replacing keeps the owner and mode; inputs are bounded.

namespace {

namespace fs = std::filesystem;

constexpr unsigned HangSeconds = 5;

class ProgramNames : public WorkingFolder {
protected:
    fs::path Foil() const { return Faxe() / "folie1.pbm"; }

    // Writes the foil as faxkey does (it may wait on a stream), in a child
    // that a wait would not hold for ever; what it raised.
    Outcome WriteFoil() const
    {
        Shared<Outcome> outcome;
        const int status =
            RunInChild([] { return true; },
                       [&] {
                           ::alarm(HangSeconds);
                           auto store = TestFoilStore(1);
                           Record(*outcome, [&] { WriteFolieFile(*store, "../faxe/folie1.pbm", Waiting::Allowed); });
                       });
        EXPECT_EQ(status, ChildDone) << "the write did not end (killed by signal " << status - 128 << ")";
        return *outcome;
    }

    static std::string FoilText() { return PixelFileText(TestShare(1), MaxPixelCols, MaxPixelRows); }
};

// A process of the test's own that holds `path` open for writing until it
// goes, as another program's log file would be.
class OtherProcess {
public:
    explicit OtherProcess(const fs::path& path)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(hold_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold_[1]);
            const int fd = ::open(path.c_str(), O_RDWR);
            const std::string number = std::to_string(fd);
            (void)!::write(ready[1], number.data(), number.size());
            ::close(ready[1]);
            char byte;
            (void)!::read(hold_[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold_[0]);
        char number[16] = {};
        (void)!::read(ready[0], number, sizeof number - 1);
        ::close(ready[0]);
        fd_ = std::atoi(number);
    }
    ~OtherProcess()
    {
        ::close(hold_[1]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // The /proc link to its open file.
    std::string FdLink() const { return "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd_); }

private:
    int hold_[2] = {-1, -1};
    pid_t pid_ = -1;
    int fd_ = -1;
};

TEST_F(ProgramNames, AFoilNameIsARegularFileOrNothing)
{
    const fs::path victim = Root() / "victim.log";
    WriteBytes(victim, "another program's file");
    const OtherProcess other(victim);
    int master = -1, slave = -1;
    char terminal[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, terminal, nullptr, nullptr), 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const fs::path fifo = Root() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    struct Case {
        const char* name;
        std::function<void()> make;
        std::int32_t code;
    };
    const Case cases[] = {
        {"link to another process's open file", [&] { fs::create_symlink(other.FdLink(), Foil()); },
         InOutCode::NotARegularFile},
        {"link to a terminal", [&] { fs::create_symlink(terminal, Foil()); }, InOutCode::NotARegularFile},
        {"link to a FIFO", [&] { fs::create_symlink(fifo, Foil()); }, InOutCode::NotARegularFile},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Foil().c_str(), 0644), 0); }, InOutCode::NotARegularFile},
        {"link to a device", [&] { fs::create_symlink("/dev/null", Foil()); }, InOutCode::NotARegularFile},
        {"link through /dev/stdout", [&] { fs::create_symlink("/dev/stdout", Foil()); }, InOutCode::NotARegularFile},
        {"a folder", [&] { fs::create_directory(Foil()); }, EISDIR},
        {"link to nothing: replaced", [&] { fs::create_symlink(Root() / "nothing", Foil()); }, 0},
        {"an old foil: replaced", [&] { WriteBytes(Foil(), "old foil"); }, 0},
        {"nothing yet", [] {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Foil());
        c.make();
        const auto listing = Listing(Faxe());
        const Outcome outcome = WriteFoil();
        EXPECT_EQ(outcome.code, c.code) << outcome.Message();
        if (c.code == 0) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Foil())));
            EXPECT_TRUE(ReadBytes(Foil()) == FoilText());
            EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"folie1.pbm"});
        } else {
            EXPECT_EQ(Listing(Faxe()), listing) << "the name was replaced, or a temporary left";
        }
        EXPECT_EQ(ReadBytes(victim), "another program's file");
        char got[64];
        EXPECT_LT(::read(master, got, sizeof got), 1) << "the terminal got the foil";
    }
    ::close(master);
    ::close(slave);
}

// Anyone who may write the folder may put something at a temporary name. It
// is passed over and left alone; only with every name taken does the write
// fail, naming the first.
TEST_F(ProgramNames, SomethingAtATemporaryNameNeverBlocksTheFoil)
{
    const fs::path elsewhere = Root() / "elsewhere";
    WriteBytes(elsewhere, "not ours");
    const fs::path temporary = Faxe() / ".folie1.pbm.faxe-new";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a link", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); }},
        {"a link to nothing", [&](const fs::path& at) { fs::create_symlink(Root() / "nothing", at); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a second name of another file", [&](const fs::path& at) { fs::create_hard_link(elsewhere, at); }},
    };
    for (const bool oldFoil : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (oldFoil ? ", an old foil there" : ", no foil yet"));
            for (const auto& entry : fs::directory_iterator(Faxe()))
                fs::remove_all(entry.path());
            if (oldFoil)
                WriteBytes(Foil(), "old foil");
            c.make(temporary);
            const Outcome outcome = WriteFoil();
            EXPECT_EQ(outcome.code, 0) << outcome.Message();
            EXPECT_TRUE(ReadBytes(Foil()) == FoilText());
            EXPECT_EQ(Listing(Faxe()), (std::set<std::string>{".folie1.pbm.faxe-new", "folie1.pbm"}));
            EXPECT_EQ(ReadBytes(elsewhere), "not ours");
        }
    }
    // Every name taken: refused, naming what is in the way, the old foil kept.
    for (const auto& entry : fs::directory_iterator(Faxe()))
        fs::remove_all(entry.path());
    WriteBytes(Foil(), "old foil");
    fs::create_directory(temporary);
    for (int candidate = 1; candidate <= 9; ++candidate)
        fs::create_directory(temporary.string() + std::to_string(candidate));
    const Outcome outcome = WriteFoil();
    EXPECT_EQ(outcome.code, InOutCode::TemporaryNamesTaken);
    EXPECT_EQ(ReadBytes(Foil()), "old foil");
    try {
        WriteFolieFile(FaxStore{}, "../faxe/folie1.pbm");
        ADD_FAILURE() << "written although every temporary name is taken";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Path(), "../faxe/.folie1.pbm.faxe-new");
    }
}

// In a world without /proc (a container, a chroot: here a mount namespace of
// the test's own with an empty /proc), a link that only /proc could judge is
// refused, never replaced by a regular file: the user's --key /dev/stdout as
// much as a foil name.
TEST_F(ProgramNames, WithoutProcALinkThroughItIsRefused)
{
    fs::create_symlink("/proc/self/fd/1", Root() / "stdout");
    Shared<Outcome> user, program;
    const int status = RunInChild(
        [] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") == 0;
        },
        [&] {
            Record(*user, [&] { ReplaceFile((Root() / "stdout").string(), "key", Waiting::Never); });
            Record(*program,
                   [&] { ReplaceFile((Root() / "stdout").string(), "foil", Waiting::Never, NameFrom::Program); });
        });
    if (status == ChildCannotSwitch)
        GTEST_SKIP() << "no mount namespace of our own";
    ASSERT_EQ(status, ChildDone);
    EXPECT_EQ(user->code, InOutCode::NeedsProc) << user->Message();
    EXPECT_EQ(program->code, InOutCode::NeedsProc) << program->Message();
    EXPECT_TRUE(fs::is_symlink(Root() / "stdout"));
    EXPECT_EQ(fs::read_symlink(Root() / "stdout"), "/proc/self/fd/1");
}

// A link another user put into a folder anyone may write (sticky, as /tmp)
// is not followed, whatever fs.protected_symlinks says; one of the writer's
// own is.
TEST_F(ProgramNames, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to be two users";
    const fs::path shared = Root() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path theirs = Root() / "theirs.pbm";
    WriteBytes(theirs, "their set");
    GiveToChildUser(theirs);
    struct Case {
        const char* name;
        uid_t linkOwner;
        std::int32_t code;
    } const cases[] = {
        {"another user's link", NobodyId, InOutCode::ForeignLink},
        {"the writer's own link", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(shared / "crypt1_fax.pbm");
        WriteBytes(theirs, "their set");
        fs::create_symlink(theirs, shared / "crypt1_fax.pbm");
        ASSERT_EQ(::lchown((shared / "crypt1_fax.pbm").c_str(), c.linkOwner, c.linkOwner), 0);
        const std::int32_t code = ErrorCodeOf([&] {
            ReplaceSet(shared.string(), {{(shared / "crypt1_fax.pbm").string(), "new", NameFrom::Program}}, {});
        });
        EXPECT_EQ(code, c.code);
        if (c.code != 0) {
            EXPECT_EQ(ReadBytes(theirs), "their set");
            EXPECT_TRUE(fs::is_symlink(shared / "crypt1_fax.pbm"));
        }
    }
}

// Root replacing a user's file leaves it the user's, with its mode.
TEST_F(ProgramNames, AReplacedFileKeepsItsOwnerAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to write another user's file";
    const struct Write {
        const char* name;
        fs::path path;
        std::function<void()> write;
    } writes[] = {
        {"a foil", Foil(), [&] { EXPECT_EQ(WriteFoil().code, 0); }},
        {"a share of a set", Faxe() / "crypt1_fax.pbm",
         [&] {
             ReplaceSet("../faxe", {{"../faxe/crypt1_fax.pbm", "new", NameFrom::Program}}, {});
         }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        WriteBytes(w.path, "old");
        ASSERT_EQ(::chown(w.path.c_str(), NobodyId, NobodyId), 0);
        ASSERT_EQ(::chmod(w.path.c_str(), 0600), 0);
        w.write();
        struct stat info { };
        ASSERT_EQ(::stat(w.path.c_str(), &info), 0);
        EXPECT_NE(ReadBytes(w.path), "old");
        EXPECT_EQ(info.st_uid, NobodyId);
        EXPECT_EQ(info.st_gid, NobodyId);
        EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
    }
}

// Names up to the longest a folder takes: the temporary and the kept name
// beside them are cut to fit, so the file is replaced as any other.
TEST_F(ProgramNames, TheLongestNamesAreReplacedToo)
{
    for (const std::size_t length : {std::size_t(240), std::size_t(246), std::size_t(250), std::size_t(255)}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        for (const auto& entry : fs::directory_iterator(Faxe()))
            fs::remove_all(entry.path());
        const std::string name(length - 4, 'n');
        const std::string one = "../faxe/" + name + ".pbm";
        const std::string two = "../faxe/" + name.substr(1) + "2.pbm";
        WriteBytes(one, "old one");
        WriteBytes(two, "old two");
        ReplaceFile(one, "new one");
        EXPECT_EQ(ReadBytes(one), "new one");
        ReplaceSet("../faxe", {{one, "set one"}, {two, "set two"}}, {});
        EXPECT_EQ(ReadBytes(one), "set one");
        EXPECT_EQ(ReadBytes(two), "set two");
        EXPECT_EQ(Listing(Faxe()).size(), 2u) << "a temporary or kept name left";
    }
}

// An input that never ends (/proc/self/pagemap says its size is 0 and holds
// far more than any share) or one whose size says too much is refused at
// once: a share, a foil or a key of this program is never near the bound.
TEST_F(ProgramNames, AnInputBeyondTheBoundIsRefusedAtOnce)
{
    const fs::path sparse = Faxe() / "crypt2_fax.pbm";
    WriteBytes(sparse, "P1\n152 112\n");
    ASSERT_EQ(::truncate(sparse.c_str(), InputLimit + 1), 0);
    for (const std::string& path : {std::string("/proc/self/pagemap"), sparse.string()}) {
        SCOPED_TRACE(path);
        Shared<Outcome> outcome;
        const int status = RunInChild([] { return true; },
                                      [&] {
                                          ::alarm(HangSeconds);
                                          auto store = std::make_unique<FaxStore>();
                                          Record(*outcome, [&] { ReadShareFile(*store, path, 1); });
                                      });
        EXPECT_EQ(status, ChildDone) << "the read did not end (killed by signal " << status - 128 << ")";
        EXPECT_EQ(outcome->code, InOutCode::InputTooLarge) << outcome->Message();
    }
}

} // namespace
