/*
 * Sends the view through write(2) piece by piece until it is empty; an empty view makes no call.
 */
#include "WriteAll.h"

#include "Fail.h"

#include <cerrno>
#include <unistd.h>

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, path);
        }
        // A short write leaves the rest for the next round.
        bytes.remove_prefix(std::size_t(written));
    }
}
