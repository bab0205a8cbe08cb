#include "GeneratedSets.h"
#include "KeyRecovery.h"
#include "SampleFaxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

PerShare<BlockGrid> Encrypt(const BlockGrid& key, const PerShare<BlockGrid>& messages)
{
    PerShare<BlockGrid> shares;
    for (int share = 1; share <= FaxCount; ++share)
        for (std::size_t i = 0; i < key.Cells.size(); ++i)
            shares[share].Cells[i] = key.Cells[i] != messages[share].Cells[i];
    return shares;
}

int WrongBlocks(const BlockGrid& estimate, const BlockGrid& key)
{
    int wrong = 0;
    for (std::size_t i = 0; i < key.Cells.size(); ++i)
        wrong += estimate.Cells[i] != key.Cells[i];
    return wrong;
}

void FillRect(BlockGrid& grid, int c0, int r0, int cols, int rows)
{
    for (int c = c0; c < c0 + cols; ++c)
        for (int r = r0; r < r0 + rows; ++r)
            grid(c, r) = true;
}

TEST(EstimateKey, FindsTheSampleSetsKeyExactly)
{
    const auto set = std::make_unique<SampleSet>(MakeSampleSet());
    PerShare<BlockGrid> shares;
    for (int share = 1; share <= FaxCount; ++share)
        shares[share] = Encrypt(set->Key, set->Messages)[share];
    const KeyEstimate estimate = EstimateKey(shares, MaxBlockCols, MaxBlockRows);
    EXPECT_EQ(WrongBlocks(estimate.Key, set->Key), 0);
    for (int share = 1; share <= FaxCount; ++share)
        EXPECT_EQ(ReadMessage(shares[share], estimate.Key), set->Messages[share]) << "message " << share;
}

// Three bold strokes cross at the same 2 x 2 blocks: there, three messages
// are black either way, and only the strokes running on tell the key. With
// the key bits there set, "fewer messages black" starts with the wrong
// reading, and a single block flipped alone would break the strokes in
// both readings: only the four together come right.
TEST(EstimateKey, ThreeStrokesCrossingOverTwoBlocksInARowAreReadRight)
{
    PerShare<BlockGrid> messages;
    FillRect(messages[1], 20, 30, 30, 2); // across
    FillRect(messages[2], 34, 15, 2, 30); // down
    FillRect(messages[3], 20, 20, 30, 12); // a filled box the crossing lies in
    BlockGrid key = MakeSampleKey(7);
    FillRect(key, 34, 30, 2, 2);
    const KeyEstimate estimate = EstimateKey(Encrypt(key, messages), MaxBlockCols, MaxBlockRows);
    EXPECT_EQ(WrongBlocks(estimate.Key, key), 0);
}

TEST(EstimateKey, ShortTextSetsComeOutExact)
{
    // At most one of these twenty sets may keep a wrong block.
    int inexact = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const GeneratedSet set = MakeGeneratedSet(SetKind::ShortTexts, seed);
        const KeyEstimate estimate = EstimateKey(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
        inexact += WrongBlocks(estimate.Key, set.Key) != 0;
    }
    EXPECT_LE(inexact, 1);
}

TEST(EstimateKey, BeatsTheDesignedFoilOnEveryKind)
{
    for (const SetKind kind : SetKinds) {
        SCOPED_TRACE(std::string(KindName(kind)));
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            const GeneratedSet set = MakeGeneratedSet(kind, seed);
            // The designed foil for reference 1: its bits flipped where all
            // five others differ from it.
            BlockGrid foil;
            for (std::size_t i = 0; i < foil.Cells.size(); ++i) {
                bool allDiffer = true;
                for (int share = 2; share <= FaxCount; ++share)
                    allDiffer = allDiffer && set.ShareBlocks[share].Cells[i] != set.ShareBlocks[1].Cells[i];
                foil.Cells[i] = set.ShareBlocks[1].Cells[i] != allDiffer;
            }
            const KeyEstimate estimate = EstimateKey(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
            EXPECT_LT(2 * WrongBlocks(estimate.Key, set.Key), WrongBlocks(foil, set.Key)) << "seed " << seed;
        }
    }
}

TEST(EstimateKey, WorksWithinTheSizeAndLeavesTheRest)
{
    const GeneratedSet set = MakeGeneratedSet(SetKind::ShortTexts, 3);
    const KeyEstimate estimate = EstimateKey(set.ShareBlocks, 75, 50);
    for (int c = 0; c < MaxBlockCols; ++c) {
        for (int r = 0; r < MaxBlockRows; ++r) {
            if (c < 75 && r < 50)
                continue;
            ASSERT_FALSE(estimate.Key(c, r)) << c << "," << r;
            ASSERT_EQ(estimate.Confidence(c, r), 100) << c << "," << r;
        }
    }
    int wrongInside = 0;
    for (int c = 0; c < 75; ++c)
        for (int r = 0; r < 50; ++r)
            wrongInside += estimate.Key(c, r) != set.Key(c, r);
    EXPECT_EQ(wrongInside, 0);
    const KeyEstimate none = EstimateKey(set.ShareBlocks, 0, 0);
    EXPECT_EQ(none.Key, BlockGrid{});
}

// Where many messages are black together the shares tell little, and the
// estimate says so; where the messages are apart it is sure.
TEST(EstimateKey, IsUnsureWhereMessagesCrowdAndSureWhereTheyAreApart)
{
    PerShare<BlockGrid> messages;
    for (int share = 1; share <= 4; ++share)
        FillRect(messages[share], 30, 20, 10, 10); // four filled squares on one another
    FillRect(messages[5], 2, 2, 5, 5);
    FillRect(messages[6], 60, 40, 5, 5);
    const KeyEstimate estimate = EstimateKey(Encrypt(MakeSampleKey(11), messages), MaxBlockCols, MaxBlockRows);
    EXPECT_LT(estimate.Confidence(35, 25), SureConfidence);
    EXPECT_EQ(estimate.Confidence(4, 4), 100);
    EXPECT_EQ(estimate.Confidence(62, 42), 100);
    EXPECT_EQ(estimate.Confidence(50, 10), 100);
}

TEST(ReadMessage, IsTheShareUnderTheKey)
{
    const GeneratedSet set = MakeGeneratedSet(SetKind::Pictures, 2);
    for (int share = 1; share <= FaxCount; ++share)
        EXPECT_EQ(ReadMessage(set.ShareBlocks[share], set.Key), set.Messages[share]);
}

} // namespace
