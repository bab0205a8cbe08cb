#include "ReplaceFile.h"

#include "EInOutError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) { throw EInOutError::FromErrno(osError, path); }

// Replacing the file must not get round a write protection that writing into
// it would meet, so a file we may not write is refused before anything is
// created. Returns the mode the new file takes: the old file's, or the one a
// newly created file would get.
mode_t CheckTarget(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            Fail(errno, path);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }
    if (S_ISDIR(info.st_mode))
        Fail(EISDIR, path);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        Fail(errno, path);
    return info.st_mode & 07777;
}

std::string TemporaryNameFor(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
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

}

void ReplaceFile(const std::string& path, std::string_view bytes)
{
    const mode_t mode = CheckTarget(path);

    std::string temporary = TemporaryNameFor(path);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        Fail(errno, path);

    int error = ::fchmod(fd, mode) == 0 ? WriteAll(fd, bytes) : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        Fail(error, path);
    }
}
