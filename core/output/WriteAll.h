#pragma once

#include <string_view>

// Writes all of `bytes` to `fd`, again after an interrupted write; 0, or the
// errno of the write that failed. On a descriptor that does not wait, a
// stream that cannot take more at once fails with EAGAIN.
int WriteAll(int fd, std::string_view bytes);
