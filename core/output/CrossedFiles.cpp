#include "CrossedFiles.h"

#include "SameFile.h"

#include <unordered_map>

std::optional<Crossing> FindCrossing(const std::vector<RunFile>& files)
{
    // Each name is looked up once: a batch of a thousand share sets names
    // seven thousand files, too many to compare in pairs.
    std::unordered_map<std::string, const RunFile*> seen;
    seen.reserve(files.size());
    for (const FileUse pass : {FileUse::Read, FileUse::Remove, FileUse::Write}) {
        for (const RunFile& file : files) {
            if (file.Use != pass)
                continue;
            const auto [place, fresh] = seen.try_emplace(FileIdentity(file.Path), &file);
            if (!fresh && file.Use == FileUse::Write)
                return Crossing{&file, place->second};
        }
    }
    return std::nullopt;
}
