#include "Quoting.h"

#include <cstdio>

namespace {

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < ' ' || c == '\x7f';
}

// The length of the character of valid UTF-8 at the start of `text` and its
// code, or 0 when `text` starts with a byte that begins none.
std::size_t Utf8Character(std::string_view text, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || text.size() < length)
        return 0;
    code = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Characters beyond ASCII that a terminal takes as commands (the C1
// controls, U+009B starting an escape sequence) or that turn the direction
// of what follows (marks, embeddings, overrides, isolates), so that a name
// could show as another.
bool IsHidingCharacter(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

// Whether the text at the start of `text` must be written out, and how many
// bytes that takes: a control character, a byte that is no UTF-8, or one of
// the characters above.
std::size_t HiddenLength(std::string_view text, char32_t& code)
{
    if (static_cast<unsigned char>(text[0]) < 0x80)
        return IsControl(text[0]) ? 1 : 0;
    const std::size_t length = Utf8Character(text, code);
    if (length == 0)
        return 1; // a byte of its own, written as \xNN
    return IsHidingCharacter(code) ? length : 0;
}

} // namespace

std::string Quoted(std::string_view text)
{
    std::string shown = "'";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
        case '\n':
            shown += "\\n";
            ++i;
            continue;
        case '\r':
            shown += "\\r";
            ++i;
            continue;
        case '\t':
            shown += "\\t";
            ++i;
            continue;
        case '\\':
            shown += "\\\\";
            ++i;
            continue;
        case '\'':
            shown += "\\'";
            ++i;
            continue;
        default:
            break;
        }
        char32_t code = 0;
        const std::size_t hidden = HiddenLength(text.substr(i), code);
        char written[12];
        if (hidden > 1) {
            std::snprintf(written, sizeof written, "\\u%04x", unsigned(code));
            shown += written;
            i += hidden;
        } else if (hidden == 1) {
            std::snprintf(written, sizeof written, "\\x%02x", static_cast<unsigned char>(c));
            shown += written;
            ++i;
        } else {
            // A character of valid UTF-8 stays whole.
            std::size_t length = 1;
            if (static_cast<unsigned char>(c) >= 0x80)
                length = Utf8Character(text.substr(i), code);
            shown += text.substr(i, length);
            i += length;
        }
    }
    return shown + "'";
}

std::string ShownPath(std::string_view path)
{
    for (std::size_t i = 0; i < path.size();) {
        char32_t code = 0;
        if (path[i] == '\'' || path[i] == '\\' || HiddenLength(path.substr(i), code) > 0)
            return Quoted(path);
        i += static_cast<unsigned char>(path[i]) < 0x80 ? 1 : Utf8Character(path.substr(i), code);
    }
    return std::string(path);
}
