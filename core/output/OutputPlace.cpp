#include "OutputPlace.h"

#include "Descriptor.h"
#include "EInOutError.h"
#include "Fail.h"
#include "PathParts.h"
#include "WriteAll.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// The links `path` passes through to what it names, hop by hop.
struct LinkWalk {
    // Some hop lies in /proc (as /proc/self/fd/1 does): what it names is an
    // open file, not a place in a folder, so there is no folder to replace it
    // in, and replacing it would put a regular file in place of the system's
    // link.
    bool ThroughOpenFile = false;
    // Some hop's target is spelt under /proc: without /proc it cannot be
    // told from a link to nothing.
    bool SpeltThroughProc = false;
    // A hop in a folder anyone may write (sticky, as /tmp) owned by neither
    // the writer nor the folder's owner: the kernel's protected_symlinks
    // would not follow it, and neither does the write path, whatever that
    // setting is.
    bool Foreign = false;
};

LinkWalk WalkLinks(const std::string& path)
{
    LinkWalk walk;
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        const std::string folder = FolderOf(current);
        struct statfs kind { };
        if (::statfs(folder.c_str(), &kind) == 0 && kind.f_type == PROC_SUPER_MAGIC)
            walk.ThroughOpenFile = true;
        struct stat folderInfo { };
        if (::stat(folder.c_str(), &folderInfo) == 0 && (folderInfo.st_mode & S_ISVTX) != 0 &&
            (folderInfo.st_mode & S_IWOTH) != 0 && info.st_uid != ::geteuid() && info.st_uid != folderInfo.st_uid)
            walk.Foreign = true;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || std::size_t(length) == sizeof target)
            break;
        const std::string next(target, std::size_t(length));
        if (next == "/proc" || next.starts_with("/proc/"))
            walk.SpeltThroughProc = true;
        current = next.front() == '/' ? next : folder + "/" + next;
    }
    return walk;
}

bool LeadsThroughOpenFile(const std::string& path)
{
    return WalkLinks(path).ThroughOpenFile;
}

// The descriptor N of this process that `path` names as /proc/self/fd/N,
// the name standard output ("-") is written by; or -1. A regular file behind
// it is written through that descriptor, where the shell left it: `>>`
// appends, and what was written before stays, as a program writing to its
// standard output does. Other names of it (/dev/stdout) are opened as
// `cat > /dev/stdout` opens them.
int OwnDescriptorNamed(const std::string& path)
{
    constexpr std::string_view Prefix = "/proc/self/fd/";
    if (!path.starts_with(Prefix) || path.size() == Prefix.size() || path.size() > Prefix.size() + 9)
        return -1;
    int n = 0;
    for (std::size_t i = Prefix.size(); i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9')
            return -1;
        n = n * 10 + (path[i] - '0');
    }
    return n;
}

// Whether a place that is not a regular file is written into: a device or a
// FIFO.
bool IsStream(mode_t type)
{
    return S_ISCHR(type) || S_ISFIFO(type);
}

// What any other place gets: a folder fails as writing into it would,
// anything else as seeking in a stream does (the reader answers the same for
// such shares).
[[noreturn]] void RefuseNoStream(mode_t type, const std::string& path)
{
    Fail(S_ISDIR(type) ? EISDIR : ESPIPE, path);
}

// Whether the pipe behind `fd` takes `size` more bytes without waiting; it is
// made larger where that is needed and allowed. Pipes keep their content in
// pages, so one page is kept in hand for a partly filled last one.
bool PipeTakes(int fd, std::size_t size)
{
    const long page = ::sysconf(_SC_PAGESIZE);
    int queued = 0;
    const int capacity = ::fcntl(fd, F_GETPIPE_SZ);
    if (capacity < 0 || ::ioctl(fd, FIONREAD, &queued) != 0)
        return true; // not a pipe after all: the write itself decides
    const std::size_t needed = std::size_t(queued) + size + (queued > 0 ? std::size_t(page) : 0);
    if (needed <= std::size_t(capacity))
        return true;
    return needed <= std::size_t(INT_MAX) && ::fcntl(fd, F_SETPIPE_SZ, int(needed)) >= int(needed);
}

