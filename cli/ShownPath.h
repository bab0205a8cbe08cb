#pragma once

#include <string>

// A path as faxkey's one-line-per-item output shows it: as it is, unless a
// control character (a line end above all) or a quote would break the line
// or make it ambiguous; then in single quotes, with \n, \r, \t, \\, \' and
// \xNN for the other control characters.
std::string ShownPath(const std::string& path);
