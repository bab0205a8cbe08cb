#pragma once

#include "EndSignalsHeld.h"
#include "Naming.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The owner and group a new file takes over from the one it replaces; -1:
// the writer's own.
struct FileOwner {
    uid_t Owner = uid_t(-1);
    gid_t Group = gid_t(-1);
};

// The new content of the file at `path`, written complete beside it before
// it takes the file's place, under a temporary name (TemporaryName.h) or
// none.
class TemporaryFile {
public:
    // What became of giving unnamed content a name.
    using Naming = ::Naming;

    // Writes `bytes` to an unnamed file (O_TMPFILE) in the folder of `path`:
    // a program killed while it writes leaves nothing. The file takes `mode`,
    // or without one the mode of a new file (0666 less the umask). Where the
    // file system has no unnamed files, nothing is written and every naming
    // of the content answers NotOffered. Raises EInOutError.
    static TemporaryFile WriteUnnamed(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                      const FileOwner& owner = {});

    // Writes `bytes` to a file created under the temporary name, the way left
    // where there are no unnamed files. The end signals must be held from
    // before this call until the object is gone. Raises EInOutError; nothing
    // is left behind then.
    static TemporaryFile WriteNamed(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                    const FileOwner& owner = {});

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the temporary name if it is still there, then closes the file.
    ~TemporaryFile();

    const std::string& Path() const { return path_; }
    // The temporary name, once there is one.
    const std::string& TemporaryName() const { return temporary_; }
    // The content's inode, by which a later run tells it from the file it
    // replaces. Raises EInOutError.
    ino_t Inode() const;

    // Unnamed content only: gives it the file's own name, where nothing
    // stands at it yet (NameTaken where something does). Raises EInOutError.
    Naming LinkAtPath();

    // Unnamed content only: gives it the temporary name (never NameTaken:
    // a name held by something foreign is passed over for the next). The end
    // signals must be held from before this call until the object is gone.
    // Raises EInOutError.
    Naming LinkAtTemporaryName();

    // What became of moving the named content into the file's place.
    enum class Renaming {
        Renamed,
        // The temporary name was taken away meanwhile, its folder still
        // there: the content is to be written again.
        TemporaryNameGone,
    };

    // Moves the named content into the file's place. Raises EInOutError,
    // after removing the temporary name, for every failure.
    void Rename();

    // As Rename, but a temporary name taken away meanwhile is an outcome
    // rather than a failure.
    Renaming RenameUnlessNameGone();

    // Exchanges the named content with what stands at the file's place, so
    // that the temporary name then holds that. Exchanging again undoes it.
    // Raises EInOutError; NoSafeSetReplace where the file system cannot
    // exchange.
    void Exchange();

    // Starts writing the content out to the disk without waiting for it:
    // before Flush, so that many files flushed one after the other are
    // written out together.
    void StartWriteOut() const;

    // Puts the content on the disk and waits for it: before it takes an old
    // file's place, so that a power loss leaves the old content or the new,
    // never an empty file. Unnamed content the file system did not offer
    // has nothing to flush. Raises EInOutError.
    void Flush() const;

    // Removes the temporary name and what it holds.
    void RemoveName();

private:
    TemporaryFile(const std::string& path, int fd, bool named);

    std::string path_;
    std::string temporary_;
    int fd_;
    bool named_;
};
