#include "MessageLayout.h"

#include "MessageText.h"
#include "TinyFont.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int LargeScale = 2;
constexpr int LineGap = 1;
// The white kept between a text and the grid's edge, on every side: a letter
// at the very edge would be cut by whatever frames the share.
constexpr int Margin = 1;
constexpr int InnerCols = MaxBlockCols - 2 * Margin;
constexpr int InnerRows = MaxBlockRows - 2 * Margin;

std::string Blocks(int count) { return std::to_string(count) + (count == 1 ? " block" : " blocks"); }

} // namespace

LaidOutText LayOutText(int share, std::string_view text)
{
    LaidOutText result;
    const MessagePlace& place = MessagePlaces[std::size_t(share - 1)];
    MessageLines read = ReadMessageLines(text);
    if (!read.Problem.empty()) {
        result.Problem = std::move(read.Problem);
        return result;
    }
    const std::vector<std::u32string>& lines = read.Lines;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (char32_t ch : lines[i]) {
            if (GlyphIndex(ch) < 0) {
                result.Problem = "line " + std::to_string(i + 1) + " has " + CharacterShown(ch)
                    + ", which the font lacks (it has A to Z, Ä, Ö, Ü, ß, 0 to 9, space and . , ! ? - : / +)";
                return result;
            }
        }
        const int width = TextWidth(lines[i], 1);
        if (width > InnerCols) {
            result.Problem = "line " + std::to_string(i + 1) + " is " + Blocks(width - InnerCols)
                + " too wide (" + std::to_string(width) + " of " + std::to_string(InnerCols)
                + "; at most 12 characters a line)";
            return result;
        }
    }

    // A place too far right moves left, never past the margin.
    const auto left = [](int wanted, int width) { return std::max(Margin, std::min(wanted, Margin + InnerCols - width)); };
    const int firstScale = TextWidth(lines[0], LargeScale) <= InnerCols ? LargeScale : 1;
    const int smallLines = int(lines.size()) - 1;
    const int smallHeight = smallLines * (TextHeight(1) + LineGap) - LineGap;
    const int bottom = Margin + InnerRows;
    const int smallTop = std::min(place.SmallY, bottom - smallHeight);
    const int firstHeight = TextHeight(firstScale);
    // The lowest the first line may start at and stay above the small lines.
    const int firstLowest = smallLines == 0 ? bottom - firstHeight : smallTop - LineGap - firstHeight;
    if (firstLowest < Margin) {
        result.Problem = "the " + std::to_string(lines.size()) + " lines are " + Blocks(Margin - firstLowest)
            + " too tall (" + std::to_string(bottom - firstLowest) + " of " + std::to_string(InnerRows) + ")";
        return result;
    }
    const int firstTop = std::clamp(place.LargeY, Margin, firstLowest);

    DrawText(result.Blocks, lines[0], left(place.LargeX, TextWidth(lines[0], firstScale)), firstTop, firstScale);
    for (int i = 1; i <= smallLines; ++i) {
        const std::u32string& line = lines[std::size_t(i)];
        DrawText(result.Blocks, line, left(place.SmallX, TextWidth(line, 1)),
                 smallTop + (i - 1) * (TextHeight(1) + LineGap), 1);
    }
    return result;
}
