#pragma once

#include <string>
#include <string_view>

// Writes all of `bytes` to `fd`, again after an interrupted write. Raises
// EInOutError for the file at `path` with the errno of the write that failed;
// on a descriptor that does not wait, a stream that cannot take more at once
// fails with EAGAIN.
void WriteAll(int fd, std::string_view bytes, const std::string& path);
