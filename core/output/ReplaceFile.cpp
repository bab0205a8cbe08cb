#include "ReplaceFile.h"

#include "EndSignalsHeld.h"
#include "Fail.h"
#include "NewContent.h"
#include "OutputPlace.h"
#include "PathParts.h"
#include "SetLock.h"
#include "TemporaryFile.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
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

// Replaces the file, or creates it, as the place says.
WriteOutcome ReplaceRegular(const std::string& path, std::string_view bytes, const OutputPlace& place)
{
    // Declared first, so that the signals are held until the content's
    // temporary name is gone on every way out.
    std::optional<EndSignalsHeld> held;
    TemporaryFile unnamed = WriteUnnamedContent(path, bytes, place);
    if (place.Kind == PlaceKind::New) {
        // A new file is named once, complete: nothing to rename, and no
        // temporary name that a signal could leave behind.
        const TemporaryFile::Naming naming = unnamed.LinkAtPath();
        if (naming == TemporaryFile::Naming::Named) {
            NoteWrittenFolder(FolderOf(path));
            return WriteOutcome::Written;
        }
        // A link to nothing is replaced as the place said; anything else
        // there is new.
        if (naming == TemporaryFile::Naming::NameTaken && !IsLinkToNothing(path))
            return WriteOutcome::PlaceChanged;
    }
    held.emplace();
    TemporaryFile content = UnderTemporaryName(std::move(unnamed), path, bytes, place);
    // The old file goes only once the new content is on the disk.
    if (place.Kind == PlaceKind::Regular)
        content.Flush();
    if (content.RenameUnlessNameGone() == TemporaryFile::Renaming::TemporaryNameGone)
        return WriteOutcome::PlaceChanged;
    NoteWrittenFolder(FolderOf(path));
    return WriteOutcome::Written;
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
