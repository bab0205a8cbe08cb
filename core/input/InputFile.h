#pragma once

#include "ByteSource.h"

#include <string>
#include <sys/types.h>

// A file opened for reading only, read through a ByteSource. Failures of the
// OS's file functions raise EInOutError. The file is closed when the object
// goes, also after a failure; Close() closes it early and reports a failing
// close.
// The most any input may hold: 16 MiB. A share, key or foil as this program
// writes it has at most 17,725 bytes, and other programs' line ends, comments
// or a long tail add some tens of kilobytes at most; a message picture is at
// most 76 x 56 pixels. A file beyond it is none of these, and is refused
// (InputTooLarge) at once where its size says so, else as soon as that much
// was read, so that a file without end (/proc/self/pagemap, whose size says
// 0) costs neither time nor memory.
inline constexpr off_t InputLimit = off_t(16) << 20;

class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    ByteSource Source();
    void Close();

    // The open file, for a library that reads it through its own stream; it
    // stays this object's to close.
    int Descriptor() const { return fd_; }
    // Which file was opened: its device and inode.
    dev_t Device() const { return device_; }
    ino_t Inode() const { return inode_; }

private:
    std::size_t Read(char* buffer, std::size_t capacity);

    std::string path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    // The file's size when opened, and how many bytes were read so far.
    off_t size_ = 0;
    off_t got_ = 0;
};
