#pragma once

#include "Naming.h"

#include <functional>
#include <string>

// The temporary name of the new content of the file at `path`:
// ".<name>.faxe-new" beside the file, the same for every writer of that
// file; where something the write path did not make holds that name, the
// next of ".<name>.faxe-new1" to "9" is taken. A writer holds an open file
// description lock on its content from before the content has that name
// until the name is gone. A writer that finds the name taken and free of a
// lock knows that the writer before it is gone, killed by SIGKILL between
// naming and renaming, and removes what it left; one that finds the lock
// held waits for that writer to finish, up to a second, and then fails with
// EAGAIN. So a leftover is found without looking through the folder, and
// never outlives the next replacement of the same file.

// The first temporary name of the file at `path`, the one every writer
// tries first.
std::string FirstTemporaryName(const std::string& path);

// Runs `create`, which makes the temporary name it is given, until a name is
// free for it; `temporary` is then that name. A leftover of a writer that is
// gone is removed on the way; a live writer is waited for, a millisecond at a
// time, and then the file at `path` fails with EAGAIN; a name held by
// anything else is passed over for the next, until every name is
// (TemporaryNamesTaken, naming the first). Returns what `create` answered
// last, never NameTaken. Raises EInOutError.
Naming TakeName(const std::string& path, std::string& temporary,
                const std::function<Naming(const std::string& name)>& create);
