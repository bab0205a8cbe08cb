#pragma once

#include "Command.h"

#include <span>
#include <string>

// faxkey check: the share files' blocks that are neither diagonal pattern.

struct CheckArguments {
    std::string ShareFolder; // where the shares are; the window's folder when empty
    bool Quiet = false; // no lines of what was found: the exit status alone
    bool Json = false; // what was found as one JSON document
};

extern const Command CheckCommand;

// Reads check's words (those after its name). Raises UsageError.
CheckArguments ReadCheckArguments(std::span<const std::string> words);

// Reads each share file and lists on output.Out(), as "FILE:LINE:COLUMN: ...",
// every block that is neither diagonal pattern, and every share whose sizes
// differ from those of the first share read. A file that cannot be read is
// reported as faxkey's error line for it, and the check goes on with the
// next. Returns, as cmp and diff do, ExitSuccess when every share was read
// and nothing was found, ExitFailure when something was found in shares
// that were read, ExitUsage when a share could not be read.
int RunCheck(const CheckArguments& args, Output& output);
