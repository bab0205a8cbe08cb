#include "CrossedFiles.h"

#include "SameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unordered_map>

namespace {

// The input read already that `path` shows through another file system (a
// FUSE mirror of its folder): a regular file on another device than the one
// it was read from, under the same inode number (a mirror such as bindfs
// passes them through), holding exactly its bytes. On the input's own device
// a second view is the same inode, found by identity; a file there that only
// holds the same bytes is a copy, such as the foil of a set whose shares do
// not differ, and written as any other; so is such a copy on another device,
// under an inode number of its own. `copies` are the inputs by their size,
// so that only a file of such a size is read. The inode number is asked of
// the file system itself (AT_STATX_FORCE_SYNC): a FUSE mirror's cached
// attributes still show the old number for a while after its share was
// replaced, and a write through the view lands on the new one.
const RunFile* ViewOf(const std::string& path, const std::unordered_multimap<std::size_t, const RunFile*>& copies)
{
    struct statx info { };
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t size = 0;
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE | STATX_INO, &info) == 0) {
        if (!S_ISREG(info.stx_mode))
            return nullptr;
        device = makedev(info.stx_dev_major, info.stx_dev_minor);
        inode = ino_t(info.stx_ino);
        size = std::size_t(info.stx_size);
    } else {
        // Where statx itself is refused (a container's filter may answer
        // EPERM), stat still judges the place, from cached attributes.
        struct stat plain { };
        if (::stat(path.c_str(), &plain) != 0 || !S_ISREG(plain.st_mode))
            return nullptr;
        device = plain.st_dev;
        inode = plain.st_ino;
        size = std::size_t(plain.st_size);
    }
    const auto [first, last] = copies.equal_range(size);
    std::optional<std::string> bytes;
    for (auto copy = first; copy != last; ++copy) {
        const FileAsRead& read = *copy->second->AsRead;
        if (read.Device == device || read.Inode != inode)
            continue;
        if (!bytes && !(bytes = BytesOfSize(path, size)))
            return nullptr;
        if (read.Bytes == *bytes)
            return copy->second;
    }
    return nullptr;
}

} // namespace

std::optional<Crossing> FindCrossing(const std::vector<RunFile>& files)
{
    // Each name is looked up once: a batch of a thousand share sets names
    // seven thousand files, too many to compare in pairs.
    std::unordered_map<std::string, const RunFile*> seen;
    seen.reserve(files.size());
    std::unordered_multimap<std::size_t, const RunFile*> copies;
    for (const FileUse pass : {FileUse::Read, FileUse::Remove, FileUse::Write}) {
        for (const RunFile& file : files) {
            if (file.Use != pass)
                continue;
            if (file.AsRead && file.Use == FileUse::Read) {
                seen.try_emplace(IdentityOf(file.AsRead->Device, file.AsRead->Inode), &file);
                copies.emplace(file.AsRead->Bytes.size(), &file);
            }
            const auto [place, fresh] = seen.try_emplace(FileIdentity(file.Path), &file);
            if (file.Use != FileUse::Write)
                continue;
            if (!fresh)
                return Crossing{&file, place->second};
            if (!copies.empty())
                if (const RunFile* view = ViewOf(file.Path, copies))
                    return Crossing{&file, view};
        }
    }
    return std::nullopt;
}
