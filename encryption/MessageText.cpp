#include "MessageText.h"

#include <cstdio>

namespace {

bool Continues(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// The character at `text[at]` and its length in bytes; length 0 when the
// bytes there are not a character of UTF-8 (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a code point past
// U+10FFFF).
std::pair<char32_t, std::size_t> NextCharacter(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong below U+0800
        high = lead == 0xED ? 0x9F : 0xBF; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // overlong below U+10000
        high = lead == 0xF4 ? 0x8F : 0xBF; // past U+10FFFF
    } else {
        return {0, 0};
    }
    if (!Continues(byte(1), low, high))
        return {0, 0};
    char32_t ch = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!Continues(byte(i)))
            return {0, 0};
        ch = (ch << 6) | (byte(i) & 0x3F);
    }
    return {ch, length};
}

char32_t Capital(char32_t ch)
{
    if (ch >= U'a' && ch <= U'z')
        return ch - U'a' + U'A';
    switch (ch) {
    case U'ä': return U'Ä';
    case U'ö': return U'Ö';
    case U'ü': return U'Ü';
    case U'ẞ': return U'ß';
    default: return ch;
    }
}

std::string Utf8(char32_t ch)
{
    std::string bytes;
    if (ch < 0x80) {
        bytes += char(ch);
    } else if (ch < 0x800) {
        bytes += char(0xC0 | (ch >> 6));
        bytes += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        bytes += char(0xE0 | (ch >> 12));
        bytes += char(0x80 | ((ch >> 6) & 0x3F));
        bytes += char(0x80 | (ch & 0x3F));
    } else {
        bytes += char(0xF0 | (ch >> 18));
        bytes += char(0x80 | ((ch >> 12) & 0x3F));
        bytes += char(0x80 | ((ch >> 6) & 0x3F));
        bytes += char(0x80 | (ch & 0x3F));
    }
    return bytes;
}

std::string CodePoint(char32_t ch)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(ch));
    return code;
}

} // namespace

MessageLines ReadMessageLines(std::string_view text)
{
    MessageLines result;
    result.Lines.emplace_back();
    for (std::size_t at = 0; at < text.size();) {
        const auto [ch, length] = NextCharacter(text, at);
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(text[at])));
            result.Problem = "line " + std::to_string(result.Lines.size()) + " has the byte " + byte
                + ", which is not UTF-8 (a text is read as UTF-8)";
            return result;
        }
        if (ch == U'\n' || ch == U'|')
            result.Lines.emplace_back();
        else
            result.Lines.back() += Capital(ch);
        at += length;
    }
    return result;
}

std::string CharacterShown(char32_t ch)
{
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return "the control character " + CodePoint(ch);
    if (ch < 0x80)
        return "'" + Utf8(ch) + "'";
    return "'" + Utf8(ch) + "' (" + CodePoint(ch) + ")";
}
