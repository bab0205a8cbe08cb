/*
 * Turns a message text into black blocks on the grid, or into a Problem saying why it cannot be
 * drawn. The text is split into lines, each line is checked for glyphs and width, and the vertical
 * places are settled from the bottom up. Drawing comes last, because DrawText relies on these
 * checks and makes none itself.
 */
#include "MessageLayout.h"

#include "MessageText.h"
#include "MessageWords.h"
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

} // namespace

LaidOutText LayOutText(int share, std::string_view text)
{
    LaidOutText result;
    // `share` counts from 1 and is not checked here, so the caller must keep it within 1 to
    // FaxCount.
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
                result.Problem = Fill(MessageWord("line {1} has {2}, which the font lacks (it has A to Z, Ä, Ö, Ü, ß, "
                                                  "0 to 9, space and . , ! ? - : / +)"),
                                      {std::to_string(i + 1), CharacterShown(ch)});
                return result;
            }
        }
        // The first line is measured at scale 1 too, since that is the smallest it can be drawn.
        const int width = TextWidth(lines[i], 1);
        if (width > InnerCols) {
            result.Problem =
                Fill(MessageWords("line {1} is {2} block too wide ({3} of {4}; at most 12 characters a line)",
                                  "line {1} is {2} blocks too wide ({3} of {4}; at most 12 characters a line)",
                                  (unsigned long)(width - InnerCols)),
                     {std::to_string(i + 1), std::to_string(width - InnerCols), std::to_string(width),
                      std::to_string(InnerCols)});
            return result;
        }
    }

    // A place too far right moves left, never past the margin.
    const auto left = [](int wanted, int width) {
        return std::max(Margin, std::min(wanted, Margin + InnerCols - width));
    };
    // Five letters at scale 2 take (5 * 6 - 1) * 2 = 58 blocks. The fallback to scale 1 is known
    // to fit from the loop above.
    const int firstScale = TextWidth(lines[0], LargeScale) <= InnerCols ? LargeScale : 1;
    const int smallLines = int(lines.size()) - 1;
    // Two small lines take 2 * (7 + 1) - 1 = 15 rows, the last needing no gap. Without small lines
    // this is -1, but then firstLowest ignores smallTop.
    const int smallHeight = smallLines * (TextHeight(1) + LineGap) - LineGap;
    const int bottom = Margin + InnerRows;
    const int smallTop = std::min(place.SmallY, bottom - smallHeight);
    const int firstHeight = TextHeight(firstScale);
    // The lowest the first line may start at and stay above the small lines.
    const int firstLowest = smallLines == 0 ? bottom - firstHeight : smallTop - LineGap - firstHeight;
    if (firstLowest < Margin) {
        // With firstLowest at -2 and a margin of 1 the lines are 3 blocks too tall, and bottom -
        // firstLowest gives InnerRows + 3 as the height needed.
        result.Problem = Fill(MessageWords("the {1} lines are {2} block too tall ({3} of {4})",
                                           "the {1} lines are {2} blocks too tall ({3} of {4})",
                                           (unsigned long)(Margin - firstLowest)),
                              {std::to_string(lines.size()), std::to_string(Margin - firstLowest),
                               std::to_string(bottom - firstLowest), std::to_string(InnerRows)});
        return result;
    }
    // std::clamp requires its lower bound not to exceed its upper one, which the return above
    // guarantees.
    const int firstTop = std::clamp(place.LargeY, Margin, firstLowest);

    DrawText(result.Blocks, lines[0], left(place.LargeX, TextWidth(lines[0], firstScale)), firstTop, firstScale);
    for (int i = 1; i <= smallLines; ++i) {
        const std::u32string& line = lines[std::size_t(i)];
        DrawText(result.Blocks, line, left(place.SmallX, TextWidth(line, 1)),
                 smallTop + (i - 1) * (TextHeight(1) + LineGap), 1);
    }
    return result;
}
