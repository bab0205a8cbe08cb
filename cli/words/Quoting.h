#pragma once

#include <string>
#include <string_view>

// How faxkey shows a word or a path inside one of its lines. A control
// character (a line end above all) would break the line or hide what
// follows, and a quote would make it ambiguous, so one rule writes them
// out: in single quotes, with \n, \r, \t, \\, \' and \xNN for the other
// control characters (DEL among them) and for bytes that are no UTF-8, and
// \uNNNN for the characters beyond ASCII that a terminal obeys or that turn
// the text's direction: the C1 controls U+0080 to U+009F and the direction
// marks U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069.

// `text` in single quotes, written out by that rule: a word of the command
// line that a usage error names.
std::string Quoted(std::string_view text);

// A path as faxkey's lines show it (an error line's file, a line of check
// or of a batch): as it is, unless it holds a control character, a quote
// or a backslash; then Quoted.
std::string ShownPath(std::string_view path);
