/*
 * Checks how block differences between six shares and a chosen reference are built and combined.
 * BuildDifferences fills one share's slot in DiffBlocks by comparing its FaxBlocks with those of
 * RefFax, and AndDifferences then merges the five other slots into the reference's own. All state
 * lives in one FaxStore, so the outcome depends on RefFax, BlockCols and BlockRows at the time of
 * each call, and on what earlier calls left in the slots.
 */
#include "Differences.h"
#include "ShareBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The share grids are filled to their full extent even for a smaller block size, so cells beyond
// that size hold test bits too.
std::unique_ptr<FaxStore> StoreOfTestShares(int blockCols = MaxBlockCols, int blockRows = MaxBlockRows)
{
    auto store = std::make_unique<FaxStore>();
    store->BlockCols = blockCols;
    store->BlockRows = blockRows;
    for (int share = 1; share <= FaxCount; ++share)
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r)
                store->FaxBlocks[share](c, r) = TestBlockBit(share, c, r);
    return store;
}

// The reference is skipped because its slot holds the result of AndDifferences; compared with
// itself it would come out all false.
void BuildAllDifferences(FaxStore& store)
{
    for (int share = 1; share <= FaxCount; ++share)
        if (share != store.RefFax)
            BuildDifferences(store, share);
}

TEST(BuildDifferences, MarksBlocksThatDifferFromTheReference)
{
    for (int ref = 1; ref <= FaxCount; ++ref) {
        auto store = StoreOfTestShares();
        store->RefFax = ref;
        // Marks preset in the reference's slot must survive, which shows that building the other
        // five leaves it alone.
        store->DiffBlocks[ref].Cells.fill(true);
        BuildAllDifferences(*store);
        for (int share = 1; share <= FaxCount; ++share)
            for (int c = 0; c < MaxBlockCols; ++c)
                for (int r = 0; r < MaxBlockRows; ++r) {
                    const bool expected = share == ref ? true : TestBlockBit(share, c, r) != TestBlockBit(ref, c, r);
                    ASSERT_EQ(store->DiffBlocks[share](c, r), expected) << ref << "/" << share << ": " << c << "," << r;
                }
    }
}

TEST(BuildDifferences, TouchesOnlyCellsInsideTheBlockSize)
{
    // With 75 by 55 blocks the last valid cell is (74, 54), so column 75 and row 55 must keep the
    // preset true.
    auto store = StoreOfTestShares(75, 55);
    store->RefFax = 2;
    for (int share = 1; share <= FaxCount; ++share)
        store->DiffBlocks[share].Cells.fill(true);
    BuildAllDifferences(*store);
    for (int r = 0; r < MaxBlockRows; ++r)
        EXPECT_TRUE(store->DiffBlocks[1](75, r));
    for (int c = 0; c < MaxBlockCols; ++c)
        EXPECT_TRUE(store->DiffBlocks[1](c, 55));
    EXPECT_EQ(store->DiffBlocks[1](0, 0), TestBlockBit(1, 0, 0) != TestBlockBit(2, 0, 0));
}

TEST(AndDifferences, MarksOnlyBlocksWhereAllFiveOthersDiffer)
{
    auto store = std::make_unique<FaxStore>();
    store->BlockCols = 6;
    store->BlockRows = 1;
    store->RefFax = 3;
    // Block c: every other share differs except share `c` (block 0: all differ; block 3: the reference's own slot is
    // ignored).
    for (int c = 0; c < 6; ++c)
        for (int share = 1; share <= FaxCount; ++share)
            store->DiffBlocks[share](c, 0) = share != c;
    // Block 0 must still come out true, so the slot's old content cannot take part in the result.
    store->DiffBlocks[3](0, 0) = false;
    AndDifferences(*store);
    const bool expected[] = {true, false, false, true, false, false};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(store->DiffBlocks[3](c, 0), expected[c]) << "block " << c;
    EXPECT_FALSE(store->DiffBlocks[3](6, 0)) << "outside the block size";
}

TEST(AndDifferences, BeforeAnyDifferencesGivesAllFalse)
{
    auto store = StoreOfTestShares();
    store->RefFax = 1;
    AndDifferences(*store);
    EXPECT_EQ(store->DiffBlocks[1], BlockGrid{});
}

TEST(AndDifferences, SixIdenticalSharesGiveNoMarks)
{
    auto store = StoreOfTestShares();
    for (int share = 2; share <= FaxCount; ++share)
        store->FaxBlocks[share] = store->FaxBlocks[1];
    store->RefFax = 1;
    BuildAllDifferences(*store);
    AndDifferences(*store);
    for (int share = 1; share <= FaxCount; ++share)
        EXPECT_EQ(store->DiffBlocks[share], BlockGrid{}) << share;
}

TEST(AndDifferences, CombinesStaleSlotsAfterAChangeOfReference)
{
    auto store = StoreOfTestShares();
    store->RefFax = 1;
    BuildAllDifferences(*store);
    AndDifferences(*store);
    const auto before = std::make_unique<FaxStore>(*store);

    // Only the reference changes, nothing is rebuilt: slot 1 still holds the combined marks, slots
    // 3 to 6 the differences from share 1. The copy is needed because slot 2, an input of the
    // first call, is now overwritten.
    store->RefFax = 2;
    AndDifferences(*store);
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            bool expected = true;
            for (int share : {1, 3, 4, 5, 6})
                expected = expected && before->DiffBlocks[share](c, r);
            ASSERT_EQ(store->DiffBlocks[2](c, r), expected) << c << "," << r;
        }
    for (int share : {1, 3, 4, 5, 6})
        EXPECT_EQ(store->DiffBlocks[share], before->DiffBlocks[share]) << share;
}

TEST(AndDifferences, DifferencesAgainKeepTheReferenceSlot)
{
    auto store = StoreOfTestShares();
    store->RefFax = 4;
    BuildAllDifferences(*store);
    AndDifferences(*store);
    const auto afterAnd = std::make_unique<FaxStore>(*store);
    // Rebuilding from unchanged shares gives the five slots the same values again, while slot 4
    // keeps its combined marks.
    BuildAllDifferences(*store);
    for (int share = 1; share <= FaxCount; ++share)
        EXPECT_EQ(store->DiffBlocks[share], afterAnd->DiffBlocks[share]) << share;
}

} // namespace
