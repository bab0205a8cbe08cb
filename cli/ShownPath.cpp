/*
 * Returns a path unchanged when no byte in it needs escaping, else builds a quoted copy.
 */
#include "ShownPath.h"

#include <cstdio>

std::string ShownPath(const std::string& path)
{
    bool plain = true;
    for (const char c : path)
        plain = plain && static_cast<unsigned char>(c) >= ' ' && c != '\x7f' && c != '\'' && c != '\\';
    if (plain)
        return path;
    // The backslash is escaped as well, so a line end, shown as \n, differs from a backslash
    // followed by n, shown as \\n.
    std::string shown = "'";
    for (const char c : path) {
        switch (c) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        case '\\': shown += "\\\\"; break;
        case '\'': shown += "\\'"; break;
        default:
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
                // Room for \x, two digits and the closing null.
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
