#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The bytes of the open file `fd` from where it stands, when exactly `size`
// are left; none where fewer or more are, or a read fails. One byte more is
// asked for, so that a file that grew since it was looked at is not taken
// for one of `size` bytes.
std::optional<std::string> ReadExactly(int fd, std::size_t size);
