#include "SameFile.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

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
        return "i" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    return "p" + Resolved(path).string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    return FileIdentity(a) == FileIdentity(b);
}
