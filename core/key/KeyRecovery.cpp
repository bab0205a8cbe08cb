#include "KeyRecovery.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>

// The key is found in two rounds. Each flips the key bits of small windows
// (1 x 1 up to 2 x 2 blocks) wherever that makes the six messages more
// plausible, until no window does:
//
//  1. Ink is rare and neighbours are alike: every black block of a message
//     costs InkCost, every pair of neighbouring blocks (eight around each)
//     that differ in a message costs EdgeCost. Starting from "fewer
//     messages black" at every block, this settles most of the key. The
//     windows matter where strokes of three messages overlap over two blocks
//     in a row, which no single block's flip can undo.
//  2. The messages read with that key show what their ink looks like: thin
//     strokes of text, broad strokes, filled shapes. How often each 3 x 3
//     pattern of one message occurs, counted over all six, gives every
//     pattern a cost, and the same window flips lower the sum over all
//     blocks and messages. This tells a thin stroke from a speck, which the
//     first round's neighbour count cannot.
//
// Flipping a key bit inverts all six messages at that block. So a window's
// flip changes nothing between two of its own blocks: only its blocks' ink
// and its border count.

namespace {

constexpr int CellCount = MaxBlockCols * MaxBlockRows;
constexpr unsigned AllMessages = (1U << FaxCount) - 1;

constexpr int InkCost = 2;
constexpr int EdgeCost = 1;

// Pattern costs are whole numbers, PatternScale per factor e of rarity, so
// that the estimate is the same on every machine.
constexpr int PatternScale = 64;
constexpr int PatternCount = 1 << 9;
// Added to every pattern's count, so that a pattern the messages never show
// is rare but possible.
constexpr double PatternPrior = 0.5;
// Every flip lowers the cost, so the sweeps end on their own; this only
// bounds the time a pathological set can take.
constexpr int MaxSweeps = 50;

struct WindowShape {
    int Cols, Rows;
};
constexpr std::array<WindowShape, 4> WindowShapes{{{1, 1}, {2, 1}, {1, 2}, {2, 2}}};

constexpr std::size_t ShapeIndex(WindowShape shape) { return std::size_t(shape.Cols - 1 + 2 * (shape.Rows - 1)); }

constexpr int Index(int c, int r) { return c * MaxBlockRows + r; }

// How many of the six messages a 6-bit set holds; a table, since the
// processors the tool runs on need not have an instruction for it.
constexpr std::array<std::uint8_t, 1U << FaxCount> MessageCounts = [] {
    std::array<std::uint8_t, 1U << FaxCount> counts{};
    for (unsigned set = 0; set < counts.size(); ++set)
        counts[set] = std::uint8_t(std::popcount(set));
    return counts;
}();

constexpr int CountOf(unsigned messages) { return MessageCounts[messages]; }

// The bit of block (c, r) in the 3 x 3 pattern around a centre.
constexpr unsigned PatternBit(int c, int r, int centreC, int centreR)
{
    return 1U << ((c - centreC + 1) * 3 + (r - centreR + 1));
}

// For every window shape, the window's blocks in the pattern of each centre
// that sees them: centre (c0 - 1 + i, r0 - 1 + j) for the window at (c0, r0).
using WindowMasks = std::array<std::array<std::array<std::uint16_t, 4>, 4>, WindowShapes.size()>;
constexpr WindowMasks MasksOfWindows = [] {
    WindowMasks masks{};
    for (const WindowShape shape : WindowShapes)
        for (int i = 0; i < shape.Cols + 2; ++i)
            for (int j = 0; j < shape.Rows + 2; ++j)
                for (int c = 0; c < shape.Cols; ++c)
                    for (int r = 0; r < shape.Rows; ++r)
                        if (c - (i - 1) >= -1 && c - (i - 1) <= 1 && r - (j - 1) >= -1 && r - (j - 1) <= 1)
                            masks[ShapeIndex(shape)][std::size_t(i)][std::size_t(j)] |=
                                std::uint16_t(PatternBit(c, r, i - 1, j - 1));
    return masks;
}();

template <typename T>
using PerBlock = std::array<T, CellCount>;

// The six share bits of every block (share n in bit n - 1), the key being
// worked out and the messages read with it, column after column like the
// block grids.
class KeySearch {
public:
    KeySearch(const PerShare<BlockGrid>& shareBlocks, int cols, int rows) : cols_(cols), rows_(rows)
    {
        PerBlock<std::uint8_t> bits{};
        for (int share = 1; share <= FaxCount; ++share)
            for (int i = 0; i < CellCount; ++i)
                if (shareBlocks[share].Cells[std::size_t(i)])
                    bits[std::size_t(i)] |= std::uint8_t(1U << (share - 1));
        for (int c = 0; c < cols_; ++c) {
            for (int r = 0; r < rows_; ++r) {
                const auto i = std::size_t(Index(c, r));
                key_[i] = CountOf(bits[i]) * 2 > FaxCount;
                ink_[i] = std::uint8_t(key_[i] ? bits[i] ^ AllMessages : bits[i]);
            }
        }
        for (int c = 0; c < cols_; ++c)
            for (int r = 0; r < rows_; ++r)
                UpdateBlock(c, r);
    }

