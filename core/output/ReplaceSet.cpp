#include "ReplaceFile.h"

#include "EInOutError.h"
#include "EndSignalsHeld.h"
#include "Fail.h"
#include "NewContent.h"
#include "OutputPlace.h"
#include "PathParts.h"
#include "PlaceId.h"
#include "SetJournal.h"
#include "SetLock.h"
#include "TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file of a set on its way into its place.
struct Pending {
    const FileToWrite* File;
    OutputPlace Place;
    std::optional<TemporaryFile> Content;
    JournalEntry Entry;
};

// Writes a file of the set under its temporary name, and on the disk. The end
// signals are held.
void WriteUnderTemporaryName(Pending& file)
{
    const std::string& path = file.File->Path;
    const std::string& bytes = file.File->Bytes;
    file.Content.emplace(UnderTemporaryName(WriteUnnamedContent(path, bytes, file.Place), path, bytes, file.Place));
    file.Content->Flush();
}

// The name the old file is kept under while the set goes into place.
std::string KeptNameOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    std::string name = NameOf(path);
    constexpr std::size_t Room = NAME_MAX - std::string_view(".faxe-old").size() - 1;
    if (name.size() > Room)
        name = name.substr(0, Room - 17) + "." + std::to_string(std::hash<std::string>{}(name) % 10000000000000000ull);
    return folder + "/." + name + ".faxe-old";
}

// Whether `error` of link() says the file system has no second names.
bool NoSecondNames(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Keeps the old file of a place under a name of its own, where the file
// system allows a second name; otherwise the place is to be exchanged.
void KeepOld(Pending& file)
{
    const std::string& path = file.File->Path;
    const std::string kept = KeptNameOf(path);
    file.Entry.Old = AbsolutePath(kept);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::link(path.c_str(), kept.c_str()) == 0) {
            file.Entry.How = JournalEntry::Method::Kept;
            return;
        }
        const int error = errno;
        if (NoSecondNames(error) || error == EXDEV) {
            file.Entry.How = JournalEntry::Method::Exchanged;
            return;
        }
        if (error != EEXIST)
            Fail(error, path);
        // A second name left by a writer cut short before its journal was
        // written: the same file as the place's, and so nothing to lose.
        struct stat old {
        }, place{};
        if (::lstat(kept.c_str(), &old) != 0 || ::lstat(path.c_str(), &place) != 0 || !S_ISREG(old.st_mode) ||
            old.st_ino != place.st_ino || old.st_dev != place.st_dev || ::unlink(kept.c_str()) != 0)
            Refuse(InOutCode::TemporaryNamesTaken, kept);
    }
    Refuse(InOutCode::TemporaryNamesTaken, kept);
}

// Moves one written file of the set into its place. Raises EInOutError.
void Install(Pending& file)
{
    TemporaryFile& content = *file.Content;
    if (file.Entry.How == JournalEntry::Method::Exchanged)
        content.Exchange();
    else
        content.Rename();
}

} // namespace

SetReplaced ReplaceSet(const std::string& folder, const std::vector<FileToWrite>& files,
                       const std::vector<std::string>& removals)
{
    std::vector<std::pair<const FileToWrite*, OutputPlace>> places;
    std::vector<PlaceId> ids;
    std::vector<const FileToWrite*> streams;
    for (const FileToWrite& file : files) {
        const OutputPlace place = CheckOutputPlace(file.Path, file.From);
        if (place.Kind == PlaceKind::Stream) {
            streams.push_back(&file);
            continue;
        }
        const PlaceId id = IdOf(file.Path);
        const auto same = std::find(ids.begin(), ids.end(), id);
        if (same != ids.end()) {
            places.erase(places.begin() + (same - ids.begin()));
            ids.erase(same);
        }
        places.emplace_back(&file, place);
        ids.push_back(id);
    }

    SetReplaced result;
    {
        // One writer of the set at a time; an install a writer before this
        // one left cut short is settled first.
        const SetLock lock(folder, SetLock::Kind::Exclusive);
        SettleInterruptedSet(folder);
        const std::string journal = SetJournalOf(folder);

        // The contents go before the signals are let through again.
        const EndSignalsHeld held;
        std::vector<Pending> regular;
        regular.reserve(places.size());
        for (const auto& [file, place] : places)
            regular.push_back({file, place, std::nullopt, {}});
        for (Pending& file : regular)
            WriteUnderTemporaryName(file);
        // Every file is complete and on the disk: the old ones are kept
        // under names of their own, and the journal says so, before any new
        // file takes its place.
        std::vector<JournalEntry> entries;
        try {
            for (Pending& file : regular) {
                file.Entry.Path = AbsolutePath(file.File->Path);
                file.Entry.Temporary = AbsolutePath(file.Content->TemporaryName());
                file.Entry.NewInode = file.Content->Inode();
                if (file.Place.Kind == PlaceKind::Regular)
                    KeepOld(file);
                entries.push_back(file.Entry);
            }
        } catch (...) {
            UndoSet(entries);
            throw;
        }
        for (const std::string& removal : removals) {
            JournalEntry entry;
            entry.How = JournalEntry::Method::Removed;
            entry.Path = AbsolutePath(removal);
            entry.Old = removal;
            entries.push_back(entry);
        }
        try {
            WriteSetJournal(journal, entries);
        } catch (...) {
            UndoSet(entries);
            throw;
        }
        // Exchanged files first: should exchanging turn out not to be
        // offered, nothing has moved yet when the set is refused.
        std::vector<Pending*> order;
        for (Pending& file : regular)
            order.push_back(&file);
        std::stable_partition(order.begin(), order.end(),
                              [](const Pending* file) { return file->Entry.How == JournalEntry::Method::Exchanged; });
        try {
            for (Pending* file : order)
                Install(*file);
        } catch (...) {
            UndoSet(entries);
            ::unlink(journal.c_str());
            throw;
        }
        // The whole set is in place: the old files and foils go.
        CompleteSet(entries, &result.NotRemoved, &result.Removed);
        ::unlink(journal.c_str());
        for (const Pending& file : regular)
            NoteWrittenFolder(FolderOf(file.File->Path));
        NoteWrittenFolder(folder);
        // Leaving, each content lets go of its temporary name, which holds
        // the previous file where it was exchanged.
    }

    for (const FileToWrite* file : streams)
        if (WriteIntoStream(file->Path, file->Bytes, Waiting::Allowed) == WriteOutcome::PlaceChanged)
            Fail(EAGAIN, file->Path);
    return result;
}

void ReplaceFiles(const std::vector<FileToWrite>& files)
{
    std::string folder = ".";
    for (const FileToWrite& file : files) {
        folder = FolderOf(file.Path);
        break;
    }
    ReplaceSet(folder, files, {});
}
