#include "MessageLayout.h"

#include "TinyFont.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr int LargeScale = 2;
constexpr int LineGap = 1;

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n' || ch == '|')
            lines.emplace_back();
        else
            lines.back() += char(std::toupper(static_cast<unsigned char>(ch)));
    }
    return lines;
}

std::string Shown(char ch)
{
    const auto code = static_cast<unsigned char>(ch);
    if (code < ' ' || code >= 0x7F)
        return "a character beyond ASCII or a control character";
    return std::string("'") + ch + "'";
}

std::string Blocks(int count) { return std::to_string(count) + (count == 1 ? " block" : " blocks"); }

} // namespace

LaidOutText LayOutText(int share, std::string_view text)
{
    LaidOutText result;
    const MessagePlace& place = MessagePlaces[std::size_t(share - 1)];
    const std::vector<std::string> lines = SplitLines(text);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (char ch : lines[i]) {
            if (GlyphIndex(ch) < 0) {
                result.Problem = "line " + std::to_string(i + 1) + " has " + Shown(ch)
                    + ", which the font lacks (it has A to Z, 0 to 9, space and . , ! ? - : / +)";
                return result;
            }
        }
        const int width = TextWidth(lines[i], 1);
        if (width > MaxBlockCols) {
            result.Problem = "line " + std::to_string(i + 1) + " is " + Blocks(width - MaxBlockCols)
                + " too wide (" + std::to_string(width) + " of " + std::to_string(MaxBlockCols)
                + "; at most 12 characters a line)";
            return result;
        }
    }

    const int firstScale = TextWidth(lines[0], LargeScale) <= MaxBlockCols ? LargeScale : 1;
    const int smallLines = int(lines.size()) - 1;
    const int smallHeight = smallLines * (TextHeight(1) + LineGap) - LineGap;
    const int smallTop = std::min(place.SmallY, MaxBlockRows - smallHeight);
    const int firstHeight = TextHeight(firstScale);
    const int firstTop = smallLines == 0 ? std::min(place.LargeY, MaxBlockRows - firstHeight)
                                         : std::min(place.LargeY, smallTop - LineGap - firstHeight);
    if (firstTop < 0) {
        result.Problem = "the " + std::to_string(lines.size()) + " lines are " + Blocks(-firstTop)
            + " too tall (" + std::to_string(MaxBlockRows - firstTop) + " of " + std::to_string(MaxBlockRows) + ")";
        return result;
    }

    DrawText(result.Blocks, lines[0], std::min(place.LargeX, MaxBlockCols - TextWidth(lines[0], firstScale)),
             firstTop, firstScale);
    for (int i = 1; i <= smallLines; ++i) {
        const std::string& line = lines[std::size_t(i)];
        DrawText(result.Blocks, line, std::min(place.SmallX, MaxBlockCols - TextWidth(line, 1)),
                 smallTop + (i - 1) * (TextHeight(1) + LineGap), 1);
    }
    return result;
}
