/*
 * Counts where a key's wrong or unsure blocks meet the ink of each message. CompareKey and
 * FindUnsureBlocks each hand a counting lambda to VisitMessageBlocks, which makes one pass for the
 * key alone, as share 0, and then one per share over its message. The lambdas add to a result
 * captured by reference, so key totals are counted once and message totals share by share.
 */
#include "KeyReport.h"

#include <algorithm>
#include <memory>

namespace {

// Whether `message` is black at (c, r) or at one of the eight blocks around,
// within cols x rows.
bool InkAround(const BlockGrid& message, std::int32_t c, std::int32_t r, std::int32_t cols, std::int32_t rows)
{
    // The bounds cut the 3 x 3 square off at the edges: with cols 10, c = 9 looks at columns 8 and
    // 9 only.
    for (std::int32_t nc = std::max(0, c - 1); nc <= std::min(cols - 1, c + 1); ++nc)
        for (std::int32_t nr = std::max(0, r - 1); nr <= std::min(rows - 1, r + 1); ++nr)
            if (message(nc, nr))
                return true;
    return false;
}

// Calls visit(share, message, c, r) for every block of every share's
// message as `key` reads it, and visit(0, none, c, r) once per block of the
// key itself; cols x rows clamped to the grid.
template <typename Visit>
void VisitMessageBlocks(const PerShare<BlockGrid>& shareBlocks, const BlockGrid& key, std::int32_t cols,
                        std::int32_t rows, Visit visit)
{
    // The clamped sizes are also handed to `visit`, so a neighbour search there stays within the
    // blocks walked.
    cols = ClampToGrid(cols, MaxBlockCols);
    rows = ClampToGrid(rows, MaxBlockRows);
    auto message = std::make_unique<BlockGrid>();
    for (int share = 0; share <= FaxCount; ++share) {
        // In pass 0 the message is still as constructed, so a visitor must not read it then.
        if (share > 0)
            *message = ReadMessage(shareBlocks[share], key);
        for (std::int32_t c = 0; c < cols; ++c)
            for (std::int32_t r = 0; r < rows; ++r)
                visit(share, *message, c, r, cols, rows);
    }
}

} // namespace

KeyComparison CompareKey(const BlockGrid& key, const BlockGrid& trueKey, const PerShare<BlockGrid>& shareBlocks,
                         std::int32_t cols, std::int32_t rows)
{
    KeyComparison comparison;
    comparison.Blocks = ClampToGrid(cols, MaxBlockCols) * ClampToGrid(rows, MaxBlockRows);
    VisitMessageBlocks(shareBlocks, trueKey, cols, rows,
                       [&](int share, const BlockGrid& message, std::int32_t c, std::int32_t r, std::int32_t shownCols,
                           std::int32_t shownRows) {
                           const bool wrong = key(c, r) != trueKey(c, r);
                           if (share == 0) {
                               comparison.Wrong += wrong;
                               return;
                           }
                           KeyComparison::Message& counts = comparison.Messages[share];
                           const bool ink = message(c, r);
                           counts.Ink += ink;
                           counts.Lost += ink && wrong;
                           // A wrong white block is a speck only beside ink: at (4, 4), ink at (5,
                           // 5) makes it count, ink at (6, 4) alone does not.
                           counts.Specks += !ink && wrong && InkAround(message, c, r, shownCols, shownRows);
                       });
    return comparison;
}

bool BlankInAllSix(const PerShare<BlockGrid>& shareBlocks, const BlockGrid& key, std::int32_t c, std::int32_t r)
{
    // A block reads white where share and key bits agree, so one differing share settles the
    // answer.
    for (int share = 1; share <= FaxCount; ++share)
        if (shareBlocks[share](c, r) != key(c, r))
            return false;
    return true;
}

UnsureBlocks FindUnsureBlocks(const KeyEstimate& estimate, const PerShare<BlockGrid>& shareBlocks, std::int32_t cols,
                              std::int32_t rows)
{
    UnsureBlocks unsure;
    unsure.Blocks = ClampToGrid(cols, MaxBlockCols) * ClampToGrid(rows, MaxBlockRows);
    VisitMessageBlocks(shareBlocks, estimate.Key, cols, rows,
                       [&](int share, const BlockGrid& message, std::int32_t c, std::int32_t r, std::int32_t shownCols,
                           std::int32_t shownRows) {
                           // A confidence equal to SureConfidence counts as sure.
                           const bool isUnsure = estimate.Confidence(c, r) < SureConfidence;
                           if (share == 0) {
                               unsure.Unsure += isUnsure;
                               // Counted whatever the confidence, so one block can be in both
                               // totals.
                               unsure.BlankInAllSix += BlankInAllSix(shareBlocks, estimate.Key, c, r);
                           } else
                               unsure.TouchingText[share] += isUnsure && InkAround(message, c, r, shownCols, shownRows);
                       });
    return unsure;
}
