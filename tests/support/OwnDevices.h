#pragma once

// Device nodes of a test's own. A test never points the program at the
// machine's /dev/null or any other system path: a slip in the program would
// land on the machine (a /dev/null made 0600 breaks every unprivileged
// program that writes to it). It makes its own nodes instead, with the same
// numbers, on a tmpfs of its own in a mount namespace of its own, so that
// whatever the program does to them ends with the test.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// The numbers of a device node.
struct DeviceNumbers {
    unsigned Major;
    unsigned Minor;
};

// The kernel's memory devices, as /dev/null, /dev/zero and /dev/full have them.
inline constexpr DeviceNumbers NullDevice{1, 3};
inline constexpr DeviceNumbers ZeroDevice{1, 5};
inline constexpr DeviceNumbers FullDevice{1, 7};
// A block device of a number kept for local use, which no driver of this
// machine has: opening it fails, so nothing can reach a real disk through it
// (checked by FreeBlockMajor).
inline constexpr DeviceNumbers UnusedBlockDevice{60, 0};

// Whether no block driver has UnusedBlockDevice's major number.
inline bool FreeBlockMajor()
{
    std::ifstream devices("/proc/devices");
    std::string line;
    bool block = false;
    while (std::getline(devices, line)) {
        unsigned number = 0;
        if (line == "Block devices:")
            block = true;
        else if (block && std::istringstream(line) >> number && number == UnusedBlockDevice.Major)
            return false;
    }
    return block;
}

// Puts the calling process into a mount namespace of its own and mounts a
// fresh tmpfs at `folder`, where device nodes work. The mount ends with the
// process (or with UnmountOwnTmpfs). Returns why it could not, or "".
inline std::string MountOwnTmpfs(const std::filesystem::path& folder, const char* options = "mode=0755")
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("no mount namespace of our own: ") + std::strerror(errno);
    std::filesystem::create_directories(folder);
    if (::mount("faxe-test", folder.c_str(), "tmpfs", 0, options) != 0)
        return std::string("mounting a tmpfs is not permitted: ") + std::strerror(errno);
    return {};
}

inline void UnmountOwnTmpfs(const std::filesystem::path& folder)
{
    ::umount2(folder.c_str(), MNT_DETACH);
}

// Makes a node of `type` (S_IFCHR, S_IFBLK) with `numbers` and exactly
// `permissions` at `path`. Returns why it could not, or "".
inline std::string MakeDevice(const std::filesystem::path& path, mode_t type, DeviceNumbers numbers, mode_t permissions)
{
    if (::mknod(path.c_str(), type | permissions, makedev(numbers.Major, numbers.Minor)) != 0 ||
        ::chmod(path.c_str(), permissions) != 0)
        return "making device nodes is not permitted: " + std::string(std::strerror(errno));
    return {};
}

// Opens a full device of the calling process's own, made on a tmpfs mounted
// at `folder` in a mount namespace of its own; -1 where that is not allowed.
// For a child that is to write to a full device.
inline int OpenOwnFullDevice(const std::filesystem::path& folder)
{
    if (!MountOwnTmpfs(folder).empty() || !MakeDevice(folder / "full", S_IFCHR, FullDevice, 0666).empty())
        return -1;
    return ::open((folder / "full").c_str(), O_WRONLY | O_CLOEXEC);
}

// Whether this process may make devices of its own, tried out in a child so
// that the process itself stays in its mount namespace.
inline bool OwnDevicesAllowed(const std::filesystem::path& scratch)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(OpenOwnFullDevice(scratch) >= 0 ? 0 : 1);
    int status = 0;
    const bool allowed =
        child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    return allowed;
}

// What a slip could change about a file: its type, mode, owner and, for a
// device, its numbers.
struct NodeState {
    mode_t Mode = 0; // type and permission bits
    uid_t Owner = 0;
    gid_t Group = 0;
    dev_t Numbers = 0;
    bool operator==(const NodeState&) const = default;
};

inline NodeState StateOf(const std::filesystem::path& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    return {info.st_mode, info.st_uid, info.st_gid, info.st_rdev};
}

inline void PrintTo(const NodeState& state, std::ostream* os)
{
    *os << "mode " << std::oct << state.Mode << std::dec << ", owner " << state.Owner << ":" << state.Group
        << ", device " << major(state.Numbers) << "," << minor(state.Numbers);
}
