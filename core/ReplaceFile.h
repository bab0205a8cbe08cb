#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `bytes`. The new content goes to a
// temporary file in the same folder first and takes the file's place only
// once it is completely written, so a failure never leaves the previous file
// emptied or half-written. The folder is not created. Raises EInOutError.
void ReplaceFile(const std::string& path, std::string_view bytes);
