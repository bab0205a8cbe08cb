#include "RunFiles.h"

#include "Quoting.h"
#include "SameFile.h"
#include "UsageError.h"

#include <unordered_map>

namespace {

std::string Named(const RunFile& file) { return file.Role + " " + ShownPath(file.Path); }

const char* WhatTheRunDoes(FileUse use)
{
    switch (use) {
    case FileUse::Read: return "reads";
    case FileUse::Write: return "also writes";
    case FileUse::Remove: return "removes with the shares it replaces";
    }
    return "uses";
}

} // namespace

void RefuseCrossedFiles(const std::vector<RunFile>& files)
{
    // Each name is looked up once: a batch of a thousand share sets names
    // seven thousand files, too many to compare in pairs.
    std::unordered_map<std::string, const RunFile*> seen;
    seen.reserve(files.size());
    // Inputs and removed files first, so that an output meeting one of them
    // is reported as overwriting it, whatever the order of the list.
    for (const FileUse pass : {FileUse::Read, FileUse::Remove, FileUse::Write}) {
        for (const RunFile& file : files) {
            if (file.Use != pass)
                continue;
            const auto [place, fresh] = seen.try_emplace(FileIdentity(file.Path), &file);
            if (fresh || file.Use != FileUse::Write)
                continue;
            const RunFile& other = *place->second;
            throw UsageError(Named(file) + " is " + Named(other) + ", which this run " + WhatTheRunDoes(other.Use));
        }
    }
}
