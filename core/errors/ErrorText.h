#pragma once

#include <string>
#include <string_view>

// The full-stop rule of the error texts, one for the window's error box and
// faxkey: a message is shown with "." appended when it is not empty and its
// last character's code is above that of "." (46), so a script sees what a
// user of the window would read.

// True when the UTF-8 text is not empty and its last character's code is
// above 46.
bool TakesFullStop(std::string_view text);

// The message as the error box shows it.
std::string ErrorText(const std::string& message);
