#pragma once

#include "Arguments.h"

#include <iosfwd>

// The check command: reads each share file and lists on `out`, as
// "FILE:LINE:COLUMN: ...", every block that is neither diagonal pattern, and
// every share whose sizes differ from those of the first share read. A file
// that cannot be read is reported on `err` as faxkey's error line for it, and
// the check goes on with the next. Returns true when nothing was found.
bool RunCheck(const Arguments& args, std::ostream& out, std::ostream& err);
