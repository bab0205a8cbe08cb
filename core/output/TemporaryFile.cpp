#include "TemporaryFile.h"

#include "EInOutError.h"
#include "Fail.h"
#include "PathParts.h"
#include "WriteAll.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const sigset_t& EndSignals()
{
    static const sigset_t signals = [] {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
            sigaddset(&set, signal);
        return set;
    }();
    return signals;
}

constexpr std::string_view TemporarySuffix = ".faxe-new";

// How many temporary names a file has: the first that holds nothing foreign
// is taken, so something put in the way of one does not block the file.
constexpr int TemporaryNames = 10;

// ".<name>.faxe-new", then ".<name>.faxe-new1" to "9", beside the file. A
// name too long to take the dot, the suffix and its digit is cut, and a hash
// of the whole name keeps names of different files apart; were two to meet
// all the same, they would only take turns.
std::string TemporaryNameOf(const std::string& path, int candidate)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = NameOf(path);
    constexpr std::size_t Room = NAME_MAX - 1 - TemporarySuffix.size() - 1;
    if (name.size() > Room) {
        const std::string hash = "." + std::to_string(std::hash<std::string>{}(name));
        name = name.substr(0, Room - hash.size()) + hash;
    }
    return folder + "." + name + std::string(TemporarySuffix) + (candidate > 0 ? std::to_string(candidate) : "");
}

// Gives the new file the owner and group of the one it replaces where the
// writer may (root, or a group the writer belongs to); else the writer's own.
void KeepOwner(int fd, const FileOwner& owner)
{
    if (owner.Owner == uid_t(-1))
        return;
    struct stat own { };
    if (::fstat(fd, &own) != 0 || (own.st_uid == owner.Owner && own.st_gid == owner.Group))
        return;
    if (::fchown(fd, owner.Owner, owner.Group) != 0)
        (void)::fchown(fd, uid_t(-1), owner.Group);
}

// Writes the content of the file at `path` and asks the file system whether
// it is taken: some (NFS, FUSE) report a failed write only when a descriptor
// is closed. A copy of the descriptor is closed for that, as the file itself
// must stay open while it holds its lock.
void WriteContent(int fd, std::optional<mode_t> mode, const FileOwner& owner, std::string_view bytes,
                  const std::string& path)
{
    KeepOwner(fd, owner);
    if (mode && ::fchmod(fd, *mode) != 0)
        Fail(errno, path);
    WriteAll(fd, bytes, path);
    const int copy = ::dup(fd);
    if (copy >= 0 && ::close(copy) != 0)
        Fail(errno, path);
}

void Lock(int fd, const std::string& path)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
        Fail(errno, path);
}

enum class Leftover {
    Removed, // its writer was gone: removed
    Live, // its writer is at work
    Vanished, // gone by itself meanwhile
    Foreign, // not a file of ours, or not to be looked at: left alone
};

Leftover CheckLeftover(const std::string& temporary)
{
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), O_RDONLY | Flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(temporary.c_str(), O_WRONLY | Flags);
    if (fd < 0)
        return errno == ENOENT ? Leftover::Vanished : Leftover::Foreign;
    Leftover found = Leftover::Foreign;
    struct stat opened { };
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Only a regular file of the writer's own with no other name can be one
    // the write path made; anything else there is left alone.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() && opened.st_nlink == 1 &&
        ::fcntl(fd, F_OFD_GETLK, &lock) == 0) {
        found = Leftover::Live;
        struct stat named { };
        // No writer locks a content again once it has let go of it, so one
        // without a lock stays without. Only it is removed, not what may have
        // taken the name since it was opened.
        if (lock.l_type == F_UNLCK) {
            found = Leftover::Removed;
            if (::lstat(temporary.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                named.st_ino == opened.st_ino)
                ::unlink(temporary.c_str());
        }
    }
    ::close(fd);
    return found;
}

using Naming = TemporaryFile::Naming;

// Runs `create`, which makes the temporary name it is given, until a name is
// free for it; `temporary` is then that name. A leftover of a writer that is
// gone is removed on the way; a live writer is waited for, a millisecond at a
// time, and then the file at `path` fails with EAGAIN; a name held by
// anything else is passed over for the next, until every name is
// (TemporaryNamesTaken, naming the first). Returns what `create` answered
// last, never NameTaken.
template <typename Create> Naming TakeName(const std::string& path, std::string& temporary, Create&& create)
{
    constexpr int Rounds = 1000;
    int candidate = 0;
    temporary = TemporaryNameOf(path, candidate);
    for (int round = 0; round < Rounds; ++round) {
        const Naming naming = create(temporary);
        if (naming != Naming::NameTaken)
            return naming;
        switch (CheckLeftover(temporary)) {
        case Leftover::Live: {
            const timespec millisecond{0, 1000000};
            ::nanosleep(&millisecond, nullptr);
            break;
        }
        case Leftover::Foreign:
            if (++candidate == TemporaryNames)
                Refuse(InOutCode::TemporaryNamesTaken, TemporaryNameOf(path, 0));
            temporary = TemporaryNameOf(path, candidate);
            break;
        case Leftover::Removed:
        case Leftover::Vanished:
            break;
        }
    }
    Fail(EAGAIN, path);
}

