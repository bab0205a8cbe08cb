#include "ReplaceFile.h"

#include "EInOutError.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <cstdint>
#include <ctime>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) { throw EInOutError::FromErrno(osError, path); }

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Replacing the file must not get round a write protection that writing into
// it would meet, so a file we may not write is refused before anything is
// created. Returns the mode the new file takes: that of the regular file it
// replaces, without execute and special bits, or else the one a newly
// created file gets. A link to /dev/null or to a setuid program must not hand
// its mode on.
mode_t CheckTarget(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            Fail(errno, path);
        return NewFileMode();
    }
    if (S_ISDIR(info.st_mode))
        Fail(EISDIR, path);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        Fail(errno, path);
    return S_ISREG(info.st_mode) ? info.st_mode & 0666 : NewFileMode();
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries are named ".<name>.<process id>.XXXXXX" beside the file, so
// that a later write can tell the ones whose writer is gone.
std::string TemporaryPrefixOf(const std::string& name) { return "." + name + "."; }

std::string TemporaryPatternFor(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + TemporaryPrefixOf(NameOf(path)) + std::to_string(::getpid()) + ".XXXXXX";
}

// The process id in a temporary's name of ours for `name`, or 0.
pid_t WriterOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = TemporaryPrefixOf(name);
    if (!entry.starts_with(prefix) || entry.size() < prefix.size() + 8)
        return 0;
    const std::string_view rest = std::string_view(entry).substr(prefix.size());
    const std::size_t dot = rest.size() - 7;
    if (rest[dot] != '.')
        return 0;
    pid_t pid = 0;
    for (const char c : rest.substr(0, dot)) {
        if (c < '0' || c > '9' || pid > 99999999)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// A program killed by SIGKILL in the instant its temporary has a name leaves
// it behind. Such leftovers for this file, whose writer no longer runs, are
// removed, so that they never pile up; a missing folder listing only means
// there is nothing to tidy.
void RemoveStaleTemporaries(const std::string& path)
{
    DIR* const folder = ::opendir(FolderOf(path).c_str());
    if (!folder)
        return;
    const std::string name = NameOf(path);
    const std::string folderPath = FolderOf(path) + "/";
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t writer = WriterOf(entry->d_name, name);
        if (writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
            ::unlink((folderPath + entry->d_name).c_str());
    }
    ::closedir(folder);
}

// Returns 0 or the errno of the failing write.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

int WriteAndClose(int fd, mode_t mode, std::string_view bytes)
{
    int error = ::fchmod(fd, mode) == 0 ? WriteAll(fd, bytes) : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Holds back the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT) while a temporary file has a name, so that one arriving then ends
// the program only once the name is gone again.
class EndSignalsHeld {
public:
    EndSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Gives the written unnamed file `fd` a fresh hidden name beside `path` and
// returns it; empty with `error` set when that fails.
std::string LinkUnnamed(int fd, const std::string& path, int& error)
{
    const std::string pattern = TemporaryPatternFor(path);
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    // The names need only differ between tries and between writers, not be
    // unguessable: the folder's own rights guard it, and linkat never
    // follows or replaces what is there.
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::minstd_rand random(std::uint32_t(now.tv_nsec) ^ std::uint32_t(::getpid()) << 16);
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        for (std::size_t i = name.size() - 6; i < name.size(); ++i)
            name[i] = Letters[random() % (sizeof Letters - 1)];
        if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        // Without /proc only a process allowed to search any folder may
        // link an open file by itself.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return name;
        if (errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

// Moves the finished temporary into the file's place, or removes it.
int Install(const std::string& temporary, const std::string& path, int error)
{
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

// The file is written unnamed (O_TMPFILE) and only named once complete, just
// before it takes the file's place: a program killed while writing, even by
// SIGKILL, leaves nothing behind; only the instant between naming and
// renaming is open to SIGKILL.
bool ReplaceThroughUnnamedFile(const std::string& path, std::string_view bytes, mode_t mode)
{
    const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // The file system (or kernel) has no unnamed files.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return false;
        Fail(errno, path);
    }
    int error = ::fchmod(fd, mode) == 0 ? WriteAll(fd, bytes) : errno;
    std::string temporary;
    {
        const EndSignalsHeld held;
        if (error == 0)
            temporary = LinkUnnamed(fd, path, error);
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (!temporary.empty())
            error = Install(temporary, path, error);
    }
    // Without /proc, and without the right to link by descriptor, the
    // unnamed file cannot be named: the named way is left.
    if (error == ENOENT && temporary.empty())
        return false;
    if (error != 0)
        Fail(error, path);
    return true;
}

// Where there are no unnamed files the temporary has its name from the start;
// the end signals are held back until it is renamed or removed. Only SIGKILL
// or a crash can leave it then.
void ReplaceThroughNamedFile(const std::string& path, std::string_view bytes, mode_t mode)
{
    int error = 0;
    {
        const EndSignalsHeld held;
        std::string temporary = TemporaryPatternFor(path);
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            error = errno;
        else
            error = Install(temporary, path, WriteAndClose(fd, mode, bytes));
    }
    if (error != 0)
        Fail(error, path);
}

}

void ReplaceFile(const std::string& path, std::string_view bytes)
{
    const mode_t mode = CheckTarget(path);
    if (!ReplaceThroughUnnamedFile(path, bytes, mode))
        ReplaceThroughNamedFile(path, bytes, mode);
    RemoveStaleTemporaries(path);
}

void ReplaceFiles(const std::vector<FileToWrite>& files)
{
    std::vector<mode_t> modes;
    modes.reserve(files.size());
    for (const FileToWrite& file : files)
        modes.push_back(CheckTarget(file.Path));

    std::vector<std::string> temporaries;
    const auto removeTemporaries = [&](std::size_t from) {
        for (std::size_t i = from; i < temporaries.size(); ++i)
            ::unlink(temporaries[i].c_str());
    };
    int error = 0;
    std::size_t failed = 0;
    {
        const EndSignalsHeld held;
        for (std::size_t i = 0; i < files.size() && error == 0; ++i) {
            std::string temporary = TemporaryPatternFor(files[i].Path);
            const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
            if (fd < 0) {
                error = errno;
                failed = i;
                break;
            }
            temporaries.push_back(temporary);
            error = WriteAndClose(fd, modes[i], files[i].Bytes);
            failed = i;
        }
        if (error != 0) {
            removeTemporaries(0);
        } else {
            // Every file is complete: only now does the set take its place.
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (::rename(temporaries[i].c_str(), files[i].Path.c_str()) != 0) {
                    error = errno;
                    failed = i;
                    removeTemporaries(i);
                    break;
                }
            }
        }
    }
    if (error != 0)
        Fail(error, files[failed].Path);
    for (const FileToWrite& file : files)
        RemoveStaleTemporaries(file.Path);
}