    void SettleByNeighbours()
    {
        FlipWindows(1, [this](int c, int r, WindowShape shape) { return NeighbourCostChange(c, r, shape); });
    }

    void SettleByPatterns()
    {
        CountPatterns();
        FlipWindows(2, [this](int c, int r, WindowShape shape) { return PatternCostChange(c, r, shape); });
    }

    KeyEstimate Estimate() const
    {
        KeyEstimate estimate;
        estimate.Confidence.Cells.fill(100);
        for (int c = 0; c < cols_; ++c) {
            for (int r = 0; r < rows_; ++r) {
                estimate.Key(c, r) = key_[std::size_t(Index(c, r))] != 0;
                estimate.Confidence(c, r) = ConfidenceAt(c, r);
            }
        }
        return estimate;
    }

private:
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols_ && r < rows_; }
    unsigned Ink(int c, int r) const { return ink_[std::size_t(Index(c, r))]; }

    // Sweeps the window places until no flip lowers the cost. A window's
    // cost change depends only on blocks at most `reach` away, so after the
    // first sweep only windows near a flip of the sweep before are tried.
    template <typename CostChange>
    void FlipWindows(int reach, CostChange costChange)
    {
        PerBlock<std::uint8_t> near{};
        PerBlock<std::uint8_t> nearNext{};
        near.fill(1);
        for (int sweep = 0; sweep < MaxSweeps; ++sweep) {
            bool flipped = false;
            nearNext.fill(0);
            for (const WindowShape shape : WindowShapes) {
                for (int c = 0; c + shape.Cols <= cols_; ++c) {
                    for (int r = 0; r + shape.Rows <= rows_; ++r) {
                        if (!Any(near, c, r, shape) || !Any(unsettled_, c, r, shape) || costChange(c, r, shape) >= 0)
                            continue;
                        Flip(c, r, shape);
                        Mark(near, c, r, shape, reach);
                        Mark(nearNext, c, r, shape, reach);
                        flipped = true;
                    }
                }
            }
            if (!flipped)
                return;
            near = nearNext;
        }
    }

    bool Any(const PerBlock<std::uint8_t>& marks, int c0, int r0, WindowShape shape) const
    {
        for (int c = c0; c < c0 + shape.Cols; ++c)
            for (int r = r0; r < r0 + shape.Rows; ++r)
                if (marks[std::size_t(Index(c, r))])
                    return true;
        return false;
    }

