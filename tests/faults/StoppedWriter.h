#pragma once

#include "FaultSupport.h"
#include "TracedChild.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <utility>

// A writer in a child process, traced by the test and stopped right after
// the system call that gave a temporary file its name: the first system call
// stop at which a hidden name shows in the folder.
class StoppedWriter {
public:
    template <typename Write>
    StoppedWriter(const std::filesystem::path& folder, Write&& write)
        : child_(std::forward<Write>(write))
    {
        while (child_.ToNextCall()) {
            for (const std::string& name : Listing(folder)) {
                if (name.starts_with(".")) {
                    temporary_ = name;
                    return;
                }
            }
        }
    }

    // Whether the writer stopped with a temporary name in the folder.
    bool Stopped() const { return !temporary_.empty(); }
    // The temporary's name.
    const std::string& Temporary() const { return temporary_; }
    // The writer's exit code when it ended without stopping: ChildDone,
    // ChildCannotSwitch where it may not be traced, ChildFailed; -1 if killed.
    int ExitCode() const { return child_.ExitCode(); }

    // Sends `signal` to the stopped writer and lets it go on, untraced.
    // Returns the signal that ended it, or 0 if it exited.
    int EndWith(int signal)
    {
        ::kill(child_.Pid(), signal);
        const int status = child_.Release();
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    TracedChild child_;
    std::string temporary_;
};
