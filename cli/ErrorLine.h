#pragma once

#include "Arguments.h"
#include "EInOutError.h"

#include <string>

// faxkey's line for a failed file step, as Unix tools write theirs:
// "faxkey: ", the file, then the message the window's error box shows for
// the same failure ("faxkey: ../faxe/crypt4_fax.pbm: Datei nicht gefunden.").
// A message picture of encrypt is named with its message number first.
std::string ErrorLine(const EInOutError& error, const Arguments& args);
