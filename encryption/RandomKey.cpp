/*
 * Fetches one random bit per block, packed eight to a byte, then unpacks them into the grid.
 */
#include "RandomKey.h"

#include "Fail.h"

#include <array>
#include <cerrno>
#include <sys/random.h>

BlockGrid RandomKey()
{
    std::array<unsigned char, (std::size_t(MaxBlockCols) * MaxBlockRows + 7) / 8> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(errno, "getrandom");
        // getrandom may deliver fewer bytes than asked for, so the next call continues behind
        // them.
        filled += std::size_t(got);
    }
    BlockGrid key;
    for (std::size_t i = 0; i < key.Cells.size(); ++i)
        key.Cells[i] = ((bytes[i / 8] >> (i % 8)) & 1U) != 0;
    return key;
}
