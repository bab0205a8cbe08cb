#include "SameFile.h"

#include "ReadBack.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path Resolved(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

} // namespace

std::string FileIdentity(const std::string& path)
{
    // An existing file by device and inode, any other by its resolved path;
    // the two kinds never compare equal.
    struct stat info { };
    if (::stat(path.c_str(), &info) == 0)
        return IdentityOf(info.st_dev, info.st_ino);
    return "p" + Resolved(path).string();
}

std::string IdentityOf(dev_t device, ino_t inode)
{
    return "i" + std::to_string(device) + ":" + std::to_string(inode);
}

std::optional<std::string> BytesOfSize(const std::string& path, std::size_t size)
{
    // Links are followed, as the write would follow them. The file is looked
    // at before it is opened, so that nothing but a regular file is, and
    // again once open, should something else have taken the name meanwhile;
    // O_NONBLOCK keeps even that from waiting on a FIFO.
    const auto fits = [size](const struct stat& info) { return S_ISREG(info.st_mode) && info.st_size == off_t(size); };
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !fits(info))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && fits(info))
        bytes = ReadExactly(fd, size);
    ::close(fd);
    return bytes;
}

bool SameFile(const std::string& a, const std::string& b)
{
    return FileIdentity(a) == FileIdentity(b);
}
