#pragma once

#include "EInOutError.h"
#include "NameFrom.h"
#include "Waiting.h"

#include <string>
#include <string_view>
#include <vector>

// Writes `bytes` as the file at `path`.
//
// A regular file, or a path where nothing is yet, is replaced as a whole:
// the new content is written complete beside it first and only then takes
// the file's place, so a failure never leaves the previous file emptied or
// half-written. A file that does not exist yet is created complete under its
// own name. The new file takes the mode of the regular file it replaces (read
// and write bits only), otherwise the usual mode of a new file. A file that
// may not be written is refused, even where its folder would allow replacing
// it. A program ended meanwhile by SIGTERM, SIGINT, SIGHUP or SIGQUIT leaves
// nothing behind; one killed by SIGKILL in the instant the new content has its
// temporary name leaves that name, which the next replacement of the same
// file removes.
//
// Whatever else stands at the path, after following links, is never
// replaced: a character device or a FIFO is written into, waiting as
// `waiting` allows; a link through an open file (/dev/stdout) is written into
// as that file; a folder (EISDIR), a block device or a socket (ESPIPE) is
// refused.
//
// The folder is not created. Raises EInOutError.
//
// A name the program picked (NameFrom::Program) is only ever a regular file
// or nothing: a device, a FIFO, a socket or a link through an open file there
// is refused (NotARegularFile), and nothing is written. Before a file takes
// an old one's place, or its name where there was none, its content is on
// the disk; its folder is flushed by FlushWrittenFolders (SetLock.h) at the
// end of the command.
void ReplaceFile(const std::string& path, std::string_view bytes, Waiting waiting = Waiting::Allowed,
                 NameFrom from = NameFrom::User);

// One file of a set that is replaced as a whole.
struct FileToWrite {
    std::string Path;
    std::string Bytes;
    NameFrom From = NameFrom::User;
};

// Writes several files, each as ReplaceFile would with waiting allowed and on
// its own (not as a set: a failure leaves those already in place), but with
// one flush for them all: every content is written under its temporary name
// first, then all are put on the disk in one sweep, then each takes its old
// file's place (a new file its name). A file never takes its place before
// its content is on the disk, but a run writing many files (the pictures of
// --png) waits for the disk once, not once per file. A regular file that
// already holds exactly its new content (under one name, with no mode bits a
// replacement would drop) is left as it is, and put on the disk. A place
// named twice gets the later content, written once. Each file waiting for the flush holds a
// descriptor; where they run short, those waiting go into place first, so
// the descriptors one file's write takes are enough. Raises EInOutError for
// the first failing file; those not yet in place keep their previous
// content.
void ReplaceEach(const std::vector<FileToWrite>& files);

// What became of the old foils of a set once the new set was in place.
struct SetReplaced {
    // Those removed, as they were named.
    std::vector<std::string> Removed;
    // Those that could not be removed: a warning, not a failure, as the new
    // set is in place and whole.
    std::vector<EInOutError> NotRemoved;
};

// Replaces several files as one set, each as ReplaceFile would with waiting
// allowed. Every place is checked before anything is written; every file is
// written complete under a temporary name, and only then do they all take
// their places. A failure at any of these steps leaves every previous file of
// the set as it was, and no temporary behind: a file that has taken its place
// goes back out of it when a later one cannot (where the file system can
// exchange two names, as local Linux file systems can). Devices and FIFOs of
// the set are written into last, once every file has taken its place. A
// place named twice gets the later content. Raises EInOutError for the first
// failing step. It is ReplaceSet with the folder of the first file and no
// removals.
void ReplaceFiles(const std::vector<FileToWrite>& files);

// Replaces a share set in `folder` as ReplaceFiles does, and on every file
// system: one writer at a time (SetLock), the old files kept under names of
// their own (or exchanged where a second name is not offered; where neither
// is, refused with NoSafeSetReplace and nothing changed), every content on
// the disk before it takes its place, a journal in the folder for the time
// of the install, so that a run after a kill or a power loss finishes or
// undoes it (SettleInterruptedSet). Once the set is whole, `removals` (the
// old foils) are removed, each that cannot be a warning in the result.
SetReplaced ReplaceSet(const std::string& folder, const std::vector<FileToWrite>& files,
                       const std::vector<std::string>& removals);
