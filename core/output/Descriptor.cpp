/*
 * Closes a held descriptor, either through Close, which raises a failure, or in the destructor,
 * which ignores it.
 */
#include "Descriptor.h"

#include "Fail.h"

#include <cerrno>
#include <unistd.h>

Descriptor::Descriptor(int fd)
    : fd_(fd)
{
}

Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void Descriptor::Close(const std::string& path)
{
    // Forgotten before the close, so that the destructor does not close the number again when Fail
    // raises.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        Fail(errno, path);
}
