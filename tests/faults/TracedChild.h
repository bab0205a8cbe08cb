#pragma once

#include "FaultSupport.h"

#include <csignal>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A writer in a child process, traced by the test from one system call stop
// to the next, so that a test can stop it at a moment of its choosing for
// certain rather than send a signal at a lucky moment. Killed when the
// object goes, if still there.
class TracedChild {
public:
    template <typename Write> explicit TracedChild(Write&& write)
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
    }

    ~TracedChild()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    TracedChild(const TracedChild&) = delete;
    TracedChild& operator=(const TracedChild&) = delete;

    // Lets the child run to its next system call stop, entry or exit.
    // False when it ended there (ExitCode() says how) or cannot be traced.
    bool ToNextCall()
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        long signal = 0;
        while (::ptrace(PTRACE_SYSCALL, pid_, nullptr, signal) == 0 && ::waitpid(pid_, &status, 0) == pid_) {
            if (!WIFSTOPPED(status)) {
                End(status);
                return false;
            }
            // Other stops are signals for the child, handed on.
            signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
            if (signal == 0)
                return true;
        }
        return false;
    }

    pid_t Pid() const { return pid_; }

    // The child's exit code once it ended on its own: ChildDone,
    // ChildCannotSwitch where it may not be traced, ChildFailed; -1 while it
    // runs or when a signal ended it.
    int ExitCode() const { return exitCode_; }

    void Kill()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // Lets the child go on, untraced, until it ends; its wait status.
    int Release()
    {
        ::ptrace(PTRACE_DETACH, pid_, nullptr, 0);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        End(status);
        return status;
    }

private:
    void End(int status)
    {
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int exitCode_ = -1;
};
