/*
 * Builds a share set from a seed: six-bit-free random draws choose a message for each share, a
 * separately seeded key is made, and the shares are encrypted from both. One generator is passed
 * by reference through all the messages, so each message depends on the draws made before it.
 * Changing the number or order of draws therefore changes the sets that existing seeds give.
 * Encryption comes last because it reads both the key and the messages.
 */
#include "GeneratedSets.h"

#include "MessageLayout.h"
#include "SampleFaxes.h"
#include "SplitMix64.h"

#include <string>

namespace {

constexpr std::string_view Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

class Draw {
public:
    explicit Draw(std::uint64_t seed)
        : state_(seed)
    {
    }
    // Both ends are included, and low must not exceed high: Between(3, 6) adds a remainder of 0 to
    // 3 to 3.
    int Between(int low, int high) { return low + int(NextRandom(state_) % std::uint64_t(high - low + 1)); }
    bool OneIn(int n) { return Between(1, n) == 1; }

    std::string Word(int low, int high)
    {
        std::string word;
        for (int length = Between(low, high); length > 0; --length)
            word += Characters[std::size_t(Between(0, int(Characters.size()) - 1))];
        return word;
    }
    // Words of a small line, a space now and then.
    std::string Line(int low, int high)
    {
        std::string line;
        // The first and last characters are never spaces. OneIn is not reached for them, so they
        // take one draw fewer than an inner letter.
        for (int length = Between(low, high), i = 0; i < length; ++i)
            line += i > 0 && i + 1 < length && OneIn(5) ? ' ' : Characters[std::size_t(Between(0, 35))];
        return line;
    }

private:
    std::uint64_t state_;
};

std::string TextFor(SetKind kind, Draw& draw)
{
    if (kind == SetKind::DenseTexts) {
        std::string text = draw.Word(5, 6);
        for (int line = 0; line < 4; ++line)
            text += "|" + draw.Line(9, 12);
        return text;
    }
    return draw.Word(3, 6) + "|" + draw.Line(5, 12);
}

// Every black block also blackens its right, lower and lower-right
// neighbours: strokes one block wider.
BlockGrid Bold(const BlockGrid& text)
{
    // Blocks are read from the unchanged text and set in the copy; reading the copy would spread
    // each new block onward again.
    BlockGrid bold = text;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            if (text(c, r))
                for (int dc = 0; dc <= 1; ++dc)
                    for (int dr = 0; dr <= 1; ++dr)
                        if (c + dc < MaxBlockCols && r + dr < MaxBlockRows)
                            bold(c + dc, r + dr) = true;
    return bold;
}

// Two to four ellipses, filled or as rings.
BlockGrid Picture(Draw& draw)
{
    BlockGrid picture;
    for (int shapes = draw.Between(2, 4); shapes > 0; --shapes) {
        const int cx = draw.Between(0, MaxBlockCols - 1);
        const int cy = draw.Between(0, MaxBlockRows - 1);
        const int rx = draw.Between(3, 12);
        const int ry = draw.Between(3, 10);
        const bool ring = draw.OneIn(2);
        for (int c = 0; c < MaxBlockCols; ++c) {
            for (int r = 0; r < MaxBlockRows; ++r) {
                const double d = double((c - cx) * (c - cx)) / (rx * rx) + double((r - cy) * (r - cy)) / (ry * ry);
                // A ring leaves out the middle, where d is below 0.45. With rx = 10, on the centre
                // row, 6 blocks out gives 0.36 and stays white, 7 gives 0.49 and turns black.
                if (d <= 1.0 && (!ring || d >= 0.45))
                    picture(c, r) = true;
            }
        }
    }
    return picture;
}

BlockGrid MessageFor(SetKind kind, int share, Draw& draw)
{
    if (kind == SetKind::Pictures)
        return Picture(draw);
    // A text the layout reports a problem with is dropped and another drawn; the generator has
    // moved on, so the next try starts from a new state.
    for (;;) {
        const LaidOutText text = LayOutText(share, TextFor(kind, draw));
        if (text.Problem.empty())
            return kind == SetKind::BoldTexts ? Bold(text.Blocks) : text.Blocks;
    }
}

} // namespace

std::string_view KindName(SetKind kind)
{
    switch (kind) {
    case SetKind::ShortTexts:
        return "short texts";
    case SetKind::BoldTexts:
        return "bold texts";
    case SetKind::DenseTexts:
        return "dense texts";
    case SetKind::Pictures:
        return "pictures";
    }
    return "";
}

GeneratedSet MakeGeneratedSet(SetKind kind, std::uint64_t seed)
{
    GeneratedSet set;
    Draw draw(seed * 0x9E3779B97F4A7C15ULL + std::uint64_t(kind));
    for (int share = 1; share <= FaxCount; ++share)
        set.Messages[share] = MessageFor(kind, share, draw);
    // The kind goes into the bits from 32 up, and the key does not depend on how many draws the
    // messages took.
    set.Key = MakeSampleKey(seed ^ (std::uint64_t(kind) << 32));
    EncryptKnownSet(set);
    return set;
}
