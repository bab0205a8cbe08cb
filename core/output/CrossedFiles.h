#pragma once

#include "FileAsRead.h"

#include <optional>
#include <string>
#include <vector>

// The rule that an output never lands on an input: the files one run (a
// faxkey command, a save in the window) reads, writes and removes, and the
// first output that is one of the others. faxkey and the window each say it
// in their own words.

enum class FileUse { Read, Write, Remove };

struct RunFile {
    std::string Path;
    std::string Role; // what the file is to the run: "share", "--pdf", "message 3", ...
    FileUse Use = FileUse::Read;
    // For an input already read: the file as it was read. An output then
    // also lands on it where it is that file (by device and inode, wherever
    // the name leads now), or a regular file on another device under the
    // same inode number holding exactly its bytes: a second view of the file
    // through another file system (a FUSE mirror such as bindfs) shows them
    // on a device of its own, the inode numbers passed through.
    const FileAsRead* AsRead = nullptr;
};

// An output and the other file of the run it would land on.
struct Crossing {
    const RunFile* Output;
    const RunFile* Other;
};

// The first output that is an input, another output or a file the run
// removes (the same device and inode, or the same path once resolved, or
// for an input read already, the file as it was read: see AsRead), with
// inputs and removed files taking precedence over outputs whatever the
// order of the list; none when every output is a file of its own. A name
// where nothing is yet never lands on an input read already.
std::optional<Crossing> FindCrossing(const std::vector<RunFile>& files);
