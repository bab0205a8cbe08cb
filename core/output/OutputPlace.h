#pragma once

#include "NameFrom.h"
#include "Waiting.h"

#include <string>
#include <string_view>
#include <sys/types.h>

// What stands at an output's path, and so how the output is written.
enum class PlaceKind {
    // Nothing (or a link to nothing): the file is created.
    New,
    // A regular file, or a link to one: it is replaced.
    Regular,
    // A character device or a FIFO, or a link through an open file such as
    // /dev/stdout: it is written into.
    Stream,
};

struct OutputPlace {
    PlaceKind Kind = PlaceKind::New;
    // The mode the new file takes over from the regular file it replaces:
    // read and write bits only.
    mode_t Mode = 0;
    // Its owner and group, which the new file keeps where the writer may
    // give them.
    uid_t Owner = uid_t(-1);
    gid_t Group = gid_t(-1);
};

// Looks at what stands at `path`. Raises EInOutError for what is never
// written: a folder (EISDIR), a block device or a socket (ESPIPE), a regular
// file the process may not write, a path that cannot be looked at. A name the
// program picked (NameFrom::Program) is refused with NotARegularFile for
// anything that is no regular file, folders aside. A link in a folder anyone
// may write that another user owns is not followed (ForeignLink); a link to
// nothing that leads through /proc is refused (NeedsProc), never replaced.
OutputPlace CheckOutputPlace(const std::string& path, NameFrom from = NameFrom::User);

// What became of writing an output at the place CheckOutputPlace found.
enum class WriteOutcome {
    Written,
    // Nothing written: the place holds something else by the time it is
    // written (a file appeared where there was none, a stream was swapped
    // for a file), so it is to be looked at again.
    PlaceChanged,
};

// Writes `bytes` into the stream at `path` as `cat > path` would, without
// waiting where `waiting` is Never. Raises EInOutError.
WriteOutcome WriteIntoStream(const std::string& path, std::string_view bytes, Waiting waiting);
