#include "InputFile.h"

#include "EInOutError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

InputFile::InputFile(const std::string& path) : path_(path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw EInOutError::FromErrno(errno, path_);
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
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got >= 0)
            return std::size_t(got);
        if (errno != EINTR)
            throw EInOutError::FromErrno(errno, path_);
    }
}

void InputFile::Close()
{
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw EInOutError::FromErrno(errno, path_);
}
