#pragma once

#include "Command.h"
#include "KeyFile.h"

#include <span>
#include <string>
#include <vector>

// faxkey compare: how far keys and foils are from the true key, in all and
// for each of the six messages.

struct CompareArguments {
    std::vector<std::string> Files; // the keys and foils to compare, in order
    std::string TrueKey; // the true key, a key or a foil file
    std::string ShareFolder; // the shares whose messages are read; the window's folder when empty
    bool Quiet = false; // no result lines
    bool Json = false; // the results as one JSON document
    KeyKind As = KeyKind::BySize; // what the files and the true key are; by size when not said
};

extern const Command CompareCommand;

// Reads compare's words (those after its name). Raises UsageError.
CompareArguments ReadCompareArguments(std::span<const std::string> words);

// Loads the shares and the true key, then compares each file with the true
// key over the shares' blocks and prints, per file, the wrong key blocks and
// for each message the ink it loses and the specks beside its text. A key
// or foil file that does not cover the shares' blocks raises UsageError;
// file steps raise EInOutError. Writes nothing. One file, or the true key,
// may be "-", standard input.
int RunCompare(const CompareArguments& args, Output& output);
