#pragma once

#include "ByteSource.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

// Reads `bytes` from memory, handing out at most `chunk` bytes per call so
// that a reading also crosses buffer refills. Copies of the source share one
// position. For the tests, the fuzzer and the benchmarks.
inline ByteSource MemorySource(std::string_view bytes, std::size_t chunk = 4096)
{
    auto position = std::make_shared<std::size_t>(0);
    return [bytes, chunk, position](char* buffer, std::size_t capacity) {
        const std::size_t count = std::min({capacity, chunk, bytes.size() - *position});
        std::memcpy(buffer, bytes.data() + *position, count);
        *position += count;
        return count;
    };
}
