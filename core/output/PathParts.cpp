/*
 * Splits a path at its last slash as text alone, without looking at the disk.
 */
#include "PathParts.h"

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // "a" gives "." and "/a" gives "/", never an empty folder.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
