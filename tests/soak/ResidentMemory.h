#pragma once

#include <QPixmapCache>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

#ifdef SOAK_UNDER_ASAN
// From the sanitizer runtime; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The process's resident set size in bytes, from /proc/self/statm; 0 if it
// cannot be read.
inline std::int64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0;
    std::int64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages))
        return 0;
    return residentPages * std::int64_t(::sysconf(_SC_PAGESIZE));
}

// The bytes the program has allocated and not freed. Under AddressSanitizer
// the resident size also holds the freed blocks it keeps back to catch late
// uses (hundreds of megabytes), so only this count says whether the program
// holds on to more and more.
inline std::int64_t LiveHeapBytes()
{
#ifdef SOAK_UNDER_ASAN
    return std::int64_t(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = ::mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
#endif
}

inline constexpr bool ResidentSizeCountsFreedMemory =
#ifdef SOAK_UNDER_ASAN
    true;
#else
    false;
#endif

// Empties Qt's pixmap cache and has the C library hand its free memory back.
// Every new window's buttons add entries to that cache (up to its limit of
// some megabytes), which a program with one window never sees; without the
// cache what remains is what the window and its commands hold.
inline void DropCaches()
{
    QPixmapCache::clear();
    ::malloc_trim(0);
}
