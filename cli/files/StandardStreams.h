#pragma once

#include "ByteSource.h"

#include <string>

// "-" in the place of a file: standard output for a file a command writes
// (--pdf -, --key -), standard input for one it reads (compare's files).
// Folders have no such name.

inline bool IsStandardStream(const std::string& path)
{
    return path == "-";
}

// The path a file step opens for `path`: the open standard output itself for
// "-", written into by the one write path as any open file named through
// /proc is; otherwise `path`.
std::string WrittenPath(const std::string& path);

// `path` as faxkey's lines name it: "standard output" and "standard input"
// for the streams, else ShownPath.
std::string ShownFile(const std::string& path);

// Standard input as the share reader's byte source; a failing read raises
// EInOutError naming "-".
ByteSource StandardInput();

// Raises UsageError when the folder option `option` is given "-": a folder
// has no standard stream.
void RefuseStandardStreamFolder(const char* option, const std::string& folder);
