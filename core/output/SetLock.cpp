#include "SetLock.h"

#include "EInOutError.h"
#include "Fail.h"
#include "PathParts.h"
#include "SetJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFolder(const std::string& folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::set<std::string>& WrittenFolders()
{
    static std::set<std::string> folders;
    return folders;
}

} // namespace

SetLock::SetLock(const std::string& folder, Kind kind)
    : SetLock(folder)
{
    Become(kind);
}

SetLock::SetLock(const std::string& folder)
    : folder_(folder)
    , fd_(OpenFolder(folder))
{
    if (fd_ < 0)
        Fail(errno, folder_);
}

SetLock::~SetLock()
{
    ::close(fd_);
}

void SetLock::Become(Kind kind)
{
    if (BecomeWhereOffered(kind) == Locking::NotOffered)
        Refuse(InOutCode::NoSafeSetReplace, folder_);
}

SetLock::Locking SetLock::BecomeWhereOffered(Kind kind)
{
    while (::flock(fd_, kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) != 0) {
        // EBADF: NFS takes flock for a byte-range lock, which an exclusive
        // lock on a folder opened for reading cannot be.
        if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)
            return Locking::NotOffered;
        if (errno != EINTR)
            Fail(errno, folder_);
    }
    return Locking::Held;
}

std::string SetJournalOf(const std::string& folder)
{
    return folder + "/.faxe-set.journal";
}

void SettleInterruptedSet(const std::string& folder)
{
    std::optional<std::vector<JournalEntry>> entries = ReadSetJournal(SetJournalOf(folder));
    if (!entries)
        return;
    if (EveryFileInPlace(*entries))
        CompleteSet(*entries, nullptr);
    else
        UndoSet(*entries);
    if (::unlink(SetJournalOf(folder).c_str()) != 0 && errno != ENOENT)
        Refuse(InOutCode::SetInterrupted, SetJournalOf(folder));
    NoteWrittenFolder(folder);
}

SetReading::SetReading(const std::string& folder)
{
    const std::string journal = SetJournalOf(folder);
    struct stat info { };
    // A folder that cannot be opened is the reading's to report, by the
    // share that cannot be read.
    const int fd = OpenFolder(folder);
    if (fd < 0)
        return;
    ::close(fd);
    lock_.emplace(folder);
    if (lock_->BecomeWhereOffered(SetLock::Kind::Shared) == SetLock::Locking::NotOffered) {
        // A file system without locks is read as it is: only a writer needs
        // them to keep its set whole.
        lock_.reset();
        if (::lstat(journal.c_str(), &info) == 0)
            Refuse(InOutCode::SetInterrupted, journal);
        return;
    }
    if (::lstat(journal.c_str(), &info) != 0)
        return;
    // Settling needs the lock exclusively, which a file system with shared
    // locks only (NFS) does not give: as without locks, the install is
    // not to be settled here.
    if (lock_->BecomeWhereOffered(SetLock::Kind::Exclusive) == SetLock::Locking::NotOffered)
        Refuse(InOutCode::SetInterrupted, journal);
    // Another reader may have settled it meanwhile.
    if (::lstat(journal.c_str(), &info) == 0) {
        if (::access(folder.c_str(), W_OK) != 0)
            Refuse(InOutCode::SetInterrupted, journal);
        SettleInterruptedSet(folder);
    }
    lock_->Become(SetLock::Kind::Shared);
}

SetReading::~SetReading() = default;

void NoteWrittenFolder(const std::string& folder)
{
    WrittenFolders().insert(folder);
}

void FlushWrittenFolders()
{
    // One folder of a file system is flushed by itself; several at once by
    // flushing their file system, which costs about as much as one folder.
    std::map<dev_t, std::vector<int>> byDevice;
    for (const std::string& folder : WrittenFolders()) {
        const int fd = OpenFolder(folder);
        struct stat info { };
        if (fd < 0)
            continue;
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            continue;
        }
        byDevice[info.st_dev].push_back(fd);
    }
    WrittenFolders().clear();
    for (const auto& [device, fds] : byDevice) {
        if (fds.size() == 1)
            (void)::fsync(fds.front());
        else
            (void)::syncfs(fds.front());
        for (const int fd : fds)
            ::close(fd);
    }
}
