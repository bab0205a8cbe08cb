#pragma once

#include <optional>
#include <string>

// One writer of a share set at a time, and no reader while one is at work:
// a lock on the set's folder itself (flock on the folder opened for reading),
// so that no lock file is left in the folder and a reader needs no right to
// write there. A writer holds it exclusively from before it looks at the set
// until the set is whole again; readers hold it shared while they read the
// six shares. Both wait for the other.
class SetLock {
public:
    enum class Kind { Shared, Exclusive };

    // Waits for the lock. Raises EInOutError naming the folder where it
    // cannot be opened or locked (NoSafeSetReplace where the file system
    // has no locks a writer could rely on).
    SetLock(const std::string& folder, Kind kind);
    // Opens the folder, holding no lock yet: for a reader, who first asks
    // whether the file system offers locks at all (BecomeWhereOffered).
    // Raises EInOutError where the folder cannot be opened.
    explicit SetLock(const std::string& folder);
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    // Changes the lock's kind, waiting as the constructor does.
    void Become(Kind kind);

    // What a lock asked for where locks may not be offered met.
    enum class Locking {
        Held,
        // The file system has no locks a writer could rely on; nothing is
        // held.
        NotOffered,
    };

    // As Become, but a file system without locks is an outcome rather than
    // a failure.
    Locking BecomeWhereOffered(Kind kind);

private:
    std::string folder_;
    int fd_;
};

// The record of a set install in progress, ".faxe-set.journal" in the set's
// folder: which files take whose place, under which names the old ones are
// kept, which foils go. It is there only while an install is under way, or
// after one was cut short (the writer killed, the power gone).
std::string SetJournalOf(const std::string& folder);

// Settles an install cut short in `folder`, under an exclusive SetLock held
// by the caller: completes it where every new file had taken its place
// (removing the old files and foils), else puts every old file back and
// removes the new ones. Nothing to do without a journal. Raises EInOutError
// (SetInterrupted) where the journal cannot be read or acted on.
void SettleInterruptedSet(const std::string& folder);

// For a reader of the set in `folder`: waits for a writer at work, settles an
// install cut short where the reader may, and holds the lock shared while it
// lives, so that the six shares read belong to one set. A folder that cannot
// be opened is left to the reading to report; one on a file system without
// locks is read unlocked. Raises EInOutError (SetInterrupted) where an
// install was cut short and cannot be settled here: the reader may not write
// the folder, or the file system offers no exclusive lock.
class SetReading {
public:
    explicit SetReading(const std::string& folder);
    ~SetReading();
    SetReading(const SetReading&) = delete;
    SetReading& operator=(const SetReading&) = delete;

private:
    std::optional<SetLock> lock_;
};

// Flushes the folders the write path wrote into since the last call to the
// disk: once per file system, however many files and sets were written.
// Called once at the end of a command, so that a batch of many sets flushes
// once. Raises nothing: a failing flush leaves the files as the OS keeps them.
void FlushWrittenFolders();

// Notes that a file in `folder` took its place, for FlushWrittenFolders.
void NoteWrittenFolder(const std::string& folder);
