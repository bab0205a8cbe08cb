#pragma once

#include <functional>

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

// Runs one of the window's handlers the way the event loop runs it: an error
// that leaves the handler is shown in the standard error box, and after OK the
// program carries on with whatever the handler changed before the error.
void RunHandler(const std::function<void()>& handler);
