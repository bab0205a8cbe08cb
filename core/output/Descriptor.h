#pragma once

#include <string>

// An open file of the write path's own, closed when the object goes.
class Descriptor {
public:
    explicit Descriptor(int fd);
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }

    // Closes the file early. Raises EInOutError for the file at `path` where
    // the close fails, as some file systems (NFS, FUSE) report a failed write
    // only then.
    void Close(const std::string& path);

private:
    int fd_;
};
