#include "Quoting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// What a terminal would obey or show as something else is written out;
// letters beyond ASCII, in valid UTF-8, stay as they are.
TEST(QuotingTest, WritesOutWhatATerminalObeysAndKeepsLetters)
{
    const std::pair<std::string, std::string> cases[]{
        {"Fäxe Факс", "Fäxe Факс"}, // letters: unquoted
        {"a\x1b[2Jb", "'a\\x1b[2Jb'"}, // ESC, a C0 control
        {"a\xc2\x85"
         "b",
         "'a\\u0085b'"}, // NEL, the first C1 controls
        {"a\xc2\x9f", "'a\\u009f'"}, // and the last
        {"\xc2\xa0", "\xc2\xa0"}, // U+00A0 is no control
        {"abc\xe2\x80\x8f", "'abc\\u200f'"}, // right-to-left mark
        {"\xe2\x80\xaa\xe2\x80\xae", "'\\u202a\\u202e'"}, // embedding, override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "'\\u2066x\\u2069'"}, // isolates
        {"\xe2\x80\x8dok", "\xe2\x80\x8dok"}, // a joiner turns nothing
        {"a\xff", "'a\\xff'"}, // no UTF-8
        {"\xc0\xaf", "'\\xc0\\xaf'"}, // overlong "/"
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"}, // a surrogate
        {"\xe2\x80", "'\\xe2\\x80'"}, // cut short
        {"it's", "'it\\'s'"},
    };
    for (const auto& [path, shown] : cases)
        EXPECT_EQ(ShownPath(path), shown) << path;
}

} // namespace
