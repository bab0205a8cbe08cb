#include "SampleFaxes.h"

#include "PixelFileWriter.h"
#include "SplitMix64.h"
#include "FaxeFileNames.h"
#include "TinyFont.h"

#include <array>
#include <string_view>

namespace {

struct TextLine {
    std::string_view Text;
    int X, Y, Scale;
};

struct Message {
    std::array<TextLine, 2> Lines;
};

// A large word (2 x 2 blocks per font pixel) over a smaller line per fax. The
// foil recovers the reference's text only where no other message is black, so
// the positions were picked to keep that overlap small: about 85 to 92 percent
// of each message's black blocks lie under no other message's text, and the
// thin small lines lose less than the thick words.
constexpr std::array<Message, FaxCount> Layout{{
    {{{{"KOMMT", 15, 4, 2}, {"UM 9 UHR", 28, 41, 1}}}},
    {{{{"GELD", 0, 22, 2}, {"IST DA", 34, 48, 1}}}},
    {{{{"MEET", 1, 2, 2}, {"DOCK 4", 0, 46, 1}}}},
    {{{{"STOP", 29, 0, 2}, {"PLAN B!", 3, 39, 1}}}},
    {{{{"CODE", 29, 18, 2}, {"17:30", 47, 33, 1}}}},
    {{{{"HALLO", 2, 25, 2}, {"ALLES OK?", 5, 49, 1}}}},
}};

constexpr bool FitsOnGrid(const TextLine& line)
{
    return CanWrite(line.Text) && line.Scale >= 1 && line.X >= 0 && line.Y >= 0
        && line.X + TextWidth(line.Text, line.Scale) <= MaxBlockCols
        && line.Y + TextHeight(line.Scale) <= MaxBlockRows;
}

constexpr bool LayoutFits()
{
    for (const Message& message : Layout) {
        for (const TextLine& line : message.Lines) {
            if (!FitsOnGrid(line))
                return false;
        }
    }
    return true;
}

static_assert(LayoutFits(), "a sample message has a character without a glyph or leaves the block grid");

} // namespace

BlockGrid MakeSampleKey(std::uint64_t seed)
{
    BlockGrid key;
    std::uint64_t state = seed;
    std::uint64_t bits = 0;
    int bitsLeft = 0;
    for (int x = 0; x < MaxBlockCols; ++x) {
        for (int y = 0; y < MaxBlockRows; ++y) {
            if (bitsLeft == 0) {
                bits = NextRandom(state);
                bitsLeft = 64;
            }
            key(x, y) = (bits & 1U) != 0;
            bits >>= 1;
            --bitsLeft;
        }
    }
    return key;
}

PixelGrid ExpandBlocks(const BlockGrid& blocks)
{
    PixelGrid pixels;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            DrawBlock(pixels, c, r, blocks(c, r));
    return pixels;
}

SampleSet MakeSampleSet(std::uint64_t seed)
{
    SampleSet set;
    set.Key = MakeSampleKey(seed);
    for (int share = 1; share <= FaxCount; ++share) {
        const Message& message = Layout[std::size_t(share - 1)];
        BlockGrid& text = set.Messages[share];
        std::string& caption = set.Texts[share];
        for (const TextLine& line : message.Lines) {
            DrawText(text, line.Text, line.X, line.Y, line.Scale);
            if (!caption.empty())
                caption += '\n';
            caption += line.Text;
        }
        BlockGrid bits;
        for (std::size_t i = 0; i < bits.Cells.size(); ++i)
            bits.Cells[i] = set.Key.Cells[i] != text.Cells[i];
        set.Shares[share] = ExpandBlocks(bits);
    }
    return set;
}

void WriteSampleSet(const SampleSet& set, const std::string& folder)
{
    for (int share = 1; share <= FaxCount; ++share) {
        WritePixelFile(ShareFileName(share, folder), set.Shares[share], MaxPixelCols, MaxPixelRows);
    }
}
