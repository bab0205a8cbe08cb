#pragma once

#include "EInOutError.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// What a set install does to one name, as its journal records it. Paths are
// absolute, so that any later run can settle it from wherever it starts.
struct JournalEntry {
    enum class Method : char {
        // The old file kept under Old (a second name of it) while the new
        // one is renamed into its place.
        Kept = 'K',
        // The new file exchanged with the old one, which then has the
        // temporary's name; for file systems without a second name.
        Exchanged = 'E',
        // Nothing stood there: the new file is renamed into the place.
        Created = 'C',
        // An old foil, removed once the set is whole.
        Removed = 'R',
    };
    Method How = Method::Created;
    ino_t NewInode = 0;
    std::string Path;
    std::string Temporary;
    std::string Old;
};

// The absolute form of `path`, from the working folder.
std::string AbsolutePath(const std::string& path);

// Writes the journal, complete and on the disk, before the first file takes
// its place. Raises EInOutError.
void WriteSetJournal(const std::string& journal, const std::vector<JournalEntry>& entries);

// The journal's entries; empty where there is none. Raises EInOutError
// (SetInterrupted) for one that cannot be read or is not the write path's.
std::optional<std::vector<JournalEntry>> ReadSetJournal(const std::string& journal);

// Whether every new file of the set has taken its place.
bool EveryFileInPlace(const std::vector<JournalEntry>& entries);

// Puts back what stood at every place before the set's file took it, and
// removes the new files. Raises EInOutError (SetInterrupted) where an old
// file cannot be put back.
void UndoSet(const std::vector<JournalEntry>& entries);

// Once every file is in place: lets go of the old files and removes the old
// foils. A foil that cannot be removed is added to `notRemoved` (or left
// silently without one); every other is still removed.
void CompleteSet(const std::vector<JournalEntry>& entries, std::vector<EInOutError>* notRemoved,
                 std::vector<std::string>* removed = nullptr);
