#pragma once

#include <string>

// The text the window's error box shows for a message: the message with "."
// appended when it is not empty and its last character's code is above that
// of "." (46). The command line prints the same text, so a script sees what a
// user of the window would read.
std::string ErrorText(const std::string& message);
