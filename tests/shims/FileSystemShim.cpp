// A preloaded stand-in for a few file functions, so that tests can give the
// real program the file systems they cannot mount: one without exchanging
// names (FUSE mirrors, NFS, vfat), one without second names, one whose
// close() reports a failed write (NFS, FUSE), one whose rename of a chosen
// file fails, two whose folders take fewer locks. It also logs, for the order of writes, every flush and every
// rename. Each behaviour is asked for by an environment variable:
//   FAXE_SHIM_NO_EXCHANGE   renameat2 with RENAME_EXCHANGE fails with EINVAL
//   FAXE_SHIM_NO_LINK       link() fails with EPERM
//   FAXE_SHIM_CLOSE_EIO     close() of a regular file open for writing fails
//                           with EIO (after closing it)
//   FAXE_SHIM_FAIL_RENAME   a rename onto a path ending in this fails with EIO
//   FAXE_SHIM_FOLDER_LOCKS  "none": flock() on a folder fails with ENOLCK;
//                           "shared": only an exclusive one does, with EBADF
//                           (NFS locks byte ranges, and an exclusive one
//                           needs a file open for writing)
//   FAXE_SHIM_LOG           lines appended to this file: "flush <ino>",
//                           "flushfolder <ino>", "flushall",
//                           "rename <ino> <path>", "link <path>",
//                           "linkat <ino> <path>" (a name given to an open
//                           or unnamed file)
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <cstdio>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#define REAL(name, type) (reinterpret_cast<type>(dlsym(RTLD_NEXT, name)))

static void Log(const char* format, ...)
{
    const char* path = getenv("FAXE_SHIM_LOG");
    if (path == nullptr)
        return;
    char line[4200];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const int fd = REAL("open", int (*)(const char*, int, ...))(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (length > 0)
        (void)!write(fd, line, std::size_t(length) < sizeof line ? std::size_t(length) : sizeof line - 1);
    REAL("close", int (*)(int))(fd);
}

static void LogFlush(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        Log("flushfolder %lu\n", static_cast<unsigned long>(info.st_ino));
    else
        Log("flush %lu\n", static_cast<unsigned long>(info.st_ino));
}

static int FailsRename(const char* to)
{
    const char* end = getenv("FAXE_SHIM_FAIL_RENAME");
    if (end == nullptr || *end == '\0')
        return 0;
    const size_t a = strlen(to), b = strlen(end);
    return a >= b && strcmp(to + a - b, end) == 0;
}

static void LogRename(int folder, const char* from, const char* to)
{
    struct stat info;
    if (fstatat(folder, from, &info, AT_SYMLINK_NOFOLLOW) == 0)
        Log("rename %lu %s\n", static_cast<unsigned long>(info.st_ino), to);
}

extern "C" {

int renameat2(int oldFolder, const char* from, int newFolder, const char* to, unsigned int flags)
{
    if ((flags & RENAME_EXCHANGE) != 0 && getenv("FAXE_SHIM_NO_EXCHANGE") != nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (FailsRename(to)) {
        errno = EIO;
        return -1;
    }
    LogRename(oldFolder, from, to);
    return REAL("renameat2", int (*)(int, const char*, int, const char*, unsigned int))(oldFolder, from, newFolder, to,
                                                                                        flags);
}

int renameat(int oldFolder, const char* from, int newFolder, const char* to)
{
    return renameat2(oldFolder, from, newFolder, to, 0);
}

int rename(const char* from, const char* to)
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    struct stat info;
    const int looked = (flags & AT_EMPTY_PATH) != 0 && *from == '\0'
                           ? fstat(fromFolder, &info)
                           : fstatat(fromFolder, from, &info, (flags & AT_SYMLINK_FOLLOW) != 0 ? 0 : AT_SYMLINK_NOFOLLOW);
    if (looked == 0)
        Log("linkat %lu %s\n", static_cast<unsigned long>(info.st_ino), to);
    return REAL("linkat", int (*)(int, const char*, int, const char*, int))(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to)
{
    if (getenv("FAXE_SHIM_NO_LINK") != nullptr) {
        errno = EPERM;
        return -1;
    }
    Log("link %s\n", to);
    return REAL("link", int (*)(const char*, const char*))(from, to);
}

int flock(int fd, int operation)
{
    const char* locks = getenv("FAXE_SHIM_FOLDER_LOCKS");
    struct stat info;
    if (locks != nullptr && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (strcmp(locks, "none") == 0) {
            errno = ENOLCK;
            return -1;
        }
        if (strcmp(locks, "shared") == 0 && (operation & LOCK_EX) != 0) {
            errno = EBADF;
            return -1;
        }
    }
    return REAL("flock", int (*)(int, int))(fd, operation);
}

int close(int fd)
{
    int failing = 0;
    if (getenv("FAXE_SHIM_CLOSE_EIO") != nullptr) {
        struct stat info;
        const int flags = fcntl(fd, F_GETFL);
        failing =
            flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fd > 2;
    }
    const int result = REAL("close", int (*)(int))(fd);
    if (failing) {
        errno = EIO;
        return -1;
    }
    return result;
}

int fsync(int fd)
{
    LogFlush(fd);
    return REAL("fsync", int (*)(int))(fd);
}

int fdatasync(int fd)
{
    LogFlush(fd);
    return REAL("fdatasync", int (*)(int))(fd);
}

int syncfs(int fd)
{
    Log("flushall\n");
    return REAL("syncfs", int (*)(int))(fd);
}
}
