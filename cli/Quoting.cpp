/*
 * Escapes words and paths for one-line output; ShownPath hands a path to Quoted only when a
 * character in it needs that.
 */
#include "Quoting.h"

#include <cstdio>

namespace {

// Without the cast, where char is signed, UTF-8 bytes from 0x80 up would be negative and count as
// control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; }

} // namespace

std::string Quoted(std::string_view text)
{
    std::string shown = "'";
    for (const char c : text) {
        switch (c) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        case '\\': shown += "\\\\"; break;
        case '\'': shown += "\\'"; break;
        default:
            if (IsControl(c)) {
                // Holds four characters, such as \x1b, and the closing null.
                char code[5];
                std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
                shown += code;
            } else {
                shown += c;
            }
        }
    }
    return shown + "'";
}

std::string ShownPath(std::string_view path)
{
    for (const char c : path)
        if (IsControl(c) || c == '\'' || c == '\\')
            return Quoted(path);
    return std::string(path);
}
