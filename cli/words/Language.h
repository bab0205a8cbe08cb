#pragma once

#include "EInOutError.h"

#include <string>

// faxkey's one language per run: the user's locale chooses it, as for any
// Debian program, and the catalogue comes from ../share/locale seen from
// faxkey's own folder (/usr/share/locale when installed, build/…/share/locale
// in a build).
void StartLanguage();

// True when the run speaks German: its catalogue is the German one.
bool SpeaksGerman();

// The message of a failed file step in the run's language: the window's own
// German text under German, else its English equivalent for the same
// number, with the error box's full stop.
std::string FileErrorMessage(const EInOutError& error);
