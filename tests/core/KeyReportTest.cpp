#include "KeyReport.h"
#include "SampleFaxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Two messages apart from each other: message 1 a 3 x 3 square at blocks
// (10..12, 10..12), message 2 a line along row 20 from column 30 to 39; the
// others empty.
struct TwoMessages {
    BlockGrid Key = MakeSampleKey(5);
    PerShare<BlockGrid> Shares;

    TwoMessages()
    {
        PerShare<BlockGrid> messages;
        for (int c = 10; c <= 12; ++c)
            for (int r = 10; r <= 12; ++r)
                messages[1](c, r) = true;
        for (int c = 30; c <= 39; ++c)
            messages[2](c, 20) = true;
        for (int share = 1; share <= FaxCount; ++share)
            for (std::size_t i = 0; i < Key.Cells.size(); ++i)
                Shares[share].Cells[i] = Key.Cells[i] != messages[share].Cells[i];
    }
};

struct Block {
    int C, R;
};

// A wrong key block on a message's ink loses it; one next to its ink, the
// corners included, is a speck beside its text; one far from every message
// is only counted as wrong.
TEST(CompareKey, CountsWrongBlocksAndWhereTheyFallOnEachMessage)
{
    struct Case {
        const char* Name;
        int Cols, Rows;
        std::vector<Block> Flipped;
        int Wrong;
        int Lost1, Specks1, Specks2;
    };
    const std::vector<Case> cases{
        {"the true key", MaxBlockCols, MaxBlockRows, {}, 0, 0, 0, 0},
        {"on, beside (corner) and far",
         MaxBlockCols,
         MaxBlockRows,
         {{11, 11}, {13, 13}, {35, 21}, {60, 50}},
         4,
         1,
         1,
         1},
        {"two blocks from the ink is no speck", MaxBlockCols, MaxBlockRows, {{14, 11}, {35, 22}}, 2, 0, 0, 0},
        {"outside the size", 70, 50, {{11, 11}, {72, 52}, {60, 50}}, 1, 1, 0, 0},
    };
    const TwoMessages set;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BlockGrid key = set.Key;
        for (const Block& block : c.Flipped)
            key(block.C, block.R) = !key(block.C, block.R);
        const KeyComparison comparison = CompareKey(key, set.Key, set.Shares, c.Cols, c.Rows);
        EXPECT_EQ(comparison.Blocks, c.Cols * c.Rows);
        EXPECT_EQ(comparison.Wrong, c.Wrong);
        EXPECT_EQ(comparison.Messages[1].Ink, 9);
        EXPECT_EQ(comparison.Messages[1].Lost, c.Lost1);
        EXPECT_EQ(comparison.Messages[1].Specks, c.Specks1);
        EXPECT_EQ(comparison.Messages[2].Ink, 10);
        EXPECT_EQ(comparison.Messages[2].Lost, 0);
        EXPECT_EQ(comparison.Messages[2].Specks, c.Specks2);
        for (int share = 3; share <= FaxCount; ++share) {
            EXPECT_EQ(comparison.Messages[share].Ink, 0);
            EXPECT_EQ(comparison.Messages[share].Lost, 0);
            EXPECT_EQ(comparison.Messages[share].Specks, 0);
        }
    }
}

