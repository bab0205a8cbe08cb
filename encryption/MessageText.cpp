#include "MessageText.h"

#include "MessageWords.h"

#include <utf8.h>

#include <cstdio>
#include <iterator>

namespace {

char32_t Capital(char32_t ch)
{
    if (ch >= U'a' && ch <= U'z')
        return ch - U'a' + U'A';
    switch (ch) {
    case U'ä':
        return U'Ä';
    case U'ö':
        return U'Ö';
    case U'ü':
        return U'Ü';
    case U'ẞ':
        return U'ß';
    default:
        return ch;
    }
}

std::string Utf8(char32_t ch)
{
    std::string bytes;
    utf8::append(ch, std::back_inserter(bytes));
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
    // Read up to the first byte that does not begin a character of UTF-8 (a
    // stray continuation byte, a sequence cut short, an overlong form, a
    // surrogate, a code point past U+10FFFF); that byte is named with its
    // line.
    const auto invalid = utf8::find_invalid(text.begin(), text.end());
    for (auto at = text.begin(); at != invalid;) {
        const char32_t ch = utf8::unchecked::next(at);
        if (ch == U'\n' || ch == U'|')
            result.Lines.emplace_back();
        else
            result.Lines.back() += Capital(ch);
    }
    if (invalid != text.end()) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(*invalid)));
        result.Problem = Fill(MessageWord("line {1} has the byte {2}, which is not UTF-8 (a text is read as UTF-8)"),
                              {std::to_string(result.Lines.size()), byte});
    }
    return result;
}

std::string CharacterShown(char32_t ch)
{
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return Fill(MessageWord("the control character {1}"), {CodePoint(ch)});
    if (ch < 0x80)
        return "'" + Utf8(ch) + "'";
    return "'" + Utf8(ch) + "' (" + CodePoint(ch) + ")";
}
