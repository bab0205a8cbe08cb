#pragma once

#include <string>
#include <sys/types.h>

// A file as it was read: which file it was when it was opened (device and
// inode) and every byte it held. An output is judged against this, not only
// against what the file's name leads to now: a second view of its folder (a
// mirror with inodes of its own device) or a link pointed elsewhere since the
// reading would make the name say something else.
struct FileAsRead {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Bytes;
};
