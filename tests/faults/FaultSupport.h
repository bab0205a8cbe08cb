#pragma once

#include "EInOutError.h"
#include "FaxStore.h"
#include "TestSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <new>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// One object in memory that forked children share with the test, so that the
// test sees exactly what a child's file step left in it.
template <typename T> class Shared {
public:
    Shared()
    {
        void* memory = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::system_error(errno, std::generic_category(), "mmap");
        object_ = new (memory) T{};
    }
    ~Shared()
    {
        object_->~T();
        ::munmap(object_, sizeof(T));
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }

private:
    T* object_;
};

// What a file step raised, in a form a child can hand back through shared memory.
struct Outcome {
    std::int32_t code = 0; // 0: nothing raised
    char message[120] = {};

    std::string Message() const { return message; }
};

template <typename Action> void Record(Outcome& outcome, Action&& action)
{
    try {
        action();
    } catch (const EInOutError& error) {
        outcome.code = error.Code();
        std::strncpy(outcome.message, error.what(), sizeof outcome.message - 1);
    }
}

inline constexpr uid_t NobodyId = 65534;

// Drops root to the user nobody, so that file modes count. An unprivileged
// user already is what the tests need and stays as it is. False when root
// cannot switch.
inline bool BecomeUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(NobodyId) == 0 && ::setuid(NobodyId) == 0 &&
           ::geteuid() == NobodyId;
}

// Makes `path` belong to the user the children run as, so that its mode and
// nothing else decides what they may do.
inline void GiveToChildUser(const std::filesystem::path& path)
{
    if (::geteuid() == 0 && ::chown(path.c_str(), NobodyId, NobodyId) != 0)
        throw std::system_error(errno, std::generic_category(), "chown " + path.string());
}

// Child exit codes.
inline constexpr int ChildDone = 0;
inline constexpr int ChildCannotSwitch = 90;
inline constexpr int ChildFailed = 91;

// Runs `prepare` and then `action` in a forked child and returns its exit code.
// `prepare` returns false when the child cannot set itself up; the child then
// exits with ChildCannotSwitch. Anything the child raises other than
// EInOutError, which `action` records itself, is ChildFailed.
template <typename Prepare, typename Action> int RunInChild(Prepare&& prepare, Action&& action)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        int status = ChildDone;
        try {
            if (!prepare())
                status = ChildCannotSwitch;
            else
                action();
        } catch (...) {
            status = ChildFailed;
        }
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
