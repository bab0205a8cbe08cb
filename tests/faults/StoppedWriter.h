#pragma once

#include "FaultSupport.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A writer in a child process, traced by the test and stopped right after
// the system call that gave a temporary file its name: the first system call
// stop at which a hidden name shows in the folder. Stopping it there, rather
// than sending a signal at a lucky moment, makes that moment certain.
class StoppedWriter {
public:
    template <typename Write> StoppedWriter(const std::filesystem::path& folder, Write&& write)
    {
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ < 0)
            return;
        if (pid_ == 0) {
            // SIGQUIT would leave a core file.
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
        if (::waitpid(pid_, &status, 0) != pid_ || !WIFSTOPPED(status)) {
            End(status);
            return;
        }
        ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
        long signal = 0;
        while (::ptrace(PTRACE_SYSCALL, pid_, nullptr, signal) == 0 && ::waitpid(pid_, &status, 0) == pid_) {
            if (!WIFSTOPPED(status)) {
                End(status);
                return;
            }
            // Other stops are signals for the child, handed on.
            signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
            if (signal != 0)
                continue;
            for (const std::string& name : Listing(folder)) {
                if (name.starts_with(".")) {
                    temporary_ = name;
                    return;
                }
            }
        }
    }

    ~StoppedWriter()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StoppedWriter(const StoppedWriter&) = delete;
    StoppedWriter& operator=(const StoppedWriter&) = delete;

    // Whether the writer stopped with a temporary name in the folder.
    bool Stopped() const { return !temporary_.empty(); }
    // The temporary's name.
    const std::string& Temporary() const { return temporary_; }
    // The writer's exit code when it ended without stopping: ChildDone,
    // ChildCannotSwitch where it may not be traced, ChildFailed; -1 if killed.
    int ExitCode() const { return exitCode_; }

    // Sends `signal` to the stopped writer and lets it go on, untraced.
    // Returns the signal that ended it, or 0 if it exited.
    int EndWith(int signal)
    {
        ::kill(pid_, signal);
        ::ptrace(PTRACE_DETACH, pid_, nullptr, 0);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        End(status);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    void End(int status)
    {
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    std::string temporary_;
    int exitCode_ = -1;
};
