#pragma once

#include <QString>

#include <optional>

// What the window's command line asks for: a folder (or a share file in it)
// to read the shares from, or only a text to print.
struct FaxArguments {
    bool OpenWindow = true; // false: print Out and Err, then end with ExitStatus
    int ExitStatus = 0;
    QString Out; // for standard output: the help or the version
    QString Err; // for standard error: what is wrong with the command line
    std::optional<QString> Path; // the folder or share file to open; none: the designed ../faxe
    // --choose without a path: read nothing at start, ask for the folder at once.
    bool ChooseFolder = false;
};

// Reads the program's arguments, the program's name first. Without an
// argument the window starts as designed; "--" ends the options, so a path
// may begin with "-". "--choose" is the desktop menu's start: with a path it
// opens that path as without the option, without one it asks for the folder.
FaxArguments ParseFaxArguments(const QStringList& arguments);
