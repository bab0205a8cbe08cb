#pragma once

#include <string>
#include <vector>

enum class CommandKind { Help, Version, Analyse, Check, Sample };

// What the command line asks for. Folders are kept as given.
struct Arguments {
    CommandKind Kind = CommandKind::Help;
    std::string FaxeFolder;    // analyse, check: where the shares are; the window's folder when empty
    int Reference = 1;         // analyse: the one reference, unless All
    bool All = false;          // analyse: every reference 1 to 6 in turn
    std::string PictureFolder; // analyse: where the pictures go; none when empty
    std::string SampleFolder;  // sample: where the sample set goes
};

struct ParsedArguments {
    Arguments Args;
    std::string Error; // one line saying what is wrong; empty when the arguments are usable
};

// Reads the arguments after the program's name. "--help" or "-h" anywhere
// asks for the help text, else "--version" anywhere for the version.
ParsedArguments ParseArguments(const std::vector<std::string>& words);
