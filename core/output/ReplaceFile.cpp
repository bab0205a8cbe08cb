#include "ReplaceFile.h"

#include "EInOutError.h"
#include "EndSignalsHeld.h"
#include "Fail.h"
#include "NewContent.h"
#include "OutputPlace.h"
#include "PathParts.h"
#include "PlaceId.h"
#include "ReadBack.h"
#include "SetLock.h"
#include "TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A place can change between looking at it and writing to it: a file appears
// where there was none, a stream is swapped for a file. Each change sends the
// write back to the look at the place, this many times at most.
constexpr int PlaceChecks = 3;

// Whether what stands at `path` now is a link to nothing, which the new file
// replaces as it would replace a file.
bool IsLinkToNothing(const std::string& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0 &&
           errno == ENOENT;
}

// Gives new content the file's own name, where nothing stands at it yet:
// named once, complete, there is nothing to rename and no temporary name
// that a signal could leave behind. Its content is to be on the disk first,
// so that a power loss leaves the file whole or not there, never empty. None
// where the content is to take the place under a temporary name instead: a
// link to nothing stands there (replaced as the place said), or the file
// system has no unnamed files.
std::optional<WriteOutcome> NameNewFile(TemporaryFile& unnamed, const std::string& path)
{
    const TemporaryFile::Naming naming = unnamed.LinkAtPath();
    if (naming == TemporaryFile::Naming::Named) {
        NoteWrittenFolder(FolderOf(path));
        return WriteOutcome::Written;
    }
    // Anything but a link to nothing there is new.
    if (naming == TemporaryFile::Naming::NameTaken && !IsLinkToNothing(path))
        return WriteOutcome::PlaceChanged;
    return std::nullopt;
}

// Replaces the file, or creates it, as the place says.
WriteOutcome ReplaceRegular(const std::string& path, std::string_view bytes, const OutputPlace& place)
{
    // Declared first, so that the signals are held until the content's
    // temporary name is gone on every way out.
    std::optional<EndSignalsHeld> held;
    TemporaryFile unnamed = WriteUnnamedContent(path, bytes, place);
    if (place.Kind == PlaceKind::New) {
        unnamed.Flush();
        if (const std::optional<WriteOutcome> outcome = NameNewFile(unnamed, path))
            return *outcome;
    }
    held.emplace();
    TemporaryFile content = UnderTemporaryName(std::move(unnamed), path, bytes, place);
    // The old file goes only once the new content is on the disk.
    content.Flush();
    if (content.RenameUnlessNameGone() == TemporaryFile::Renaming::TemporaryNameGone)
        return WriteOutcome::PlaceChanged;
    NoteWrittenFolder(FolderOf(path));
    return WriteOutcome::Written;
}

// Whether the regular file at `path` already holds exactly `bytes`, under
// this one name and with no mode bits beyond those a replacement would
// take: then replacing it would change nothing but its inode. Making the new
// inode and freeing the old is most of what a replace costs ext4 (far more
// than reading a small file back), so a run that writes the same pictures
// again leaves them as they are. Such a file is put on the disk as a new
// one would be: the bytes read may still be only in memory, from a run
// soon before (cheap where they are on the disk already). Raises EInOutError
// where that fails.
bool HoldsAlready(const std::string& path, std::string_view bytes)
{
    constexpr std::size_t Largest = 1 << 20;
    if (bytes.size() > Largest)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info { };
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                (info.st_mode & 07777 & ~mode_t(0666)) == 0 && std::uint64_t(info.st_size) == bytes.size();
    if (same)
        same = ReadExactly(fd, bytes.size()) == bytes;
    if (same && ::fdatasync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        // A file system that flushes no file opened for reading: the
        // picture is replaced instead, as if it had changed.
        if (error == EBADF || error == EINVAL || error == EROFS)
            return false;
        Fail(error, path);
    }
    ::close(fd);
    return same;
}

// The files of `files` to write: of a place named twice, only the later,
// as ReplaceSet takes it. A place whose folder cannot be looked at is kept,
// to fail as its write does.
std::vector<const FileToWrite*> EachPlaceOnce(const std::vector<FileToWrite>& files)
{
    std::vector<const FileToWrite*> kept;
    std::vector<std::optional<PlaceId>> ids;
    for (const FileToWrite& file : files) {
        std::optional<PlaceId> id;
        try {
            id = IdOf(file.Path);
        } catch (const EInOutError&) {
            // Left to fail as its write does, in its turn.
        }
        if (id) {
            const auto same = std::find(ids.begin(), ids.end(), id);
            if (same != ids.end()) {
                kept.erase(kept.begin() + (same - ids.begin()));
                ids.erase(same);
            }
        }
        kept.push_back(&file);
        ids.push_back(std::move(id));
    }
    return kept;
}

} // namespace

