#pragma once

#include <string>
#include <string_view>
#include <vector>

// Replaces the file at `path` with `bytes`. The new content goes to a
// temporary file in the same folder first and takes the file's place only
// once it is completely written, so a failure never leaves the previous file
// emptied or half-written, and a program killed meanwhile leaves no
// temporary file behind. The new file takes the mode of the regular file it
// replaces (read and write bits only), otherwise the usual mode of a new file.
// The folder is not created. Raises EInOutError.
void ReplaceFile(const std::string& path, std::string_view bytes);

// One file of a set that is replaced as a whole.
struct FileToWrite {
    std::string Path;
    std::string Bytes;
};

// Replaces several files as one set: every place is checked before anything is
// written, every file is written complete under a temporary name, and only
// then do they all take their places. A failure before that point leaves
// every previous file as it was and no temporary behind. Raises EInOutError
// for the first failing step.
void ReplaceFiles(const std::vector<FileToWrite>& files);
