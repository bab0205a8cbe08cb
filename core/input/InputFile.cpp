#include "InputFile.h"

#include "EInOutError.h"
#include "Fail.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

InputFile::InputFile(const std::string& path)
    : path_(path)
{
    // Without O_NONBLOCK a FIFO nobody writes to would block the open for
    // ever. On a regular file the flag changes nothing.
    // Only a regular file is sure to end: a FIFO, a socket or a device such as
    // /dev/zero may never do so. A folder fails as reading it would (EISDIR,
    // 21); anything else that is not a regular file gets ESPIPE (29), which
    // is what seeking in a FIFO or a socket gives: a stream, not a file. A
    // socket, or a device without its hardware, is refused by open itself
    // with ENXIO and gets the same answer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0)
        Fail(errno == ENXIO ? ESPIPE : errno, path_);
    struct stat info { };
    const int refusal = ::fstat(fd_, &info) != 0 ? errno
                        : S_ISREG(info.st_mode)  ? 0
                        : S_ISDIR(info.st_mode)  ? EISDIR
                                                 : ESPIPE;
    if (refusal != 0) {
        ::close(fd_);
        Fail(refusal, path_);
    }
    size_ = info.st_size;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    if (size_ > InputLimit) {
        ::close(fd_);
        fd_ = -1;
        Refuse(InOutCode::InputTooLarge, path_);
    }
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

ByteSource InputFile::Source()
{
    return [this](char* buffer, std::size_t capacity) { return Read(buffer, capacity); };
}

std::size_t InputFile::Read(char* buffer, std::size_t capacity)
{
    // The file is read as large as it was when opened: once that many bytes
    // are in, the read that would only report the end is left out. A file
    // whose size says nothing (those under /proc give 0) is read until a read
    // returns nothing.
    if (size_ > 0) {
        if (got_ >= size_)
            return 0;
        capacity = std::size_t(std::min<off_t>(off_t(capacity), size_ - got_));
    }
    // A file whose size said nothing is stopped at the bound as one that
    // said too much is: reading on would only cost time.
    if (got_ >= InputLimit)
        Refuse(InOutCode::InputTooLarge, path_);
    capacity = std::size_t(std::min<off_t>(off_t(capacity), InputLimit - got_ + 1));
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got >= 0) {
            got_ += got;
            if (got_ > InputLimit)
                Refuse(InOutCode::InputTooLarge, path_);
            return std::size_t(got);
        }
        if (errno != EINTR)
            Fail(errno, path_);
    }
}

void InputFile::Close()
{
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        Fail(errno, path_);
}
