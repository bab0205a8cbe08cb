/*
 * Tells whether two paths lead to one file: by device and inode when stat succeeds on both, by
 * resolved path when it fails on both, and otherwise they differ.
 */
#include "SameFile.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

std::filesystem::path Resolved(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    // Follows links in the part of the path that exists, so files not yet created can be compared.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat infoA {};
    struct stat infoB {};
    const bool aExists = ::stat(a.c_str(), &infoA) == 0;
    const bool bExists = ::stat(b.c_str(), &infoB) == 0;
    if (aExists && bExists)
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (aExists != bExists)
        return false;
    return Resolved(a) == Resolved(b);
}
