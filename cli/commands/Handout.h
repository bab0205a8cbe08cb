#pragma once

#include "Command.h"
#include "RunFiles.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// faxkey handout: the six shares of a set printed to hand out, and the
// solution in a file of its own only when asked for.

struct HandoutArguments {
    std::string ShareFolder; // where the shares are; the window's folder when empty
    std::string PdfFile; // the shares' pages
    std::string SolutionFile; // the key's pages (foil, messages, unsure blocks); none when empty
    std::optional<double> SubpixelMm; // a subpixel's size on both; DefaultSubpixelMm when none
    bool Quiet = false; // it prints no results anyway; taken as every command takes it
};

extern const Command HandoutCommand;

// Reads handout's words (those after its name). Raises UsageError.
HandoutArguments ReadHandoutArguments(std::span<const std::string> words);

// Loads the six shares and writes their sheets to PdfFile: at true size,
// with marks and captions, as many on an A4 page as fit (all six at 0.5 mm).
// With SolutionFile also the key worked out from them, as recover --pdf
// prints it. Writes nothing into the share folder. An output that is a
// share or the other output raises UsageError before anything is written;
// file steps raise EInOutError.
int RunHandout(const HandoutArguments& args, Output& output);

// Every file the handout command will read and write.
std::vector<RunFile> HandoutFiles(const HandoutArguments& args);
