#pragma once

// What a process of the test's own waits in, as /proc tells it.

#include <chrono>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

// Whether process `pid` sleeps in an open() or openat() call, as a writer
// does that waits for the reader of a FIFO. Where the kernel does not say
// which call it sleeps in, sleeping at all.
inline bool SleepsInOpen(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string stat;
    std::getline(std::ifstream(proc + "/stat"), stat);
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] != 'S')
        return false;
    std::string call;
    std::ifstream(proc + "/syscall") >> call;
    if (call.empty())
        return true;
    return call == std::to_string(SYS_openat)
#ifdef SYS_open
           || call == std::to_string(SYS_open)
#endif
        ;
}

// Whether process `pid` waits in the open of a FIFO for its other end, as a
// writer does before a reader comes. Where the kernel does not name what a
// process waits in, SleepsInOpen.
inline bool WaitsForFifoPartner(pid_t pid)
{
    std::string waits;
    std::ifstream("/proc/" + std::to_string(pid) + "/wchan") >> waits;
    if (waits.empty() || waits == "0")
        return SleepsInOpen(pid);
    return waits == "wait_for_partner";
}

// Whether the child `pid` has ended, looked at without taking its exit
// status, which its own wait still gets.
inline bool HasEnded(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until `condition` holds, looking every millisecond, for at most
// `limit` (generous: a loaded machine is slow, not stuck). Whether it holds.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(120))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
