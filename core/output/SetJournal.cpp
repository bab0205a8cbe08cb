#include "SetJournal.h"

#include "Descriptor.h"
#include "Fail.h"
#include "PathParts.h"
#include "WriteAll.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view JournalHead = "faxe-set-journal 1\n";

// A journal is a few lines per file; one far larger is none of ours.
constexpr off_t JournalLimit = 1 << 20;

// Tabs, line ends and "%" in names are written as "%" and two hex digits.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '%' || c == '\t' || c == '\n') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Refuses the journal (SetInterrupted) where a "%" is not followed by two hex
// digits: none of the write path's.
std::string Unescaped(const std::string& text, const std::string& journal)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            Refuse(InOutCode::SetInterrupted, journal);
        out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

ino_t InodeAt(const std::string& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) ? info.st_ino : 0;
}

bool InPlace(const JournalEntry& entry)
{
    return entry.NewInode != 0 && InodeAt(entry.Path) == entry.NewInode;
}

// Removes `path` where it still holds the file `inode`, and nothing that has
// taken the name since.
void RemoveIfHolds(const std::string& path, ino_t inode)
{
    if (inode != 0 && InodeAt(path) == inode)
        ::unlink(path.c_str());
}

// Writes the journal just made as `fd`, which it closes, and puts it and its
// name on the disk.
void PutOnDisk(int fd, std::string_view text, const std::string& journal)
{
    {
        Descriptor file(fd);
        WriteAll(fd, text, journal);
        if (::fdatasync(fd) != 0)
            Fail(errno, journal);
        file.Close(journal);
    }
    // The journal's own name reaches the disk before any file moves: after a
    // power loss a moved file is never without the record that moves it back.
    const Descriptor folder(::open(FolderOf(journal).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0)
        Fail(errno, journal);
}

} // namespace

std::string AbsolutePath(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
        Fail(errno, path);
    return std::string(folder) + "/" + path;
}

void WriteSetJournal(const std::string& journal, const std::vector<JournalEntry>& entries)
{
    std::string text(JournalHead);
    for (const JournalEntry& entry : entries) {
        text += char(entry.How);
        text += '\t' + std::to_string(entry.NewInode) + '\t' + Escaped(entry.Path) + '\t' + Escaped(entry.Temporary) +
                '\t' + Escaped(entry.Old) + '\n';
    }
    const int fd = ::open(journal.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        Fail(errno, journal);
    try {
        PutOnDisk(fd, text, journal);
    } catch (...) {
        ::unlink(journal.c_str());
        throw;
    }
}

std::optional<std::vector<JournalEntry>> ReadSetJournal(const std::string& journal)
{
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        Refuse(InOutCode::SetInterrupted, journal);
    }
    struct stat info { };
    std::string text;
    // Only a journal this user's writer made is acted on: one that anyone
    // else could have written would let them rename and remove files in
    // this user's name.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= JournalLimit &&
        info.st_uid == ::geteuid() && info.st_nlink == 1 && (info.st_mode & 022) == 0) {
        text.resize(std::size_t(info.st_size));
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? std::size_t(got) : 0);
    }
    ::close(fd);
    if (!text.starts_with(JournalHead))
        Refuse(InOutCode::SetInterrupted, journal);
    std::vector<JournalEntry> entries;
    std::istringstream lines(text.substr(JournalHead.size()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string how, inode, path, temporary, old;
        if (!std::getline(fields, how, '\t') || !std::getline(fields, inode, '\t') ||
            !std::getline(fields, path, '\t') || !std::getline(fields, temporary, '\t') || how.size() != 1)
            Refuse(InOutCode::SetInterrupted, journal);
        std::getline(fields, old, '\t');
        JournalEntry entry;
        entry.How = JournalEntry::Method(how.front());
        if (std::string_view("KECR").find(how.front()) == std::string_view::npos)
            Refuse(InOutCode::SetInterrupted, journal);
        try {
            entry.NewInode = ino_t(std::stoull(inode));
        } catch (...) {
            Refuse(InOutCode::SetInterrupted, journal);
        }
        entry.Path = Unescaped(path, journal);
        entry.Temporary = Unescaped(temporary, journal);
        entry.Old = Unescaped(old, journal);
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool EveryFileInPlace(const std::vector<JournalEntry>& entries)
{
    for (const JournalEntry& entry : entries)
        if (entry.How != JournalEntry::Method::Removed && !InPlace(entry))
            return false;
    return true;
}

void UndoSet(const std::vector<JournalEntry>& entries)
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const bool inPlace = InPlace(*entry);
        switch (entry->How) {
        case JournalEntry::Method::Kept:
            if (inPlace) {
                if (::rename(entry->Old.c_str(), entry->Path.c_str()) != 0)
                    Refuse(InOutCode::SetInterrupted, entry->Path);
            } else {
                // The old file still has its place; its second name goes.
                struct stat old {
                }, place{};
                if (::lstat(entry->Old.c_str(), &old) == 0 && ::lstat(entry->Path.c_str(), &place) == 0 &&
                    old.st_ino == place.st_ino)
                    ::unlink(entry->Old.c_str());
            }
            break;
        case JournalEntry::Method::Exchanged:
            if (inPlace &&
                ::renameat2(AT_FDCWD, entry->Temporary.c_str(), AT_FDCWD, entry->Path.c_str(), RENAME_EXCHANGE) != 0)
                Refuse(InOutCode::SetInterrupted, entry->Path);
            break;
        case JournalEntry::Method::Created:
            if (inPlace)
                ::unlink(entry->Path.c_str());
            break;
        case JournalEntry::Method::Removed:
            break;
        }
        RemoveIfHolds(entry->Temporary, entry->NewInode);
    }
}

void CompleteSet(const std::vector<JournalEntry>& entries, std::vector<EInOutError>* notRemoved,
                 std::vector<std::string>* removed)
{
    for (const JournalEntry& entry : entries) {
        switch (entry.How) {
        case JournalEntry::Method::Kept:
            ::unlink(entry.Old.c_str());
            break;
        case JournalEntry::Method::Exchanged:
            // The temporary name holds the old file now.
            if (InodeAt(entry.Temporary) != entry.NewInode)
                ::unlink(entry.Temporary.c_str());
            break;
        case JournalEntry::Method::Created:
            break;
        case JournalEntry::Method::Removed:
            if (::unlink(entry.Path.c_str()) == 0) {
                if (removed)
                    removed->push_back(entry.Old);
            } else if (errno != ENOENT && notRemoved) {
                notRemoved->push_back(EInOutError::FromErrno(errno, entry.Old));
            }
            break;
        }
    }
}
