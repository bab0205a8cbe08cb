#pragma once

#include <functional>

class EInOutError;
class QString;

// The standard error box: error icon, one OK button, the error's message as
// text and the application's title as title.

// ErrorText for a QString: the message with "." appended when it is not
// empty and its last character's code is above that of "." (46).
QString ErrorBoxText(const QString& message);

// The title for an executable file name: the name up to its first ".", every
// character after the first in lower case.
QString ApplicationTitle(const QString& executableFileName);

// Shows the box for `message` and returns when the user has pressed OK.
void ShowErrorBox(const QString& message);

// The box for a file step's error: its message as ShowErrorBox shows it, the
// file it concerns, whole and absolute, in a second line.
void ShowFileErrorBox(const EInOutError& error);

// Runs one of the window's handlers the way the event loop runs it: an error
// that leaves the handler is shown in the standard error box, and after OK the
// program carries on with whatever the handler changed before the error.
void RunHandler(const std::function<void()>& handler);

// The same, showing a file step's error with its file (ShowFileErrorBox).
void RunHandlerNamingFile(const std::function<void()>& handler);
