#include "ReplaceFile.h"

#include "EInOutError.h"
#include "OutputPlace.h"
#include "PathParts.h"
#include "TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) { throw EInOutError::FromErrno(osError, path); }

// A place can change between looking at it and writing to it: a file appears
// where there was none, a stream is swapped for a file. Each change sends the
// write back to the look at the place, this many times at most.
constexpr int PlaceChecks = 3;

std::optional<mode_t> ModeFor(const OutputPlace& place)
{
    if (place.Kind == PlaceKind::Regular)
        return place.Mode;
    return std::nullopt;
}

// Whether what stands at `path` now is a link to nothing, which the new file
// replaces as it would replace a file.
bool IsLinkToNothing(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0
        && errno == ENOENT;
}

// Replaces the file, or creates it, as the place says. False when the place
// turned out to have changed meanwhile.
bool ReplaceRegular(const std::string& path, std::string_view bytes, const OutputPlace& place)
{
    // Declared first, so that the signals are held until the content's
    // temporary name is gone on every way out.
    std::optional<EndSignalsHeld> held;
    std::optional<TemporaryFile> content = TemporaryFile::WriteUnnamed(path, bytes, ModeFor(place));
    if (content && place.Kind == PlaceKind::New) {
        // A new file is named once, complete: nothing to rename, and no
        // temporary name that a signal could leave behind.
        const int error = content->LinkAtPath();
        if (error == 0)
            return true;
        if (error == EEXIST && !IsLinkToNothing(path))
            return false;
        if (error != EEXIST && error != ENOENT)
            Fail(error, path);
    }
    held.emplace();
    if (content) {
        const int error = content->LinkAtTemporaryName();
        if (error == ENOENT)
            content.reset();
        else if (error != 0)
            Fail(error, path);
    }
    if (!content)
        content.emplace(TemporaryFile::WriteNamed(path, bytes, ModeFor(place)));
    const int error = content->Rename();
    // ENOENT: the temporary name was taken away meanwhile; written again.
    if (error == ENOENT && ::access(FolderOf(path).c_str(), F_OK) == 0)
        return false;
    if (error != 0)
        Fail(error, path);
    return true;
}

// A file of a set on its way into its place.
struct Pending {
    const FileToWrite* File;
    OutputPlace Place;
    std::optional<TemporaryFile> Content;
    enum class Step { Waiting, Exchanged, Created, Replaced } Done = Step::Waiting;
};

// The folder and the name of a place, whatever way the path spells them.
struct PlaceId {
    dev_t Device;
    ino_t Folder;
    std::string Name;
    bool operator==(const PlaceId&) const = default;
};

PlaceId IdOf(const std::string& path)
{
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        Fail(errno, path);
    if (!S_ISDIR(folder.st_mode))
        Fail(ENOTDIR, path);
    return {folder.st_dev, folder.st_ino, NameOf(path)};
}

// Writes a file of the set under its temporary name. The end signals are held.
void WriteUnderTemporaryName(Pending& file)
{
    const std::string& path = file.File->Path;
    if (std::optional<TemporaryFile> unnamed = TemporaryFile::WriteUnnamed(path, file.File->Bytes, ModeFor(file.Place))) {
        const int error = unnamed->LinkAtTemporaryName();
        if (error == 0)
            file.Content.emplace(std::move(*unnamed));
        else if (error != ENOENT)
            Fail(error, path);
    }
    if (!file.Content)
        file.Content.emplace(TemporaryFile::WriteNamed(path, file.File->Bytes, ModeFor(file.Place)));
}

// Moves one written file of the set into its place. 0 or the errno.
int Install(Pending& file)
{
    TemporaryFile& content = *file.Content;
    if (file.Place.Kind == PlaceKind::Regular) {
        content.StartWriteOut();
        // Exchanged, the previous file stays at the temporary name until the
        // whole set is in place, and goes back if a later file fails.
        const int error = content.Exchange();
        if (error == 0) {
            file.Done = Pending::Step::Exchanged;
            return 0;
        }
        if (error != EINVAL)
            return error;
        // A file system that cannot exchange: the previous file is gone.
        if (const int renameError = content.Rename())
            return renameError;
        file.Done = Pending::Step::Replaced;
        return 0;
    }
    if (const int error = content.Rename())
        return error;
    file.Done = Pending::Step::Created;
    return 0;
}

// Puts back what stood at a place before the set's file took it.
void Undo(Pending& file)
{
    switch (file.Done) {
    case Pending::Step::Exchanged:
        file.Content->Exchange();
        break;
    case Pending::Step::Created:
        ::unlink(file.File->Path.c_str());
        break;
    case Pending::Step::Replaced:
    case Pending::Step::Waiting:
        break;
    }
}

}

void ReplaceFile(const std::string& path, std::string_view bytes, Waiting waiting)
{
    for (int check = 1;; ++check) {
        const OutputPlace place = CheckOutputPlace(path);
        const bool done = place.Kind == PlaceKind::Stream ? WriteIntoStream(path, bytes, waiting)
                                                          : ReplaceRegular(path, bytes, place);
        if (done)
            return;
        if (check == PlaceChecks)
            Fail(EAGAIN, path);
    }
}

void ReplaceFiles(const std::vector<FileToWrite>& files)
{
    std::vector<std::pair<const FileToWrite*, OutputPlace>> places;
    std::vector<PlaceId> ids;
    std::vector<const FileToWrite*> streams;
    for (const FileToWrite& file : files) {
        const OutputPlace place = CheckOutputPlace(file.Path);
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
    {
        // The contents go before the signals are let through again.
        const EndSignalsHeld held;
        std::vector<Pending> regular;
        regular.reserve(places.size());
        for (const auto& [file, place] : places)
            regular.push_back({file, place, std::nullopt});
        for (Pending& file : regular)
            WriteUnderTemporaryName(file);
        // Every file is complete: only now does the set take its place.
        for (std::size_t i = 0; i < regular.size(); ++i) {
            if (const int error = Install(regular[i])) {
                for (std::size_t done = i; done-- > 0;)
                    Undo(regular[done]);
                Fail(error, regular[i].File->Path);
            }
        }
        // Leaving, each content lets go of its temporary name, which holds
        // the previous file where it was exchanged.
    }

    for (const FileToWrite* file : streams)
        if (!WriteIntoStream(file->Path, file->Bytes, Waiting::Allowed))
            Fail(EAGAIN, file->Path);
}
