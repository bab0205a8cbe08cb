/*
 * Reads in a loop, since one read may return fewer bytes than asked for.
 */
#include "ReadBack.h"

#include <cerrno>
#include <unistd.h>

std::optional<std::string> ReadExactly(int fd, std::size_t size)
{
    std::string got(size + 1, '\0');
    std::size_t filled = 0;
    while (filled < got.size()) {
        const ssize_t n = ::read(fd, got.data() + filled, got.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += std::size_t(n);
    }
    // For size 3, a file of 2 bytes fills 2 and one of 5 fills 4: both give none.
    if (filled != size)
        return std::nullopt;
    got.resize(size);
    return got;
}
