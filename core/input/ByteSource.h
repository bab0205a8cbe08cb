#pragma once

#include <cstddef>
#include <functional>

// Where the reader gets its bytes: fills up to `capacity` bytes into `buffer`
// and returns how many it filled, 0 at the end of the data. A failing read
// throws EInOutError. The program reads a file through it; tests and the
// fuzzer read memory.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;