// A wrong block at each of the eight places around one block of ink is a
// speck beside it (the ink on its left, right, above, below or at a corner);
// on the ink it is lost; two blocks off it is neither.
TEST(CompareKey, ASpeckIsAWrongBlockAtAnyOfTheEightPlacesAroundTheInk)
{
    struct Case {
        int DC, DR;
        int Lost, Specks;
    };
    const Case cases[]{
        {-1, -1, 0, 1}, {0, -1, 0, 1}, {1, -1, 0, 1}, {-1, 0, 0, 1}, {1, 0, 0, 1},  {-1, 1, 0, 1},
        {0, 1, 0, 1},   {1, 1, 0, 1},  {0, 0, 1, 0},  {2, 0, 0, 0},  {-2, 1, 0, 0}, {0, 2, 0, 0},
    };
    const BlockGrid key = MakeSampleKey(8);
    PerShare<BlockGrid> shares;
    for (int share = 1; share <= FaxCount; ++share)
        shares[share] = key;
    shares[1](20, 20) = !key(20, 20); // message 1: one black block
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.DC) + "," + std::to_string(c.DR));
        BlockGrid wrong = key;
        wrong(20 + c.DC, 20 + c.DR) = !wrong(20 + c.DC, 20 + c.DR);
        const KeyComparison comparison = CompareKey(wrong, key, shares, MaxBlockCols, MaxBlockRows);
        EXPECT_EQ(comparison.Wrong, 1);
        EXPECT_EQ(comparison.Messages[1].Lost, c.Lost);
        EXPECT_EQ(comparison.Messages[1].Specks, c.Specks);
        EXPECT_EQ(comparison.Messages[2].Specks, 0);
    }
}

// An unsure block touches a message's text where the message, read with
// the estimate, has ink on it or next to it.
TEST(FindUnsureBlocks, CountsUnsureBlocksOnOrBesideEachMessagesInk)
{
    const TwoMessages set;
    const auto estimate = std::make_unique<KeyEstimate>();
    estimate->Key = set.Key;
    estimate->Confidence.Cells.fill(100);
    estimate->Confidence(11, 11) = 60; // on message 1
    estimate->Confidence(10, 10) = SureConfidence; // on message 1, but sure enough
    estimate->Confidence(14, 11) = 80; // two blocks from message 1
    estimate->Confidence(40, 21) = 70; // beside message 2, at a corner
    estimate->Confidence(60, 50) = 50; // far from both
    estimate->Confidence(75, 55) = 50; // outside the size below

    const UnsureBlocks all = FindUnsureBlocks(*estimate, set.Shares, MaxBlockCols, MaxBlockRows);
    EXPECT_EQ(all.Blocks, MaxBlockCols * MaxBlockRows);
    EXPECT_EQ(all.Unsure, 5);
    // Blank in all six: everything but the two messages' 9 + 10 blocks, the
    // unsure ones among them; sure or unsure is not what decides it.
    EXPECT_EQ(all.BlankInAllSix, MaxBlockCols * MaxBlockRows - 19);
    EXPECT_EQ(all.TouchingText[1], 1);
    EXPECT_EQ(all.TouchingText[2], 1);
    for (int share = 3; share <= FaxCount; ++share)
        EXPECT_EQ(all.TouchingText[share], 0) << "message " << share;

    const UnsureBlocks within = FindUnsureBlocks(*estimate, set.Shares, 75, 55);
    EXPECT_EQ(within.Blocks, 75 * 55);
    EXPECT_EQ(within.Unsure, 4);
    EXPECT_EQ(within.BlankInAllSix, 75 * 55 - 19);

    // Read with another key, message 1's square is elsewhere: what counts is
    // the messages as the estimate reads them.
    for (int c = 10; c <= 12; ++c)
        for (int r = 10; r <= 12; ++r)
            estimate->Key(c, r) = !estimate->Key(c, r);
    const UnsureBlocks misread = FindUnsureBlocks(*estimate, set.Shares, MaxBlockCols, MaxBlockRows);
    // The flip blackens the square in messages 2 to 6, and whitens it in 1.
    EXPECT_EQ(misread.TouchingText[1], 0);
    EXPECT_EQ(misread.TouchingText[3], 1);
    // A paper block read the other way is black in all six: alike, but not
    // blank.
    estimate->Key(50, 30) = !estimate->Key(50, 30);
    EXPECT_EQ(FindUnsureBlocks(*estimate, set.Shares, MaxBlockCols, MaxBlockRows).BlankInAllSix,
              MaxBlockCols * MaxBlockRows - 20);
    EXPECT_FALSE(BlankInAllSix(set.Shares, estimate->Key, 50, 30));
    EXPECT_TRUE(BlankInAllSix(set.Shares, estimate->Key, 51, 30));
}

} // namespace
