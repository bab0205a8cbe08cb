// The key encrypt makes without a seed must be as random as a one-time pad:
// every block's bit independent of its neighbours'. Each share shows the key
// wherever its message is white, so a key whose neighbouring blocks mostly
// agree leaves far fewer random bits than blocks.

#include "RandomKey.h"
#include "SampleFaxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct KeyCounts {
    double Black = 0; // share of black blocks
    double SameRight = 0; // share of blocks equal to their right neighbour
    double SameBelow = 0; // ... to the one below
    double SameAsOther = 0; // share of blocks equal in another key
};

KeyCounts Count(const BlockGrid& key, const BlockGrid& other)
{
    int black = 0, right = 0, below = 0, same = 0;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            black += key(c, r) ? 1 : 0;
            same += key(c, r) == other(c, r) ? 1 : 0;
            if (c + 1 < MaxBlockCols)
                right += key(c, r) == key(c + 1, r) ? 1 : 0;
            if (r + 1 < MaxBlockRows)
                below += key(c, r) == key(c, r + 1) ? 1 : 0;
        }
    const double blocks = MaxBlockCols * MaxBlockRows;
    return {black / blocks, right / double((MaxBlockCols - 1) * MaxBlockRows),
            below / double(MaxBlockCols * (MaxBlockRows - 1)), same / blocks};
}

// Over 4,256 blocks a fair bit's share lies within 0.5 +- 0.008 in two of
// three keys; 40 to 60 % is more than twelve times that, so a sound key
// never fails, and one with runs or a bias always does.
void ExpectRandomKeys(const std::function<BlockGrid(int)>& makeKey)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("key " + std::to_string(round));
        const BlockGrid key = makeKey(2 * round);
        const KeyCounts counts = Count(key, makeKey(2 * round + 1));
        EXPECT_GT(counts.Black, 0.4);
        EXPECT_LT(counts.Black, 0.6);
        EXPECT_GT(counts.SameRight, 0.4);
        EXPECT_LT(counts.SameRight, 0.6);
        EXPECT_GT(counts.SameBelow, 0.4);
        EXPECT_LT(counts.SameBelow, 0.6);
        EXPECT_GT(counts.SameAsOther, 0.4);
        EXPECT_LT(counts.SameAsOther, 0.6);
        // Nor do blocks further apart in the order the bits are made: a bit
        // source spread over several blocks repeats at some distance.
        for (std::size_t lag = 1; lag <= 160; ++lag) {
            int same = 0;
            for (std::size_t i = 0; i + lag < key.Cells.size(); ++i)
                same += key.Cells[i] == key.Cells[i + lag] ? 1 : 0;
            const double share = same / double(key.Cells.size() - lag);
            EXPECT_GT(share, 0.4) << "blocks " << lag << " apart";
            EXPECT_LT(share, 0.6) << "blocks " << lag << " apart";
        }
    }
}

TEST(RandomKey, NeighbouringBlocksAgreeAboutHalfTheTime)
{
    ExpectRandomKeys([](int) { return RandomKey(); });
}

TEST(RandomKey, SeededKeysAreAsRandom)
{
    ExpectRandomKeys([](int seed) { return MakeSampleKey(std::uint64_t(seed) * 7919 + 1); });
}

} // namespace
