#pragma once

#include <string>
#include <string_view>

// How faxkey shows a word or a path inside one of its lines. A control
// character (a line end above all) would break the line or hide what
// follows, and a quote would make it ambiguous, so one rule writes them
// out: in single quotes, with \n, \r, \t, \\, \' and \xNN for the other
// control characters (DEL among them).

// `text` in single quotes, written out by that rule: a word of the command
// line that a usage error names.
std::string Quoted(std::string_view text);

// A path as faxkey's lines show it (an error line's file, a line of check
// or of a batch): as it is, unless it holds a control character, a quote
// or a backslash; then Quoted.
std::string ShownPath(std::string_view path);
