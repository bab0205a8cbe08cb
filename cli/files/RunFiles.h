#pragma once

#include "CrossedFiles.h"
#include "ShareSet.h"
#include "UsageError.h"

#include <string>
#include <utility>
#include <vector>

// The refusal of an output that is another file of the run: a usage error,
// naming the output as the command line gave it, so that a batch can report
// it for the one set whose reading found it.
class CrossingRefused : public UsageError {
public:
    CrossingRefused(const std::string& message, std::string output)
        : UsageError(message)
        , output_(std::move(output))
    {
    }
    const std::string& Output() const { return output_; }

private:
    std::string output_;
};

// Raises CrossingRefused, saying which output is which other file of the run, for
// the first output that is an input, another output or a file the run
// removes (FindCrossing), before anything is written. Returns when every
// output is a file of its own.
void RefuseCrossedFiles(const std::vector<RunFile>& files);

// The same once the run's share set is read: its shares among `files` are
// judged as they were read (MarkSharesAsRead), so that an output onto
// another view of one, or onto the file one was read from before its
// folder's link was pointed elsewhere, is refused as well. Called before the
// first output of the set is written.
void RefuseCrossedFiles(std::vector<RunFile> files, const ShareSet& shares);

// The same for one output, right before it is written: `path`, written as
// `role`, judged against the inputs and removed files of `files` (its shares
// as `shares` read them). A link pointed elsewhere after the check above,
// while the run wrote an earlier output (waiting on a FIFO, say), is seen
// at the output it would turn onto a share; what was written before stays.
void RefuseCrossedOutput(const std::vector<RunFile>& files, const ShareSet& shares, const std::string& path,
                         const std::string& role);