    void Mark(PerBlock<std::uint8_t>& marks, int c0, int r0, WindowShape shape, int reach) const
    {
        for (int c = std::max(0, c0 - reach); c < std::min(cols_, c0 + shape.Cols + reach); ++c)
            for (int r = std::max(0, r0 - reach); r < std::min(rows_, r0 + shape.Rows + reach); ++r)
                marks[std::size_t(Index(c, r))] = 1;
    }

    void Flip(int c0, int r0, WindowShape shape)
    {
        for (int c = c0; c < c0 + shape.Cols; ++c) {
            for (int r = r0; r < r0 + shape.Rows; ++r) {
                key_[std::size_t(Index(c, r))] ^= 1U;
                ink_[std::size_t(Index(c, r))] ^= AllMessages;
            }
        }
        for (int c = std::max(0, c0 - 1); c < std::min(cols_, c0 + shape.Cols + 1); ++c)
            for (int r = std::max(0, r0 - 1); r < std::min(rows_, r0 + shape.Rows + 1); ++r)
                UpdateBlock(c, r);
        for (int c = std::max(0, c0 - 1); c < std::min(cols_, c0 + shape.Cols + 1); ++c) {
            for (int r = std::max(0, r0 - 1); r < std::min(rows_, r0 + shape.Rows + 1); ++r) {
                const auto mask = MasksOfWindows[ShapeIndex(shape)][std::size_t(c - c0 + 1)][std::size_t(r - r0 + 1)];
                for (std::uint16_t& code : codes_[std::size_t(Index(c, r))])
                    code ^= mask;
            }
        }
    }

    // What a block's flip alone changes in the first round's cost, and
    // whether any flip through it could lower either round's cost: a block
    // where at most one message is black, and at most one at each of its
    // neighbours, would have five or six black messages in a nearly empty
    // place, which neither cost ever prefers.
    void UpdateBlock(int c, int r)
    {
        const unsigned ink = Ink(c, r);
        int change = InkCost * (FaxCount - 2 * CountOf(ink));
        bool settled = CountOf(ink) <= 1;
        for (int nc = c - 1; nc <= c + 1; ++nc) {
            for (int nr = r - 1; nr <= r + 1; ++nr) {
                if ((nc == c && nr == r) || !Inside(nc, nr))
                    continue;
                change += EdgeCost * (FaxCount - 2 * CountOf(ink ^ Ink(nc, nr)));
                settled = settled && CountOf(Ink(nc, nr)) <= 1;
            }
        }
        flipChange_[std::size_t(Index(c, r))] = change;
        unsettled_[std::size_t(Index(c, r))] = !settled;
    }

    // Round 1: the window's blocks each flipped alone, less what they
    // counted between themselves: flipped together, the window's own pairs
    // stay as they are.
    int NeighbourCostChange(int c0, int r0, WindowShape shape) const
    {
        int change = 0;
        for (int c = c0; c < c0 + shape.Cols; ++c) {
            for (int r = r0; r < r0 + shape.Rows; ++r) {
                change += flipChange_[std::size_t(Index(c, r))];
                for (int oc = c; oc < c0 + shape.Cols; ++oc)
                    for (int orow = r0; orow < r0 + shape.Rows; ++orow)
                        if (Index(oc, orow) > Index(c, r))
                            change -= 2 * EdgeCost * (FaxCount - 2 * CountOf(Ink(c, r) ^ Ink(oc, orow)));
            }
        }
        return change;
    }

