#include "TemporaryName.h"

#include "EInOutError.h"
#include "Fail.h"
#include "PathParts.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <limits.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view TemporarySuffix = ".faxe-new";

// How many temporary names a file has: the first that holds nothing foreign
// is taken, so something put in the way of one does not block the file.
constexpr int TemporaryNames = 10;

// ".<name>.faxe-new", then ".<name>.faxe-new1" to "9", beside the file. A
// name too long to take the dot, the suffix and its digit is cut, and a hash
// of the whole name keeps names of different files apart; were two to meet
// all the same, they would only take turns.
std::string TemporaryNameOf(const std::string& path, int candidate)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = NameOf(path);
    constexpr std::size_t Room = NAME_MAX - 1 - TemporarySuffix.size() - 1;
    if (name.size() > Room) {
        const std::string hash = "." + std::to_string(std::hash<std::string>{}(name));
        name = name.substr(0, Room - hash.size()) + hash;
    }
    return folder + "." + name + std::string(TemporarySuffix) + (candidate > 0 ? std::to_string(candidate) : "");
}

enum class Leftover {
    Removed, // its writer was gone: removed
    Live, // its writer is at work
    Vanished, // gone by itself meanwhile
    Foreign, // not a file of ours, or not to be looked at: left alone
};

Leftover CheckLeftover(const std::string& temporary)
{
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), O_RDONLY | Flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(temporary.c_str(), O_WRONLY | Flags);
    if (fd < 0)
        return errno == ENOENT ? Leftover::Vanished : Leftover::Foreign;
    Leftover found = Leftover::Foreign;
    struct stat opened { };
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Only a regular file of the writer's own with no other name can be one
    // the write path made; anything else there is left alone.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() && opened.st_nlink == 1 &&
        ::fcntl(fd, F_OFD_GETLK, &lock) == 0) {
        found = Leftover::Live;
        struct stat named { };
        // No writer locks a content again once it has let go of it, so one
        // without a lock stays without. Only it is removed, not what may have
        // taken the name since it was opened.
        if (lock.l_type == F_UNLCK) {
            found = Leftover::Removed;
            if (::lstat(temporary.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                named.st_ino == opened.st_ino)
                ::unlink(temporary.c_str());
        }
    }
    ::close(fd);
    return found;
}

} // namespace

std::string FirstTemporaryName(const std::string& path)
{
    return TemporaryNameOf(path, 0);
}

Naming TakeName(const std::string& path, std::string& temporary,
                const std::function<Naming(const std::string& name)>& create)
{
    constexpr int Rounds = 1000;
    int candidate = 0;
    temporary = TemporaryNameOf(path, candidate);
    for (int round = 0; round < Rounds; ++round) {
        const Naming naming = create(temporary);
        if (naming != Naming::NameTaken)
            return naming;
        switch (CheckLeftover(temporary)) {
        case Leftover::Live: {
            const timespec millisecond{0, 1000000};
            ::nanosleep(&millisecond, nullptr);
            break;
        }
        case Leftover::Foreign:
            if (++candidate == TemporaryNames)
                Refuse(InOutCode::TemporaryNamesTaken, TemporaryNameOf(path, 0));
            temporary = TemporaryNameOf(path, candidate);
            break;
        case Leftover::Removed:
        case Leftover::Vanished:
            break;
        }
    }
    Fail(EAGAIN, path);
}
