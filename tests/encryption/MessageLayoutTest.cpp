#include "MessageLayout.h"
#include "MessageText.h"
#include "TinyFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
    std::u32string Text;
    int X, Y, Scale;
};

// Where the lines of a text land when the places of its message do not fit
// them as they are: moved left to end at the right margin, moved up from the
// bottom margin pushing the first line up, a first line too wide for large
// letters drawn small, a first line pushed up to the top margin.
TEST(MessageLayout, LinesMoveInsideTheGridFromTheirMessagesPlaces)
{
    struct Case {
        int Share;
        std::string Text;
        std::vector<Line> Lines;
    };
    const std::vector<Case> cases{
        {1, "KOMMT\nUM 9 UHR", {{U"KOMMT", 15, 3, 2}, {U"UM 9 UHR", 26, 41, 1}}},
        {4, "STOPS|X", {{U"STOPS", 17, 1, 2}, {U"X", 7, 36, 1}}},
        {6, "hi|A|B|C", {{U"HI", 3, 17, 2}, {U"A", 7, 32, 1}, {U"B", 7, 40, 1}, {U"C", 7, 48, 1}}},
        {2, "LONGWORD", {{U"LONGWORD", 1, 22, 1}}},
        {5, "ABCDEFGHIJKL|", {{U"ABCDEFGHIJKL", 4, 18, 1}}},
        {2, "grüße|äöü ẞ", {{U"GRÜßE", 1, 22, 2}, {U"ÄÖÜ ß", 40, 48, 1}}},
        {1,
         "A|B|C|D|E|F",
         {{U"A", 15, 1, 2},
          {U"B", 26, 16, 1},
          {U"C", 26, 24, 1},
          {U"D", 26, 32, 1},
          {U"E", 26, 40, 1},
          {U"F", 26, 48, 1}}},
        {3, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        BlockGrid expected;
        for (const Line& line : c.Lines)
            DrawText(expected, line.Text, line.X, line.Y, line.Scale);
        const LaidOutText laidOut = LayOutText(c.Share, c.Text);
        EXPECT_EQ(laidOut.Problem, "");
        EXPECT_TRUE(laidOut.Blocks == expected);
    }
}

// However a text is placed, pushed or widened, the outermost block rows and
// columns stay white: the largest texts the layout takes, at every message's
// places.
TEST(MessageLayout, EveryTextKeepsABlockOfWhiteToTheEdges)
{
    const std::vector<std::string> texts{
        "WWWWWW", // the widest large line
        "MMMMMMMMMMMM", // the widest small line
        "WWWWWW|MMMMMMMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM", // the tallest
        "MMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM|MMMMMMMMMMMM",
        "ÄÖÜßÄÖ|ÜÜÜÜÜÜÜÜÜÜÜÜ",
    };
    for (int share = 1; share <= FaxCount; ++share)
        for (const std::string& text : texts) {
            SCOPED_TRACE("message " + std::to_string(share) + ": " + text);
            const LaidOutText laidOut = LayOutText(share, text);
            ASSERT_EQ(laidOut.Problem, "");
            int black = 0;
            for (int c = 0; c < MaxBlockCols; ++c)
                for (int r = 0; r < MaxBlockRows; ++r) {
                    black += laidOut.Blocks(c, r);
                    const bool edge = c == 0 || r == 0 || c == MaxBlockCols - 1 || r == MaxBlockRows - 1;
                    if (edge) {
                        EXPECT_FALSE(laidOut.Blocks(c, r)) << "block (" << c << ", " << r << ")";
                    }
                }
            EXPECT_GT(black, 0);
        }
}

// Every refusal names what it refuses: the character the font lacks as it
// was typed (with its code point beyond ASCII), a control character by its
// code point, a byte that is not UTF-8 by its value; the sizes by how much.
TEST(MessageLayout, RefusalsNameTheCharacterOrSayByHowMuch)
{
    const std::string fontHas = ", which the font lacks (it has A to Z, Ä, Ö, Ü, ß, 0 to 9, space and . , ! ? - : / +)";
    const std::pair<std::string, std::string> cases[]{
        {"50%", "line 1 has '%'" + fontHas},
        {"OK|CAFÉ", "line 2 has 'É' (U+00C9)" + fontHas},
        {"OK|é", "line 2 has 'é' (U+00E9)" + fontHas},
        {"GRÜSSE|AUS KÖLN €", "line 2 has '€' (U+20AC)" + fontHas},
        {"SMILE 😀", "line 1 has '😀' (U+1F600)" + fontHas},
        {"TAB\tHERE", "line 1 has the control character U+0009" + fontHas},
        {"NEL\xC2\x85", "line 1 has the control character U+0085" + fontHas},
        {"A|B|GR\xDCN", "line 3 has the byte 0xDC, which is not UTF-8 (a text is read as UTF-8)"},
        {"CUT \xC3", "line 1 has the byte 0xC3, which is not UTF-8 (a text is read as UTF-8)"},
        {"\xC3|A", "line 1 has the byte 0xC3, which is not UTF-8 (a text is read as UTF-8)"},
        {"LONG \xC0\x80", "line 1 has the byte 0xC0, which is not UTF-8 (a text is read as UTF-8)"},
        {"HALF \xED\xA0\x80", "line 1 has the byte 0xED, which is not UTF-8 (a text is read as UTF-8)"},
        {"FAR \xF4\x90\x80\x80", "line 1 has the byte 0xF4, which is not UTF-8 (a text is read as UTF-8)"},
        {"ABCDEFGHIJKLM", "line 1 is 3 blocks too wide (77 of 74; at most 12 characters a line)"},
        {"ÄÖÜßÄÖÜßÄÖÜßÄ", "line 1 is 3 blocks too wide (77 of 74; at most 12 characters a line)"},
        {"A|B|C|D|E|F|G", "the 7 lines are 8 blocks too tall (62 of 54)"},
        {"ABCDEFG|B|C|D|E|F|G", "the 7 lines are 1 block too tall (55 of 54)"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LayOutText(3, text).Problem, problem);
    }
}

TEST(MessageText, SplitsLinesAndMakesSmallLettersCapitals)
{
    const MessageLines read = ReadMessageLines("grüße aus köln|\nÄÖÜ ẞ äöü 1+2");
    EXPECT_EQ(read.Problem, "");
    EXPECT_EQ(read.Lines, (std::vector<std::u32string>{U"GRÜßE AUS KÖLN", U"", U"ÄÖÜ ß ÄÖÜ 1+2"}));
}

} // namespace
