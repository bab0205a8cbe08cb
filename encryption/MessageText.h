#pragma once

#include <string>
#include <string_view>
#include <vector>

// A message text as the layout draws it: UTF-8 split into lines at '\n' or
// '|', each line as code points with small letters made capitals (a to z
// and the umlauts; the sharp s has one glyph for both cases).
struct MessageLines {
    std::vector<std::u32string> Lines; // at least one, maybe empty
    std::string Problem; // the byte that is not UTF-8; empty when all was read
};

MessageLines ReadMessageLines(std::string_view text);

// How a refusal names a character: a printable one as itself in quotes,
// beyond ASCII with its code point too ("'é' (U+00E9)"), a control
// character by its code point alone, since printed it would break the line.
std::string CharacterShown(char32_t ch);
