#include "RunFiles.h"

#include "Quoting.h"
#include "StandardStreams.h"
#include "Translation.h"
#include "UsageError.h"

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::string Named(const RunFile& file)
{
    return file.Role + " " + ShownFile(file.Path);
}

// Standard output as an output to judge, when it is a regular file: a shell
// may have opened a share there (`--foil - >> crypt3_fax.pbm`, `1<>`), and
// "-" is written into that very file. Judged through the name the write
// opens, which leads to the file behind it; a pipe or a terminal overwrites
// no file.
std::optional<RunFile> StandardOutputFile(const RunFile& output)
{
    struct stat info { };
    if (::fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return RunFile{WrittenPath(output.Path), output.Role, FileUse::Write};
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
    // "-" is a stream, not a place: standard output takes one file, and
    // meets another only where it is one (StandardOutputFile).
    const RunFile* toOutput = nullptr;
    std::vector<RunFile> places;
    places.reserve(files.size());
    for (const RunFile& file : files) {
        if (!IsStandardStream(file.Path)) {
            places.push_back(file);
            continue;
        }
        if (file.Use != FileUse::Write)
            continue;
        if (toOutput)
            throw UsageError(Fill(Tr("{1} - and {2} - both write to standard output"), {toOutput->Role, file.Role}));
        toOutput = &file;
    }
    const RunFile* standardOutput = nullptr;
    if (toOutput)
        if (std::optional<RunFile> file = StandardOutputFile(*toOutput)) {
            places.push_back(std::move(*file));
            standardOutput = &places.back();
        }
    if (const std::optional<Crossing> crossing = FindCrossing(places))
        throw CrossingRefused(
            Fill(WhatTheRunDoes(crossing->Other->Use), {Named(*crossing->Output), Named(*crossing->Other)}),
            crossing->Output == standardOutput ? toOutput->Path : crossing->Output->Path);
}

void RefuseCrossedFiles(std::vector<RunFile> files, const ShareSet& shares)
{
    MarkSharesAsRead(shares, files);
    RefuseCrossedFiles(files);
}

void RefuseCrossedOutput(const std::vector<RunFile>& files, const ShareSet& shares, const std::string& path,
                         const std::string& role)
{
    // The other outputs are left out: they were judged against this one
    // before the first was written, and one written already is no input.
    std::vector<RunFile> judged;
    for (const RunFile& file : files)
        if (file.Use != FileUse::Write)
            judged.push_back(file);
    judged.push_back({path, role, FileUse::Write});
    RefuseCrossedFiles(std::move(judged), shares);
}
