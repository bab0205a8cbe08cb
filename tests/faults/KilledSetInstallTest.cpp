#include "FaultSupport.h"
#include "ReplaceFile.h"
#include "SetLock.h"
#include "TracedChild.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// A set install killed (SIGKILL) at each of its steps that change a name or
// flush a file, one run per step, stopped there for certain by tracing the
// writer. Whatever the step, the next reader finds the old set whole or the
// new set whole, never a mix; the next writer leaves its own set and nothing
// beside it.

namespace {

namespace fs = std::filesystem;

bool IsStep(std::uint64_t call)
{
    switch (call) {
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_fsync:
    case SYS_fdatasync:
        return true;
    default:
        return false;
    }
}

enum class Traced { Stopped, Finished, NotAllowed };

// A writer in a traced child, stopped right after its `step`-th step.
class TracedWriter {
public:
    template <typename Write>
    TracedWriter(int step, Write&& write)
        : child_(std::forward<Write>(write))
    {
        int steps = 0;
        std::uint64_t call = ~0ull;
        while (child_.ToNextCall()) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, child_.Pid(), sizeof info, &info) <= 0)
                return;
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                call = info.entry.nr;
            } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && IsStep(call) && ++steps == step) {
                traced_ = Traced::Stopped;
                return;
            }
        }
        if (child_.ExitCode() == ChildDone)
            traced_ = Traced::Finished;
    }

    Traced State() const { return traced_; }

    void Kill() { child_.Kill(); }

    // Lets the writer go on, untraced; its exit code.
    int Release()
    {
        const int status = child_.Release();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    TracedChild child_;
    Traced traced_ = Traced::NotAllowed;
};

// The system call `pid` is blocked in, or -1 when it runs or is gone.
long BlockedIn(pid_t pid)
{
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long call = -1;
    syscall >> call;
    return call;
}

class KilledSetInstall : public WorkingFolder {
protected:
    static std::string Name(int file) { return file <= 6 ? "crypt" + std::to_string(file) + "_fax.pbm" : "key.pbm"; }

    std::vector<FileToWrite> Set(const std::string& tag) const
    {
        std::vector<FileToWrite> files;
        for (int file = 1; file <= 7; ++file)
            files.push_back({"../faxe/" + Name(file), tag + " " + std::to_string(file), NameFrom::Program});
        return files;
    }

    void WriteOldSet() const
    {
        for (const auto& entry : fs::directory_iterator(Faxe()))
            fs::remove_all(entry.path());
        for (const FileToWrite& file : Set("old"))
            WriteBytes(Faxe() / NameOf(file.Path), file.Bytes);
        WriteBytes(Faxe() / "folie2.pbm", "old foil");
    }

    static std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

    // The folder's files by name.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Faxe()))
            files[entry.path().filename().string()] = ReadBytes(entry.path());
        return files;
    }

    // The whole set tagged `tag`, with the old foil where `withFoil`.
    std::map<std::string, std::string> Whole(const std::string& tag, bool withFoil) const
    {
        std::map<std::string, std::string> files;
        for (const FileToWrite& file : Set(tag))
            files[NameOf(file.Path)] = file.Bytes;
        if (withFoil)
            files["folie2.pbm"] = "old foil";
        return files;
    }

    // The six shares and the key as they are now, foils and hidden names aside.
    std::map<std::string, std::string> SetNow() const
    {
        std::map<std::string, std::string> files;
        for (int file = 1; file <= 7; ++file)
            if (fs::exists(Faxe() / Name(file)))
                files[Name(file)] = ReadBytes(Faxe() / Name(file));
        return files;
    }
};

