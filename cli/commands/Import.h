#pragma once

#include "Command.h"
#include "RunFiles.h"
#include "ScanReader.h"

#include <span>
#include <string>
#include <vector>

// faxkey import: shares read back from received faxes, scans and photos of
// printed pages, written as share files.

struct ImportArguments {
    std::string ShareFolder; // where the shares go; the window's folder when empty
    int FirstShare = 1; // the first page becomes this share, the next the one after
    std::string PictureFolder; // where the pictures of the grids found go; none when empty
    std::vector<std::string> Pictures;
    bool Quiet = false; // no lines
    bool Json = false; // one JSON document instead of the lines
};

extern const Command ImportCommand;

// Reads import's words (those after its name). Raises UsageError.
ImportArguments ReadImportArguments(std::span<const std::string> words);

// Reads every page of every picture in order as the shares FirstShare,
// FirstShare + 1, ..., prints a line per share, and only once all are read
// writes them (and the pictures) as one set. A picture without a share, a
// page beyond share 6 or a file that cannot be read raises an error naming
// the file and page before anything is written.
int RunImport(const ImportArguments& args, Output& output);

// The line import prints for a share: where it came from and what the
// reader found.
std::string ImportLine(int share, const std::string& picture, int page, const ScanReading& reading);
