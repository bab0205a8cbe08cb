/* The floors' foil write, as faxkey's write path does it with the fewest
   system calls: folder/folie1.pbm replaced through a temporary file of a
   random hidden name, given the old foil's mode, flushed and renamed.
   Returns 0, or 1 when a call failed. */

#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

static int WriteFoil(const char* folder, const char* bytes, size_t length)
{
    char folie[4096];
    snprintf(folie, sizeof folie, "%s/folie1.pbm", folder);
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
    char temporary[4096];
    const int pathLength = snprintf(temporary, sizeof temporary, "%s/.folie1.pbm.XXXXXX", folder);
    for (int i = 0; i < 6; ++i)
        temporary[pathLength - 6 + i] = (char)('a' + random[i] % 26);
    const int fd = open(temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return 1;
    if (fchmod(fd, mode) != 0 || write(fd, bytes, length) != (ssize_t)length || fdatasync(fd) != 0 || close(fd) != 0 ||
        rename(temporary, folie) != 0)
        return 1;
    return 0;
}
