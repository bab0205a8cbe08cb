/*
 * Tells places apart by their folder's inode and the name, so the file itself need not exist.
 */
#include "PlaceId.h"

#include "Fail.h"
#include "PathParts.h"

#include <cerrno>
#include <sys/stat.h>

PlaceId IdOf(const std::string& path)
{
    struct stat folder { };
    // Follows links, so a linked folder gives the id of the real one.
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        Fail(errno, path);
    if (!S_ISDIR(folder.st_mode))
        Fail(ENOTDIR, path);
    return {folder.st_dev, folder.st_ino, NameOf(path)};
}
