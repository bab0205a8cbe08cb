#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A Unix socket bound to `path`, which stays in its folder: a name that is
// neither a file, a folder, a FIFO nor a device. Closed when the object
// goes. `path` is best relative: a test's absolute path may be longer than
// a socket address takes.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0) {
            why_ = std::string("no socket: ") + std::strerror(errno);
            return;
        }
        if (path.size() >= sizeof address.sun_path) {
            why_ = "too long a path for a socket: " + path;
            return;
        }
        std::strcpy(address.sun_path, path.c_str());
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            why_ = "cannot bind a socket to " + path + ": " + std::strerror(errno);
    }
    ~BoundSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    // Why the socket is not bound, or "".
    const std::string& Why() const { return why_; }

private:
    int fd_;
    std::string why_;
};