// Holds SIGPIPE back while the window writes into a FIFO, so that a reader
// that goes away makes the write fail with EPIPE instead of ending the
// program; a SIGPIPE the write raised is taken back before the mask is
// restored.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalHeld()
    {
        if (!wasPending_) {
            const timespec now{};
            while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) { }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_ = false;
};

} // namespace

OutputPlace CheckOutputPlace(const std::string& path, NameFrom from)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        Fail(errno, path);
    }
    bool throughOpenFile = false;
    if (S_ISLNK(info.st_mode)) {
        const LinkWalk walk = WalkLinks(path);
        if (walk.Foreign)
            Refuse(InOutCode::ForeignLink, path);
        if (::stat(path.c_str(), &info) != 0) {
            // A link to nothing is replaced by the new file, unless only
            // /proc could say what it names.
            if (errno == ENOENT && !walk.SpeltThroughProc)
                return {};
            if (errno == ENOENT)
                Refuse(InOutCode::NeedsProc, path);
            Fail(errno, path);
        }
        throughOpenFile = walk.ThroughOpenFile;
    }
    if (from == NameFrom::Program && !S_ISDIR(info.st_mode) && (throughOpenFile || !S_ISREG(info.st_mode)))
        Refuse(InOutCode::NotARegularFile, path);
    if (S_ISREG(info.st_mode) && throughOpenFile)
        return {PlaceKind::Stream, 0};
    if (S_ISREG(info.st_mode)) {
        // Replacing the file must not get round a write protection that
        // writing into it would meet.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno, path);
        return {PlaceKind::Regular, mode_t(info.st_mode & 0666), info.st_uid, info.st_gid};
    }
    if (!IsStream(info.st_mode))
        RefuseNoStream(info.st_mode, path);
    return {PlaceKind::Stream, 0};
}

WriteOutcome WriteIntoStream(const std::string& path, std::string_view bytes, Waiting waiting)
{
    const bool never = waiting == Waiting::Never;
    // Without O_NONBLOCK the open of a FIFO waits for a reader, as the
    // shell's would; with it, no reader is ENXIO at once. O_NOCTTY: a
    // terminal written to does not become the program's.
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (never ? O_NONBLOCK : 0));
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        Fail(errno, path);
    Descriptor file(fd);

    struct stat info { };
    if (::fstat(fd, &info) != 0)
        Fail(errno, path);
    if (S_ISREG(info.st_mode)) {
        // Only an open file named through /dev/stdout and its like is
        // written into; any other regular file is replaced, and the open
        // above, without O_TRUNC, has not changed it.
        if (!LeadsThroughOpenFile(path))
            return WriteOutcome::PlaceChanged;
        const int own = OwnDescriptorNamed(path);
        struct stat ownInfo { };
        if (own >= 0 && ::fstat(own, &ownInfo) == 0 && ownInfo.st_dev == info.st_dev &&
            ownInfo.st_ino == info.st_ino) {
            WriteAll(own, bytes, path);
            file.Close(path);
            return WriteOutcome::Written;
        }
        if (::ftruncate(fd, 0) != 0)
            Fail(errno, path);
    } else if (!IsStream(info.st_mode)) {
        return WriteOutcome::PlaceChanged;
    }

    if (never && S_ISFIFO(info.st_mode)) {
        if (!PipeTakes(fd, bytes.size()))
            Fail(EAGAIN, path);
        const PipeSignalHeld held;
        WriteAll(fd, bytes, path);
    } else {
        WriteAll(fd, bytes, path);
    }
    file.Close(path);
    return WriteOutcome::Written;
}
