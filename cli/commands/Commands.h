#pragma once

#include "Command.h"

#include <span>
#include <string>

// The command that `words` (faxkey's arguments, the command's name first)
// ask for, read and ready to run. Raises UsageError when none is named, the
// name is unknown or the command's words are wrong; HelpAsked or
// VersionAsked for those words in an option's place.
CommandRun ReadCommand(std::span<const std::string> words);

// What "faxkey --help" prints: the commands, a line each, between the
// general lines.
std::string HelpText();

// What "faxkey COMMAND --help" prints for the command `name`, one of the
// table's.
std::string CommandHelpText(const std::string& name);

// What "--version" prints.
std::string VersionText();
