#pragma once

#include "PrintPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CommandKind { Help, Version, Analyse, Check, Sample, Encrypt };

// What the command line asks for. Folders are kept as given.
struct Arguments {
    CommandKind Kind = CommandKind::Help;
    std::string FaxeFolder;    // check: where the shares are; the window's folder when empty
    std::vector<std::string> FaxeFolders; // analyse: each share set's folder in turn; the window's folder when none
    int Reference = 1;         // analyse: the one reference, unless All
    bool All = false;          // analyse: every reference 1 to 6 in turn
    std::string PictureFolder; // analyse: where the pictures go; none when empty
    std::string PdfFile;       // analyse: the printable pages go here; none when empty
    double SubpixelMm = DefaultSubpixelMm; // analyse: a subpixel's size on those pages
    std::string SampleFolder;  // sample: where the sample set goes
    std::string EncryptFolder;          // encrypt: where the six shares go
    std::vector<std::string> Messages;  // encrypt: six texts or picture files
    std::optional<std::uint64_t> Seed;  // encrypt: the key's seed; the system's random source when none
    std::string KeyFile;                // encrypt: where the key goes as a picture; none when empty
    std::string AnswerFolder;           // encrypt: where the messages go as pictures; none when empty
};

struct ParsedArguments {
    Arguments Args;
    std::string Error; // one line saying what is wrong; empty when the arguments are usable
};

// Reads the arguments after the program's name. "--help" or "-h" anywhere
// asks for the help text, else "--version" anywhere for the version.
ParsedArguments ParseArguments(const std::vector<std::string>& words);
