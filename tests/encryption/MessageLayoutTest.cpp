#include "MessageLayout.h"
#include "TinyFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
    std::string Text;
    int X, Y, Scale;
};

// Where the lines of a text land when the places of its message do not fit
// them as they are: moved left to end at the right edge, moved up from the
// bottom pushing the first line up, a first line too wide for large letters
// drawn small.
TEST(MessageLayout, LinesMoveInsideTheGridFromTheirMessagesPlaces)
{
    struct Case {
        int Share;
        std::string Text;
        std::vector<Line> Lines;
    };
    const std::vector<Case> cases{
        {1, "KOMMT\nUM 9 UHR", {{"KOMMT", 15, 4, 2}, {"UM 9 UHR", 28, 41, 1}}},
        {4, "STOPS|X", {{"STOPS", 18, 0, 2}, {"X", 3, 39, 1}}},
        {6, "hi|A|B|C", {{"HI", 2, 18, 2}, {"A", 5, 33, 1}, {"B", 5, 41, 1}, {"C", 5, 49, 1}}},
        {2, "LONGWORD", {{"LONGWORD", 0, 22, 1}}},
        {5, "ABCDEFGHIJKL|", {{"ABCDEFGHIJKL", 5, 18, 1}}},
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

} // namespace
