#pragma once

#include "Command.h"

#include <span>
#include <string>

// The command that `words` (faxkey's arguments, the command's name first)
// ask for, read and ready to run. Raises UsageError when none is named, the
// name is unknown or the command's words are wrong.
CommandRun ReadCommand(std::span<const std::string> words);

// What "faxkey --help" prints: each command's part in the order of the
// table, between the general lines.
std::string HelpText();