// What a failed link of unnamed content says: EEXIST that something stands
// at the name, ENOENT that the content cannot be named here; anything else
// fails the file at `path`.
Naming NamingOf(int error, const std::string& path)
{
    if (error == EEXIST)
        return Naming::NameTaken;
    if (error == ENOENT)
        return Naming::NotOffered;
    Fail(error, path);
}

// Names the unnamed file `fd`, the content of the file at `path`, as `name`.
// Linking by descriptor needs no /proc; kernels before 6.10 allow it only to
// a process that may search any folder, the others go through /proc.
Naming LinkDescriptor(int fd, const std::string& name, const std::string& path)
{
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return Naming::Named;
    if (errno != ENOENT && errno != EPERM)
        return NamingOf(errno, path);
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return Naming::Named;
    return NamingOf(errno, path);
}

} // namespace

EndSignalsHeld::EndSignalsHeld()
{
    pthread_sigmask(SIG_BLOCK, &EndSignals(), &previous_);
}

EndSignalsHeld::~EndSignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

TemporaryFile::TemporaryFile(const std::string& path, int fd, bool named)
    : path_(path)
    , temporary_(TemporaryNameOf(path, 0))
    , fd_(fd)
    , named_(named)
{
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_))
    , temporary_(std::move(other.temporary_))
    , fd_(other.fd_)
    , named_(other.named_)
{
    other.fd_ = -1;
    other.named_ = false;
}

TemporaryFile::~TemporaryFile()
{
    // The name goes before the lock does, so that nobody takes it for a
    // leftover while it is still this writer's.
    if (named_)
        ::unlink(temporary_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
}

TemporaryFile TemporaryFile::WriteUnnamed(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                          const FileOwner& owner)
{
    const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0) {
        // The file system (or kernel) has no unnamed files: content without
        // a file, which no naming takes.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return TemporaryFile(path, -1, false);
        Fail(errno, path);
    }
    TemporaryFile content(path, fd, false);
    WriteContent(fd, mode, owner, bytes, path);
    return content;
}

TemporaryFile TemporaryFile::WriteNamed(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                        const FileOwner& owner)
{
    std::string temporary;
    int fd = -1;
    TakeName(path, temporary, [&](const std::string& name) {
        fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode ? 0600 : 0666);
        if (fd >= 0)
            return Naming::Named;
        if (errno == EEXIST)
            return Naming::NameTaken;
        Fail(errno, path);
    });
    TemporaryFile content(path, fd, true);
    content.temporary_ = temporary;
    Lock(fd, path);
    WriteContent(fd, mode, owner, bytes, path);
    return content;
}

TemporaryFile::Naming TemporaryFile::LinkAtPath()
{
    if (fd_ < 0)
        return Naming::NotOffered;
    return LinkDescriptor(fd_, path_, path_);
}

TemporaryFile::Naming TemporaryFile::LinkAtTemporaryName()
{
    if (fd_ < 0)
        return Naming::NotOffered;
    Lock(fd_, path_);
    const Naming naming =
        TakeName(path_, temporary_, [&](const std::string& name) { return LinkDescriptor(fd_, name, path_); });
    named_ = naming == Naming::Named;
    return naming;
}

void TemporaryFile::Rename()
{
    // A name taken away fails as any other rename would: ENOENT.
    if (RenameUnlessNameGone() == Renaming::TemporaryNameGone)
        Fail(ENOENT, path_);
}

TemporaryFile::Renaming TemporaryFile::RenameUnlessNameGone()
{
    if (::rename(temporary_.c_str(), path_.c_str()) == 0) {
        named_ = false;
        return Renaming::Renamed;
    }
    const int error = errno;
    RemoveName();
    if (error == ENOENT && ::access(FolderOf(path_).c_str(), F_OK) == 0)
        return Renaming::TemporaryNameGone;
    Fail(error, path_);
}

void TemporaryFile::Exchange()
{
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0)
        return;
    // EINVAL: the file system cannot exchange names, so the set cannot be
    // replaced whole there.
    if (errno == EINVAL)
        Refuse(InOutCode::NoSafeSetReplace, path_);
    Fail(errno, path_);
}

void TemporaryFile::Flush() const
{
    if (::fdatasync(fd_) != 0)
        Fail(errno, path_);
}

ino_t TemporaryFile::Inode() const
{
    struct stat info { };
    if (::fstat(fd_, &info) != 0)
        Fail(errno, path_);
    return info.st_ino;
}

void TemporaryFile::RemoveName()
{
    if (named_)
        ::unlink(temporary_.c_str());
    named_ = false;
}
