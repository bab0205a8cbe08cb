#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `bytes`. The new content goes to a
// temporary file in the same folder first and takes the file's place only
// once it is completely written, so a failure never leaves the previous file
// emptied or half-written, and a program killed meanwhile leaves no
// temporary file behind. The new file takes the mode of the regular file it
// replaces (read and write bits only), otherwise the usual mode of a new file.
// The folder is not created. Raises EInOutError.
void ReplaceFile(const std::string& path, std::string_view bytes);
