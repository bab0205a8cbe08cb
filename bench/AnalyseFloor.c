/* The floor for `faxkey analyse` as a whole process: the same system calls
   in the same order, and nothing else. Reads the six shares from ../faxe,
   replaces ../faxe/folie1.pbm through a temporary file, flushed, and a rename
   with the first share's bytes, flushes the folder, and prints one line. No analysis, no checks beyond
   the calls' own results: what is left is the cost of starting a process
   and of its file work. */

#include "FloorFoil.h"

#include <fcntl.h>
#include <unistd.h>

static char shares[6][32768];
static ssize_t sizes[6];

int main(void)
{
    char path[] = "../faxe/cryptN_fax.pbm";
    for (int share = 0; share < 6; ++share) {
        path[13] = (char)('1' + share);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 1;
        sizes[share] = read(fd, shares[share], sizeof shares[share]);
        close(fd);
        if (sizes[share] <= 0)
            return 1;
    }

    if (WriteFoil("../faxe", shares[0], (size_t)sizes[0]) != 0)
        return 1;
    const int folder = open("../faxe", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0)
        return 1;
    close(folder);

    const char line[] = "folie1.pbm 342\n";
    return write(1, line, sizeof line - 1) == (ssize_t)(sizeof line - 1) ? 0 : 1;
}
