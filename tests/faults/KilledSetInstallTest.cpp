#include "FaultSupport.h"
#include "ReplaceFile.h"
#include "SetLock.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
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

enum class Traced { Killed, Finished, NotAllowed };

// Runs `write` in a child and kills it right after its `step`-th step.
template <typename Write>
Traced KillAtStep(int step, Write&& write)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return Traced::NotAllowed;
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(ChildCannotSwitch);
        ::raise(SIGSTOP);
        int status = ChildDone;
        try {
            write();
        } catch (...) {
            status = ChildFailed;
        }
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return Traced::NotAllowed;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int steps = 0;
    std::uint64_t call = ~0ull;
    long signal = 0;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 && ::waitpid(child, &status, 0) == child) {
        if (!WIFSTOPPED(status))
            return WIFEXITED(status) && WEXITSTATUS(status) == ChildDone ? Traced::Finished : Traced::NotAllowed;
        signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        if (signal != 0)
            continue;
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0)
            break;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            call = info.entry.nr;
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && IsStep(call) && ++steps == step) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Traced::Killed;
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return Traced::NotAllowed;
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
        const Traced traced = KillAtStep(step, [&] { ReplaceSet("../faxe", Set("new"), {"../faxe/folie2.pbm"}); });
        if (traced == Traced::NotAllowed && step == 1)
            GTEST_SKIP() << "this process may not trace its children (ptrace)";
        ASSERT_NE(traced, Traced::NotAllowed);
        if (traced == Traced::Finished)
            break;
        ++killed;

        // A reader settles what the writer left: the old set with its foil,
        // or the new one without.
        { const SetReading reading("../faxe"); }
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

} // namespace
