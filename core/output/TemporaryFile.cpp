#include "TemporaryFile.h"

#include "EInOutError.h"
#include "Fail.h"
#include "PathParts.h"
#include "TemporaryName.h"
#include "WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
// must stay open while it holds its lock. Without a copy (no descriptor
// left) the question cannot be asked, and the write fails rather than
// report a success nobody knows of.
void WriteContent(int fd, std::optional<mode_t> mode, const FileOwner& owner, std::string_view bytes,
                  const std::string& path)
{
    KeepOwner(fd, owner);
    if (mode && ::fchmod(fd, *mode) != 0)
        Fail(errno, path);
    WriteAll(fd, bytes, path);
    const int copy = ::dup(fd);
    if (copy < 0 || ::close(copy) != 0)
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

TemporaryFile::TemporaryFile(const std::string& path, int fd, bool named)
    : path_(path)
    , temporary_(FirstTemporaryName(path))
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

void TemporaryFile::StartWriteOut() const
{
    // Only a hint: Flush reports what fails.
    if (fd_ >= 0)
        (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void TemporaryFile::Flush() const
{
    if (fd_ >= 0 && ::fdatasync(fd_) != 0)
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
