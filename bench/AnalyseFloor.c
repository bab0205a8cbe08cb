/* The floor for `faxkey analyse` as a whole process: the same system calls
   in the same order, and nothing else. Reads the six shares from ../faxe,
   replaces ../faxe/folie1.pbm through a temporary file, flushed, and a rename
   with the first share's bytes, flushes the folder, and prints one line. No analysis, no checks beyond
   the calls' own results: what is left is the cost of starting a process
   and of its file work. */

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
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

    const char* folie = "../faxe/folie1.pbm";
    struct stat info;
    mode_t mode = 0644;
    if (stat(folie, &info) == 0) {
        if (faccessat(AT_FDCWD, folie, W_OK, AT_EACCESS) != 0)
            return 1;
        mode = info.st_mode & 07777;
    }
    unsigned char random[6];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != (ssize_t)sizeof random)
        return 1;
    char temporary[] = "../faxe/.folie1.pbm.XXXXXX";
    for (int i = 0; i < 6; ++i)
        temporary[20 + i] = (char)('a' + random[i] % 26);
    const int fd = open(temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return 1;
    if (fchmod(fd, mode) != 0 || write(fd, shares[0], (size_t)sizes[0]) != sizes[0] || fdatasync(fd) != 0 ||
        close(fd) != 0 || rename(temporary, folie) != 0)
        return 1;
    const int folder = open("../faxe", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0)
        return 1;
    close(folder);

    const char line[] = "folie1.pbm 342\n";
    return write(1, line, sizeof line - 1) == (ssize_t)(sizeof line - 1) ? 0 : 1;
}
