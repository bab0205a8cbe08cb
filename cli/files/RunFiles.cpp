#include "RunFiles.h"

#include "Quoting.h"
#include "SameFile.h"
#include "StandardStreams.h"
#include "Translation.h"
#include "UsageError.h"

#include <unordered_map>

namespace {

std::string Named(const RunFile& file)
{
    return file.Role + " " + ShownPath(file.Path);
}

const char* WhatTheRunDoes(FileUse use)
{
    switch (use) {
    case FileUse::Read:
        return Tr("{1} is {2}, which this run reads");
    case FileUse::Write:
        return Tr("{1} is {2}, which this run also writes");
    case FileUse::Remove:
        return Tr("{1} is {2}, which this run removes with the shares it replaces");
    }
    return Tr("{1} is {2}, which this run uses");
}

} // namespace

void RefuseCrossedFiles(const std::vector<RunFile>& files)
{
    // Each name is looked up once: a batch of a thousand share sets names
    // seven thousand files, too many to compare in pairs.
    std::unordered_map<std::string, const RunFile*> seen;
    seen.reserve(files.size());
    // "-" is a stream, not a place: standard output takes one file, and
    // nothing else meets it.
    const RunFile* toOutput = nullptr;
    // Inputs and removed files first, so that an output meeting one of them
    // is reported as overwriting it, whatever the order of the list.
    for (const FileUse pass : {FileUse::Read, FileUse::Remove, FileUse::Write}) {
        for (const RunFile& file : files) {
            if (file.Use != pass)
                continue;
            if (IsStandardStream(file.Path)) {
                if (file.Use == FileUse::Write && toOutput)
                    throw UsageError(
                        Fill(Tr("{1} - and {2} - both write to standard output"), {toOutput->Role, file.Role}));
                if (file.Use == FileUse::Write)
                    toOutput = &file;
                continue;
            }
            const auto [place, fresh] = seen.try_emplace(FileIdentity(file.Path), &file);
            if (fresh || file.Use != FileUse::Write)
                continue;
            const RunFile& other = *place->second;
            throw UsageError(Fill(WhatTheRunDoes(other.Use), {Named(file), Named(other)}));
        }
    }
}
