#include "RunFiles.h"

#include "Quoting.h"
#include "StandardStreams.h"
#include "Translation.h"
#include "UsageError.h"

#include <utility>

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
    // "-" is a stream, not a place: standard output takes one file, and
    // nothing else meets it.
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
    if (const std::optional<Crossing> crossing = FindCrossing(places))
        throw UsageError(
            Fill(WhatTheRunDoes(crossing->Other->Use), {Named(*crossing->Output), Named(*crossing->Other)}));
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
