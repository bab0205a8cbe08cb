#pragma once

#include <string>
#include <vector>

// The files one run of a command reads, writes and removes, so that a run
// whose output would land on one of its inputs, or on another of its
// outputs, is refused before anything is written.

enum class FileUse { Read, Write, Remove };

struct RunFile {
    std::string Path;
    std::string Role; // what the file is to the run: "share", "--pdf", "message 3", ...
    FileUse Use = FileUse::Read;
};

// Raises UsageError, saying which output is which other file of the run, for
// the first output that is an input, another output or a file the run
// removes (the same device and inode, or the same path once resolved).
// Returns when every output is a file of its own.
void RefuseCrossedFiles(const std::vector<RunFile>& files);