    // Round 2: every block's 3 x 3 neighbourhood in every message as a 9-bit
    // pattern (blocks outside the size are white), and what each pattern
    // costs.
    void CountPatterns()
    {
        std::array<int, PatternCount> counts{};
        for (int c = 0; c < cols_; ++c) {
            for (int r = 0; r < rows_; ++r) {
                std::array<std::uint16_t, FaxCount>& codes = codes_[std::size_t(Index(c, r))];
                codes.fill(0);
                for (int nc = c - 1; nc <= c + 1; ++nc) {
                    for (int nr = r - 1; nr <= r + 1; ++nr) {
                        if (!Inside(nc, nr))
                            continue;
                        const unsigned ink = Ink(nc, nr);
                        for (int message = 0; message < FaxCount; ++message)
                            if (ink & (1U << message))
                                codes[std::size_t(message)] |= std::uint16_t(PatternBit(nc, nr, c, r));
                    }
                }
                for (const std::uint16_t code : codes)
                    ++counts[code];
            }
        }
        const double total = double(cols_) * rows_ * FaxCount + PatternCount * PatternPrior;
        for (int pattern = 0; pattern < PatternCount; ++pattern) {
            const double share = (counts[std::size_t(pattern)] + PatternPrior) / total;
            patternCost_[std::size_t(pattern)] = int(std::lround(-std::log(share) * PatternScale));
        }
    }

    int PatternCostChange(int c0, int r0, WindowShape shape) const
    {
        int change = 0;
        for (int c = std::max(0, c0 - 1); c < std::min(cols_, c0 + shape.Cols + 1); ++c) {
            for (int r = std::max(0, r0 - 1); r < std::min(rows_, r0 + shape.Rows + 1); ++r) {
                const auto mask = MasksOfWindows[ShapeIndex(shape)][std::size_t(c - c0 + 1)][std::size_t(r - r0 + 1)];
                for (const std::uint16_t code : codes_[std::size_t(Index(c, r))])
                    change += patternCost_[code ^ mask] - patternCost_[code];
            }
        }
        return change;
    }

    // How much the shares can tell at a block. Certain where at most two
    // messages are black at it and at most three have ink within one block
    // of it; every further black message, and every further message with
    // ink around, takes ten points. Where several messages' strokes cross,
    // the two readings differ only in which messages' strokes carry on.
    // Where two or more messages are black all around the block, an area
    // of overlap, the other reading has the rest black there instead, as
    // smooth as this one: only "ink is rare" chose, which takes twenty.
    std::uint8_t ConfidenceAt(int c, int r) const
    {
        unsigned around = 0;
        bool overlapAllAround = true;
        for (int nc = c - 1; nc <= c + 1; ++nc) {
            for (int nr = r - 1; nr <= r + 1; ++nr) {
                const unsigned ink = Inside(nc, nr) ? Ink(nc, nr) : 0U;
                around |= ink;
                overlapAllAround = overlapAllAround && CountOf(ink) >= 2;
            }
        }
        const int crowding = std::max(0, CountOf(Ink(c, r)) - 2) + std::max(0, CountOf(around) - 3)
            + (overlapAllAround ? 2 : 0);
        return std::uint8_t(std::max(50, 100 - 10 * crowding));
    }

    int cols_;
    int rows_;
    PerBlock<std::uint8_t> key_{};
    PerBlock<std::uint8_t> ink_{};
    PerBlock<int> flipChange_{};
    PerBlock<std::uint8_t> unsettled_{};
    PerBlock<std::array<std::uint16_t, FaxCount>> codes_{};
    std::array<int, PatternCount> patternCost_{};
};

} // namespace

KeyEstimate EstimateKey(const PerShare<BlockGrid>& shareBlocks, std::int32_t cols, std::int32_t rows)
{
    const auto search =
        std::make_unique<KeySearch>(shareBlocks, ClampToGrid(cols, MaxBlockCols), ClampToGrid(rows, MaxBlockRows));
    search->SettleByNeighbours();
    search->SettleByPatterns();
    return search->Estimate();
}

KeyEstimate EstimateKey(const FaxStore& store) { return EstimateKey(store.FaxBlocks, store.BlockCols, store.BlockRows); }

BlockGrid ReadMessage(const BlockGrid& shareBlocks, const BlockGrid& key)
{
    BlockGrid message;
    for (std::size_t i = 0; i < message.Cells.size(); ++i)
        message.Cells[i] = shareBlocks.Cells[i] != key.Cells[i];
    return message;
}