TEST_F(KilledSetInstall, AtEveryStepTheNextRunFindsOneWholeSet)
{
    const auto oldSet = Whole("old", false);
    const auto newSet = Whole("new", false);
    int killed = 0;
    bool sawOld = false, sawNew = false;
    for (int step = 1; step < 1000; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        WriteOldSet();
        TracedWriter writer(step, [&] { ReplaceSet("../faxe", Set("new"), {"../faxe/folie2.pbm"}); });
        if (writer.State() == Traced::NotAllowed && step == 1)
            GTEST_SKIP() << "this process may not trace its children (ptrace)";
        ASSERT_NE(writer.State(), Traced::NotAllowed);
        if (writer.State() == Traced::Finished)
            break;
        writer.Kill();
        ++killed;

        // A reader settles what the writer left: the old set with its foil,
        // or the new one without.
        {
            const SetReading reading("../faxe");
        }
        const auto now = SetNow();
        ASSERT_TRUE(now == oldSet || now == newSet) << "a mixed set";
        sawOld = sawOld || now == oldSet;
        sawNew = sawNew || now == newSet;
        EXPECT_EQ(fs::exists(Faxe() / "folie2.pbm"), now == oldSet) << "the foil does not go with its set";
        EXPECT_FALSE(fs::exists(Faxe() / ".faxe-set.journal"));

        // The next writer puts its own set in place, alone.
        ReplaceSet("../faxe", Set("next"), {"../faxe/folie2.pbm"});
        EXPECT_TRUE(Files() == Whole("next", false)) << "something beside the set";
    }
    // Kills both before and after the set took its place, so that both ways
    // of settling were seen.
    EXPECT_GT(killed, 10);
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

// A second writer of the set, started while the first is stopped half-way
// through its install, waits for it (blocked in flock) and then puts its own
// set in place whole: it never settles or mixes the first one's install.
TEST_F(KilledSetInstall, ASecondWriterWaitsForTheFirst)
{
    WriteOldSet();
    // The sixth step: some files of the first set are in place, others not.
    TracedWriter first(6, [&] { ReplaceSet("../faxe", Set("first"), {"../faxe/folie2.pbm"}); });
    if (first.State() == Traced::NotAllowed)
        GTEST_SKIP() << "this process may not trace its children (ptrace)";
    ASSERT_EQ(first.State(), Traced::Stopped);
    std::fflush(nullptr);
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        int status = ChildDone;
        try {
            ReplaceSet("../faxe", Set("second"), {"../faxe/folie2.pbm"});
        } catch (...) {
            status = ChildFailed;
        }
        ::_exit(status);
    }
    int status = 0;
    bool waited = false;
    while (::waitpid(second, &status, WNOHANG) == 0) {
        if (BlockedIn(second) == SYS_flock) {
            waited = true;
            break;
        }
        ::sched_yield();
    }
    EXPECT_TRUE(waited) << "the second writer went ahead while the first was at work";
    EXPECT_EQ(first.Release(), ChildDone);
    if (waited) {
        ASSERT_EQ(::waitpid(second, &status, 0), second);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ChildDone) << status;
    EXPECT_TRUE(Files() == Whole("second", false)) << "not the second set alone";
}

// A journal that this user's writer did not make (anyone could write it, or
// another user owns it) would let its author rename and remove files in the
// reader's name: it is never acted on, and the reader says the set was cut
// short instead.
TEST_F(KilledSetInstall, AJournalNotOfTheWritersOwnIsNotActedOn)
{
    const fs::path victim = Root() / "victim";
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
    };
    std::vector<Case> cases{{"writable by all", 0666, ::geteuid()}};
    if (::geteuid() == 0)
        cases.push_back({"another user's", 0600, NobodyId});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOldSet();
        WriteBytes(victim, "someone's file");
        struct stat info { };
        ASSERT_EQ(::stat(victim.c_str(), &info), 0);
        const fs::path journal = Faxe() / ".faxe-set.journal";
        WriteBytes(journal, "faxe-set-journal 1\nC\t" + std::to_string(info.st_ino) + "\t" + victim.string() + "\t" +
                                victim.string() + "\t\n");
        ASSERT_EQ(::chmod(journal.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(journal.c_str(), c.owner, c.owner), 0);
        EXPECT_EQ(ErrorCodeOf([] { const SetReading reading("../faxe"); }), InOutCode::SetInterrupted);
        EXPECT_EQ(ReadBytes(victim), "someone's file");
        EXPECT_TRUE(fs::exists(journal));
    }
}

} // namespace