void ReplaceFile(const std::string& path, std::string_view bytes, Waiting waiting, NameFrom from)
{
    for (int check = 1;; ++check) {
        const OutputPlace place = CheckOutputPlace(path, from);
        const WriteOutcome outcome = place.Kind == PlaceKind::Stream ? WriteIntoStream(path, bytes, waiting)
                                                                     : ReplaceRegular(path, bytes, place);
        if (outcome == WriteOutcome::Written)
            return;
        if (check == PlaceChecks)
            Fail(EAGAIN, path);
    }
}

void ReplaceEach(const std::vector<FileToWrite>& files)
{
    // Streams, and places that changed between the look and the write: each
    // written on its own afterwards, with the end signals let through.
    std::vector<const FileToWrite*> alone;
    {
        // Declared first, so that the signals are held until every
        // temporary name is gone on every way out.
        const EndSignalsHeld held;
        struct Flushing {
            const FileToWrite* File;
            OutputPlace Place;
            // Unnamed content where the file is new, else under its
            // temporary name.
            TemporaryFile Content;
        };
        std::vector<Flushing> waiting;
        waiting.reserve(files.size());
        // Takes one flushed file's place; false where it is to be written on
        // its own.
        const auto takePlace = [](Flushing& file) {
            const std::string& path = file.File->Path;
            if (file.Place.Kind == PlaceKind::New) {
                if (const std::optional<WriteOutcome> outcome = NameNewFile(file.Content, path))
                    return *outcome == WriteOutcome::Written;
                TemporaryFile content = UnderTemporaryName(std::move(file.Content), path, file.File->Bytes, file.Place);
                // Written again where it had no unnamed content.
                content.Flush();
                return content.RenameUnlessNameGone() == TemporaryFile::Renaming::Renamed;
            }
            return file.Content.RenameUnlessNameGone() == TemporaryFile::Renaming::Renamed;
        };
        // Every write-out is started before the first is waited for, so that
        // the disk and the journal take them in one go; then each takes its
        // place, its descriptor given back.
        const auto putInPlace = [&] {
            for (const Flushing& file : waiting)
                file.Content.StartWriteOut();
            for (const Flushing& file : waiting)
                file.Content.Flush();
            for (Flushing& file : waiting) {
                if (takePlace(file))
                    NoteWrittenFolder(FolderOf(file.File->Path));
                else
                    alone.push_back(file.File);
            }
            waiting.clear();
        };
        // One file on its way; false where it is to be written on its own.
        const auto write = [&](const FileToWrite& file) {
            const std::string& path = file.Path;
            const OutputPlace place = CheckOutputPlace(path, file.From);
            if (place.Kind == PlaceKind::Stream)
                return false;
            if (place.Kind == PlaceKind::Regular && HoldsAlready(path, file.Bytes)) {
                // Its folder is still flushed: the run that wrote it may
                // have been cut short before it flushed its folders.
                NoteWrittenFolder(FolderOf(path));
                return true;
            }
            TemporaryFile unnamed = WriteUnnamedContent(path, file.Bytes, place);
            if (place.Kind == PlaceKind::New)
                waiting.push_back({&file, place, std::move(unnamed)});
            else
                waiting.push_back({&file, place, UnderTemporaryName(std::move(unnamed), path, file.Bytes, place)});
            return true;
        };
        for (const FileToWrite* file : EachPlaceOnce(files)) {
            bool written = false;
            try {
                written = write(*file);
            } catch (const EInOutError& error) {
                // Each waiting file holds a descriptor: where they run
                // short, those go into place first and this one is tried
                // again, so that what ReplaceFile needs is enough.
                if (error.Code() != InOutCode::TooManyOpenFiles || waiting.empty())
                    throw;
                putInPlace();
                written = write(*file);
            }
            if (!written)
                alone.push_back(file);
        }
        putInPlace();
    }
    for (const FileToWrite* file : alone)
        ReplaceFile(file->Path, file->Bytes, Waiting::Allowed, file->From);
}
