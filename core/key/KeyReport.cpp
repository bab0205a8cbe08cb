#include "KeyReport.h"

#include <algorithm>
#include <memory>

namespace {

// Whether `message` is black at (c, r) or at one of the eight blocks around,
// within cols x rows.
bool InkAround(const BlockGrid& message, std::int32_t c, std::int32_t r, std::int32_t cols, std::int32_t rows)
{
    for (std::int32_t nc = std::max(0, c - 1); nc <= std::min(cols - 1, c + 1); ++nc)
        for (std::int32_t nr = std::max(0, r - 1); nr <= std::min(rows - 1, r + 1); ++nr)
            if (message(nc, nr))
                return true;
    return false;
}

} // namespace

KeyComparison CompareKey(const BlockGrid& key, const BlockGrid& trueKey, const PerShare<BlockGrid>& shareBlocks,
                         std::int32_t cols, std::int32_t rows)
{
    cols = ClampToGrid(cols, MaxBlockCols);
    rows = ClampToGrid(rows, MaxBlockRows);
    KeyComparison comparison;
    comparison.Blocks = cols * rows;
    auto message = std::make_unique<BlockGrid>();
    for (int share = 1; share <= FaxCount; ++share) {
        *message = ReadMessage(shareBlocks[share], trueKey);
        KeyComparison::Message& counts = comparison.Messages[share];
        for (std::int32_t c = 0; c < cols; ++c) {
            for (std::int32_t r = 0; r < rows; ++r) {
                const bool ink = (*message)(c, r);
                const bool wrong = key(c, r) != trueKey(c, r);
                counts.Ink += ink;
                counts.Lost += ink && wrong;
                counts.Specks += !ink && wrong && InkAround(*message, c, r, cols, rows);
            }
        }
    }
    for (std::int32_t c = 0; c < cols; ++c)
        for (std::int32_t r = 0; r < rows; ++r)
            comparison.Wrong += key(c, r) != trueKey(c, r);
    return comparison;
}

UnsureBlocks FindUnsureBlocks(const KeyEstimate& estimate, const PerShare<BlockGrid>& shareBlocks, std::int32_t cols,
                              std::int32_t rows)
{
    cols = ClampToGrid(cols, MaxBlockCols);
    rows = ClampToGrid(rows, MaxBlockRows);
    UnsureBlocks unsure;
    unsure.Blocks = cols * rows;
    auto message = std::make_unique<BlockGrid>();
    for (int share = 1; share <= FaxCount; ++share) {
        *message = ReadMessage(shareBlocks[share], estimate.Key);
        for (std::int32_t c = 0; c < cols; ++c)
            for (std::int32_t r = 0; r < rows; ++r)
                unsure.TouchingText[share] +=
                    estimate.Confidence(c, r) < SureConfidence && InkAround(*message, c, r, cols, rows);
    }
    for (std::int32_t c = 0; c < cols; ++c)
        for (std::int32_t r = 0; r < rows; ++r)
            unsure.Unsure += estimate.Confidence(c, r) < SureConfidence;
    return unsure;
}
