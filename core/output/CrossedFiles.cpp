#include "CrossedFiles.h"

#include "SameFile.h"

#include <sys/stat.h>
#include <unordered_map>

namespace {

// The input read already that `path` holds a copy of, if any; `copies` are
// those inputs by their size, so that only a file of such a size is read.
const RunFile* CopyOf(const std::string& path, const std::unordered_multimap<std::size_t, const RunFile*>& copies)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const auto [first, last] = copies.equal_range(std::size_t(info.st_size));
    if (first == last)
        return nullptr;
    const std::optional<std::string> bytes = BytesOfSize(path, std::size_t(info.st_size));
    for (auto copy = first; bytes && copy != last; ++copy)
        if (copy->second->AsRead->Bytes == *bytes)
            return copy->second;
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
                if (const RunFile* copy = CopyOf(file.Path, copies))
                    return Crossing{&file, copy};
        }
    }
    return std::nullopt;
}
