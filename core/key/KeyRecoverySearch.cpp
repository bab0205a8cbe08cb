#include "KeyRecoverySearch.h"

#include "EnclosedUnsure.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// The search runs in rounds. The first, on a cost of its own (every black
// block of a message costs InkCost, every pair of neighbouring blocks that
// differ in a message EdgeCost), flips windows greedily from "fewer messages
// black" and settles most of the key. Each later round learns how often
// each 3 x 3 ink pattern occurs in the six messages read with the key so
// far, anneals under those pattern costs with region and window moves, and
// ends greedily (windows, regions, shapes and lines), so that no single
// move lowers the cost any more. Greedy
// flips alone stop in readings a whole region's flip would better, which
// the true key beats under the same costs; annealing gets out of them.
//
// Flipping a key bit inverts all six messages at that block. So a move
// changes nothing between two of its own blocks: only its blocks' ink and
// its border count.

namespace {

constexpr unsigned AllMessages = (1U << FaxCount) - 1;

constexpr int InkCost = 2;
constexpr int EdgeCost = 1;

// Pattern costs are whole numbers, PatternScale per factor e of likelihood, so
// that the estimate is the same on every machine.
constexpr int PatternScale = 64;
constexpr int PatternCount = 1 << 9;
// Added to every pattern's count, so that a pattern the messages never show
// is rare but possible.
constexpr double PatternPrior = 0.5;
// A pattern costs how unlikely its centre is given its eight neighbours,
// plus this share of how rare the whole pattern is. The rarity alone counts
// every block's ink nine times over and so prefers the reading with less
// ink wherever strokes of several messages cross, even against strokes
// broken there; the centre alone lets ink spread wherever the set has much.
constexpr double RarityWeight = 0.125;
constexpr unsigned CentreBit = 1U << 4;
// Every greedy flip lowers the cost, so the sweeps end on their own; this
// only bounds the time a pathological set can take.
constexpr int MaxSweeps = 50;
// Regions larger than this (the blank paper around everything) are never
// flipped while annealing: that would blacken a whole page in five
// messages. The greedy end still tries them.
constexpr int MaxAnnealedRegion = 400;
// While annealing, moves that cost more than this many temperatures are left
// out until the next look at all moves: they would be taken less than once
// in 20,000 tries.
constexpr int FrozenTemperatures = 10;
constexpr int SweepsPerLook = 8;
// Shapes the greedy end tries: more than one block (a corner of three or a
// diagonal pair is no window), and smaller than the blank paper around
// everything.
constexpr int MinShape = 2;
constexpr int MaxShape = 2000;
// Lines of blocks the greedy end tries, across and down, longer than a
// window: where a stroke that three messages share crosses the strokes of
// others, its other reading is the line along it, which is no region (the
// others' ink differs along it) and often no shape.
constexpr int MinLine = 3;
constexpr int MaxLine = 4;
// Only lines whose every block has at least this many messages black either
// way are tried: the shared stroke and the strokes it crosses.
constexpr int MinContested = 2;
// The families of shapes: each message alone, and each pair.
constexpr int ShapeFamilies = FaxCount * (FaxCount + 1) / 2;
constexpr int NoShape = std::numeric_limits<int>::max();
constexpr int Uncounted = std::numeric_limits<int>::min();
// More flips than this since the changes were last counted (an annealing)
// and they are counted anew everywhere.
constexpr std::size_t MostFollowedFlips = std::size_t(MaxBlockCols) * MaxBlockRows;
// A block is unsure when a move through it adds less than this to the cost:
// when a reading the shares allow as well is at most about e^3 times less
// likely under the learnt patterns.
constexpr int UnsureMargin = 3 * PatternScale;

struct WindowShape {
    int Cols, Rows;
};
constexpr std::array<WindowShape, 4> WindowShapes{{{1, 1}, {2, 1}, {1, 2}, {2, 2}}};

constexpr std::size_t ShapeIndex(int cols, int rows)
{
    return std::size_t(cols - 1 + 2 * (rows - 1));
}

constexpr int Index(int c, int r)
{
    return c * MaxBlockRows + r;
}

// How many of the six messages a 6-bit set holds; a table, since the
// processors the tool runs on need not have an instruction for it.
constexpr std::array<std::uint8_t, 1U << FaxCount> MessageCounts = [] {
    std::array<std::uint8_t, 1U << FaxCount> counts{};
    for (unsigned set = 0; set < counts.size(); ++set)
        counts[set] = std::uint8_t(std::popcount(set));
    return counts;
}();

constexpr int CountOf(unsigned messages)
{
    return MessageCounts[messages];
}

// Each message's bit of a block's ink moved to bit SpreadStep * message, so
// that one word holds a pattern for each message.
constexpr int SpreadStep = 10;
constexpr std::array<std::uint64_t, 1U << FaxCount> SpreadMessages = [] {
    std::array<std::uint64_t, 1U << FaxCount> spread{};
    for (unsigned ink = 0; ink < spread.size(); ++ink)
        for (int message = 0; message < FaxCount; ++message)
            spread[ink] |= std::uint64_t((ink >> message) & 1U) << (SpreadStep * message);
    return spread;
}();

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
                            masks[ShapeIndex(shape.Cols, shape.Rows)][std::size_t(i)][std::size_t(j)] |=
                                std::uint16_t(PatternBit(c, r, i - 1, j - 1));
    return masks;
}();

// The random numbers of the annealing: xorshift64*, seeded from the shares,
// so that a set always gives the same key.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed | 1U)
    {
    }
    std::uint32_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return std::uint32_t((state_ * 0x2545F4914F6CDD1DULL) >> 32);
    }

private:
    std::uint64_t state_;
};

// -ln u for u = (i + 0.5) / 4096, times 1024, rounded: a move costing d is
// taken when d < T * -ln u, in whole numbers.
constexpr int UniformSteps = 4096;
const std::array<std::int32_t, UniformSteps>& NegativeLogs()
{
    static const std::array<std::int32_t, UniformSteps> table = [] {
        std::array<std::int32_t, UniformSteps> logs{};
        for (int i = 0; i < UniformSteps; ++i)
            logs[std::size_t(i)] = std::int32_t(std::lround(-std::log((i + 0.5) / UniformSteps) * 1024));
        return logs;
    }();
    return table;
}

} // namespace

KeySearch::KeySearch(const PerShare<BlockGrid>& shareBlocks, std::int32_t cols, std::int32_t rows)
    : cols_(ClampToGrid(cols, MaxBlockCols))
    , rows_(ClampToGrid(rows, MaxBlockRows))
{
    // FNV-1a over the share bits within the size, the annealing's seed.
    seed_ = 0xCBF29CE484222325ULL;
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const auto i = std::size_t(Index(c, r));
            for (int share = 1; share <= FaxCount; ++share)
                if (shareBlocks[share].Cells[i])
                    bits_[i] |= std::uint8_t(1U << (share - 1));
            seed_ = (seed_ ^ bits_[i]) * 0x100000001B3ULL;
            key_[i] = CountOf(bits_[i]) * 2 > FaxCount;
        }
    }
    FindRegions();
    Recount();
}

// Written out, so that the six look-ups need not wait for each other.
inline int KeySearch::PatternsCost(int i, unsigned mask) const
{
    static_assert(FaxCount == 6);
    const std::array<std::uint16_t, FaxCount>& codes = codes_[std::size_t(i)];
    return (patternCost_[codes[0] ^ mask] + patternCost_[codes[1] ^ mask]) +
           (patternCost_[codes[2] ^ mask] + patternCost_[codes[3] ^ mask]) +
           (patternCost_[codes[4] ^ mask] + patternCost_[codes[5] ^ mask]);
}

template <typename Same>
void KeySearch::Partition(PerBlock<std::int32_t>& of, std::vector<std::int32_t>& start,
                          std::vector<std::int32_t>& blocks, Same same) const
{
    of.fill(-1);
    start.clear();
    blocks.clear();
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            if (of[std::size_t(Index(c, r))] >= 0)
                continue;
            const auto area = std::int32_t(start.size());
            start.push_back(std::int32_t(blocks.size()));
            of[std::size_t(Index(c, r))] = area;
            blocks.push_back(Index(c, r));
            // The list itself is the queue of the flood fill.
            const auto join = [&](int i, int n) {
                if (of[std::size_t(n)] < 0 && same(std::size_t(i), std::size_t(n))) {
                    of[std::size_t(n)] = area;
                    blocks.push_back(n);
                }
            };
            for (std::size_t next = std::size_t(start.back()); next < blocks.size(); ++next) {
                const int i = blocks[next];
                const int bc = i / MaxBlockRows, br = i % MaxBlockRows;
                if (bc > 0)
                    join(i, i - MaxBlockRows);
                if (bc + 1 < cols_)
                    join(i, i + MaxBlockRows);
                if (br > 0)
                    join(i, i - 1);
                if (br + 1 < rows_)
                    join(i, i + 1);
            }
        }
    }
    start.push_back(std::int32_t(blocks.size()));
}

void KeySearch::FindRegions()
{
    // The six bits equal up to a common flip.
    Partition(regionOf_, regionStart_, regionBlocks_, [this](std::size_t i, std::size_t n) {
        const unsigned differ = unsigned(bits_[n] ^ bits_[i]);
        return differ == 0 || differ == AllMessages;
    });
}

BlockGrid KeySearch::Key() const
{
    BlockGrid key;
    for (int c = 0; c < cols_; ++c)
        for (int r = 0; r < rows_; ++r)
            key(c, r) = key_[std::size_t(Index(c, r))] != 0;
    return key;
}

void KeySearch::SetKey(const BlockGrid& key)
{
    for (int c = 0; c < cols_; ++c)
        for (int r = 0; r < rows_; ++r)
            key_[std::size_t(Index(c, r))] = key(c, r) ? 1 : 0;
    Recount();
}

void KeySearch::Recount()
{
    ForgetFlips();
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const auto i = std::size_t(Index(c, r));
            ink_[i] = std::uint8_t(key_[i] ? bits_[i] ^ AllMessages : bits_[i]);
        }
    }
    // All six patterns of a centre at once: message n's in bits 10 n ..
    // 10 n + 8 of one word, from the columns of three blocks around it.
    std::array<std::uint64_t, std::size_t(MaxBlockCols + 2) * MaxBlockRows> columns{};
    const auto column = [&columns](int c, int r) -> std::uint64_t& {
        return columns[std::size_t(c + 1) * MaxBlockRows + std::size_t(r)];
    };
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const std::uint64_t spread = SpreadMessages[ink_[std::size_t(Index(c, r))]];
            if (r > 0)
                column(c, r - 1) |= spread << 2;
            column(c, r) |= spread << 1;
            if (r + 1 < rows_)
                column(c, r + 1) |= spread;
        }
    }
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            UpdateBlock(c, r);
            const std::uint64_t word = column(c - 1, r) | column(c, r) << 3 | column(c + 1, r) << 6;
            std::array<std::uint16_t, FaxCount>& codes = codes_[std::size_t(Index(c, r))];
            for (int message = 0; message < FaxCount; ++message)
                codes[std::size_t(message)] = std::uint16_t((word >> (SpreadStep * message)) & (PatternCount - 1));
            CountCentre(Index(c, r));
        }
    }
}

// What a block's flip alone changes in the first round's cost, and whether
// any flip through it could lower either cost: a block where at most one
// message is black, and at most one at each of its neighbours, would have
// five or six black messages in a nearly empty place, which neither cost
// ever prefers.
void KeySearch::UpdateBlock(int c, int r)
{
    const unsigned ink = ink_[std::size_t(Index(c, r))];
    int change = InkCost * (FaxCount - 2 * CountOf(ink));
    if (c > 0 && r > 0 && c + 1 < cols_ && r + 1 < rows_) {
        // Away from the edges: the eight neighbours at fixed steps.
        const int i = Index(c, r);
        unsigned crowded = CountOf(ink) > 1 ? 1U : 0U;
        for (const int step : {-MaxBlockRows - 1, -MaxBlockRows, -MaxBlockRows + 1, -1, 1, MaxBlockRows - 1,
                               MaxBlockRows, MaxBlockRows + 1}) {
            const unsigned other = ink_[std::size_t(i + step)];
            change += EdgeCost * (FaxCount - 2 * CountOf(ink ^ other));
            crowded |= CountOf(other) > 1 ? 1U : 0U;
        }
        flipChange_[std::size_t(i)] = change;
        unsettled_[std::size_t(i)] = std::uint8_t(crowded);
        return;
    }
    bool settled = CountOf(ink) <= 1;
    for (int nc = c - 1; nc <= c + 1; ++nc) {
        for (int nr = r - 1; nr <= r + 1; ++nr) {
            if ((nc == c && nr == r) || !Inside(nc, nr))
                continue;
            const unsigned other = ink_[std::size_t(Index(nc, nr))];
            change += EdgeCost * (FaxCount - 2 * CountOf(ink ^ other));
            settled = settled && CountOf(other) <= 1;
        }
    }
    flipChange_[std::size_t(Index(c, r))] = change;
    unsettled_[std::size_t(Index(c, r))] = !settled;
}

// Round 1: the window's blocks each flipped alone, less what they counted
// between themselves: flipped together, the window's own pairs stay as they
// are, and each block's flip alone counted each pair once from either side.
int KeySearch::NeighbourCostChange(int c0, int r0, int cols, int rows) const
{
    const int i = Index(c0, r0);
    const auto pair = [this](int a, int b) {
        return 2 * EdgeCost * (FaxCount - 2 * CountOf(ink_[std::size_t(a)] ^ ink_[std::size_t(b)]));
    };
    // The shapes written out: each pair of the window's blocks once.
    if (cols == 1 && rows == 1)
        return flipChange_[std::size_t(i)];
    if (cols == 2 && rows == 1)
        return flipChange_[std::size_t(i)] + flipChange_[std::size_t(i + MaxBlockRows)] - pair(i, i + MaxBlockRows);
    if (cols == 1 && rows == 2)
        return flipChange_[std::size_t(i)] + flipChange_[std::size_t(i + 1)] - pair(i, i + 1);
    if (cols == 2 && rows == 2) {
        const int right = i + MaxBlockRows;
        return flipChange_[std::size_t(i)] + flipChange_[std::size_t(i + 1)] + flipChange_[std::size_t(right)] +
               flipChange_[std::size_t(right + 1)] - pair(i, i + 1) - pair(i, right) - pair(i, right + 1) -
               pair(i + 1, right) - pair(i + 1, right + 1) - pair(right, right + 1);
    }
    int change = 0;
    for (int c = c0; c < c0 + cols; ++c) {
        for (int r = r0; r < r0 + rows; ++r) {
            change += flipChange_[std::size_t(Index(c, r))];
            for (int oc = c; oc < c0 + cols; ++oc)
                for (int orow = r0; orow < r0 + rows; ++orow)
                    if (Index(oc, orow) > Index(c, r))
                        change -= 2 * EdgeCost *
                                  (FaxCount -
                                   2 * CountOf(ink_[std::size_t(Index(c, r))] ^ ink_[std::size_t(Index(oc, orow))]));
        }
    }
    return change;
}

int KeySearch::NeighbourCostChange(const KeyMove& window) const
{
    return NeighbourCostChange(window.C, window.R, window.Cols, window.Rows);
}

std::int64_t KeySearch::NeighbourCost() const
{
    std::int64_t cost = 0;
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const unsigned ink = ink_[std::size_t(Index(c, r))];
            cost += InkCost * CountOf(ink);
            // Each pair once: the neighbours right, below and diagonally below.
            constexpr std::array<std::array<int, 2>, 4> Later{{{1, -1}, {1, 0}, {1, 1}, {0, 1}}};
            for (const auto& step : Later)
                if (Inside(c + step[0], r + step[1]))
                    cost += EdgeCost * CountOf(ink ^ ink_[std::size_t(Index(c + step[0], r + step[1]))]);
        }
    }
    return cost;
}

bool KeySearch::WindowNear(const PerBlock<std::uint8_t>& near, int c0, int r0, int cols, int rows)
{
    for (int c = c0; c < c0 + cols; ++c)
        for (int r = r0; r < r0 + rows; ++r)
            if (near[std::size_t(Index(c, r))])
                return true;
    return false;
}

bool KeySearch::WindowUnsettled(int c0, int r0, int cols, int rows) const
{
    for (int c = c0; c < c0 + cols; ++c)
        for (int r = r0; r < r0 + rows; ++r)
            if (unsettled_[std::size_t(Index(c, r))])
                return true;
    return false;
}

// Sweeps the window places until no flip lowers the cost. A window's cost
// change depends only on blocks at most `reach` away, so after the first
// sweep only windows near a flip of the sweep before are tried.
template <typename ChangeOf> void KeySearch::FlipWindows(int reach, ChangeOf changeOf, PerBlock<std::uint8_t>& near)
{
    PerBlock<std::uint8_t> nearNext{};
    // Whether a column has a block near: columns without are passed over.
    std::array<std::uint8_t, MaxBlockCols + 1> nearColumn{};
    const auto mark = [this, reach](PerBlock<std::uint8_t>& marks, int c0, int r0, WindowShape shape) {
        for (int c = std::max(0, c0 - reach); c < std::min(cols_, c0 + shape.Cols + reach); ++c)
            for (int r = std::max(0, r0 - reach); r < std::min(rows_, r0 + shape.Rows + reach); ++r)
                marks[std::size_t(Index(c, r))] = 1;
    };
    for (int sweep = 0; sweep < MaxSweeps; ++sweep) {
        bool flipped = false;
        nearNext.fill(0);
        for (int c = 0; c < cols_; ++c) {
            const auto column = near.begin() + Index(c, 0);
            nearColumn[std::size_t(c)] = std::any_of(column, column + rows_, [](std::uint8_t n) { return n != 0; });
        }
        for (const WindowShape shape : WindowShapes) {
            for (int c = 0; c + shape.Cols <= cols_; ++c) {
                if (!nearColumn[std::size_t(c)] && !nearColumn[std::size_t(c + shape.Cols - 1)])
                    continue;
                for (int r = 0; r + shape.Rows <= rows_; ++r) {
                    if (!WindowNear(near, c, r, shape.Cols, shape.Rows) ||
                        !WindowUnsettled(c, r, shape.Cols, shape.Rows) || changeOf(c, r, shape.Cols, shape.Rows) >= 0)
                        continue;
                    FlipWindow(c, r, shape.Cols, shape.Rows);
                    mark(near, c, r, shape);
                    for (int nc = std::max(0, c - reach); nc < std::min(cols_, c + shape.Cols + reach); ++nc)
                        nearColumn[std::size_t(nc)] = 1;
                    mark(nearNext, c, r, shape);
                    flipped = true;
                }
            }
        }
        if (!flipped)
            return;
        near = nearNext;
    }
}

void KeySearch::SettleByNeighbours()
{
    PerBlock<std::uint8_t> everywhere;
    everywhere.fill(1);
    FlipWindows(
        1, [this](int c, int r, int cols, int rows) { return NeighbourCostChange(c, r, cols, rows); }, everywhere);
}

// The windows near flips since the last look, or all, counted again; with
// `flip`, flipped while that lowers the cost. The greedy end, after a
// first look, tries again only the windows whose change a flip can have
// changed.
void KeySearch::SettleWindows(bool flip)
{
    PerBlock<std::uint8_t> near;
    if (!NearFlips(WindowLook, 2, near))
        return;
    const auto count = [this](int c, int r, int cols, int rows) {
        const int change = WindowCostChange(c, r, cols, rows);
        windowChange_[ShapeIndex(cols, rows) * CellCount + std::size_t(Index(c, r))] = change;
        return change;
    };
    windowChange_.resize(WindowShapes.size() * CellCount, 0);
    if (flip) {
        FlipWindows(2, count, near);
        // Its own flips it has followed up.
        seen_[WindowLook] = flipped_.size();
        return;
    }
    for (const WindowShape shape : WindowShapes)
        for (int c = 0; c + shape.Cols <= cols_; ++c)
            for (int r = 0; r + shape.Rows <= rows_; ++r)
                if (WindowUnsettled(c, r, shape.Cols, shape.Rows) && WindowNear(near, c, r, shape.Cols, shape.Rows))
                    count(c, r, shape.Cols, shape.Rows);
}

void KeySearch::LearnPatterns()
{
    std::array<int, PatternCount> counts{};
    for (int c = 0; c < cols_; ++c)
        for (int r = 0; r < rows_; ++r)
            for (const std::uint16_t code : codes_[std::size_t(Index(c, r))])
                ++counts[code];
    const double total = double(cols_) * rows_ * FaxCount + PatternCount * PatternPrior;
    for (int pattern = 0; pattern < PatternCount; ++pattern) {
        const double seen = counts[std::size_t(pattern)] + PatternPrior;
        const double otherCentre = counts[std::size_t(pattern ^ CentreBit)] + PatternPrior;
        patternCost_[std::size_t(pattern)] =
            int(std::lround((-std::log(seen / (seen + otherCentre)) - RarityWeight * std::log(seen / total)) *
                            PatternScale));
    }
    for (int c = 0; c < cols_; ++c)
        for (int r = 0; r < rows_; ++r)
            CountCentre(Index(c, r));
    ForgetFlips();
}

std::int64_t KeySearch::Cost() const
{
    std::int64_t cost = 0;
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            for (int message = 0; message < FaxCount; ++message) {
                unsigned code = 0;
                for (int nc = c - 1; nc <= c + 1; ++nc)
                    for (int nr = r - 1; nr <= r + 1; ++nr)
                        if (Inside(nc, nr) && (ink_[std::size_t(Index(nc, nr))] & (1U << message)))
                            code |= PatternBit(nc, nr, c, r);
                cost += patternCost_[code];
            }
        }
    }
    return cost;
}

template <int Cols, int Rows> int KeySearch::InnerWindowCostChange(int c0, int r0) const
{
    constexpr auto& masks = MasksOfWindows[ShapeIndex(Cols, Rows)];
    int change = 0;
    for (int c = 0; c < Cols + 2; ++c) {
        for (int r = 0; r < Rows + 2; ++r) {
            const int centre = Index(c0 - 1 + c, r0 - 1 + r);
            change += PatternsCost(centre, masks[std::size_t(c)][std::size_t(r)]) - centreCost_[std::size_t(centre)];
        }
    }
    return change;
}

int KeySearch::WindowCostChange(int c0, int r0, int cols, int rows) const
{
    if (c0 > 0 && r0 > 0 && c0 + cols < cols_ && r0 + rows < rows_) {
        // Away from the edges, each shape with its centres and masks fixed.
        switch (ShapeIndex(cols, rows)) {
        case ShapeIndex(1, 1):
            return InnerWindowCostChange<1, 1>(c0, r0);
        case ShapeIndex(2, 1):
            return InnerWindowCostChange<2, 1>(c0, r0);
        case ShapeIndex(1, 2):
            return InnerWindowCostChange<1, 2>(c0, r0);
        case ShapeIndex(2, 2):
            return InnerWindowCostChange<2, 2>(c0, r0);
        default:
            break;
        }
    }
    int change = 0;
    const auto& masks = MasksOfWindows[ShapeIndex(cols, rows)];
    for (int c = std::max(0, c0 - 1); c < std::min(cols_, c0 + cols + 1); ++c) {
        for (int r = std::max(0, r0 - 1); r < std::min(rows_, r0 + rows + 1); ++r) {
            const auto mask = masks[std::size_t(c - c0 + 1)][std::size_t(r - r0 + 1)];
            change += PatternsCost(Index(c, r), mask) - centreCost_[std::size_t(Index(c, r))];
        }
    }
    return change;
}

void KeySearch::GatherBlock(int i) const
{
    flips_.push_back(i);
    const int bc = i / MaxBlockRows, br = i % MaxBlockRows;
    if (std::endian::native == std::endian::little && bc > 0 && br > 0 && bc + 1 < cols_ && br + 1 < rows_) {
        // Away from the edges: the three centres of each column around the
        // block, one word at a time (and the centre below them unchanged).
        int count = touchedCount_;
        for (int step = -1; step <= 1; ++step) {
            const int top = i + step * MaxBlockRows - 1;
            std::uint64_t masks = 0;
            std::memcpy(&masks, &scratch_[std::size_t(top)], sizeof masks);
            // Written always, kept when new: no branch to guess.
            for (int k = 0; k < 3; ++k) {
                touched_[std::size_t(count)] = top + k;
                count += ((masks >> (16 * k)) & 0xFFFFU) == 0 ? 1 : 0;
            }
            // The k-th of them has the block at bit (1 - step) * 3 + 2 - k.
            const auto shift = unsigned((1 - step) * 3);
            masks |= (std::uint64_t(4U << shift)) | (std::uint64_t(2U << shift) << 16) |
                     (std::uint64_t(1U << shift) << 32);
            std::memcpy(&scratch_[std::size_t(top)], &masks, sizeof masks);
        }
        touchedCount_ = count;
        return;
    }
    for (int c = std::max(0, bc - 1); c < std::min(cols_, bc + 2); ++c) {
        for (int r = std::max(0, br - 1); r < std::min(rows_, br + 2); ++r) {
            std::uint16_t& mask = scratch_[std::size_t(Index(c, r))];
            if (mask == 0)
                touched_[std::size_t(touchedCount_++)] = Index(c, r);
            mask |= std::uint16_t(PatternBit(bc, br, c, r));
        }
    }
}

void KeySearch::GatherRegion(int region, int reading) const
{
    touchedCount_ = 0;
    flips_.clear();
    const int first = regionBlocks_[std::size_t(regionStart_[std::size_t(region)])];
    const unsigned wanted = reading == 0 ? bits_[std::size_t(first)] : bits_[std::size_t(first)] ^ AllMessages;
    for (int k = regionStart_[std::size_t(region)]; k < regionStart_[std::size_t(region) + 1]; ++k) {
        const int i = regionBlocks_[std::size_t(k)];
        if (ink_[std::size_t(i)] != wanted)
            GatherBlock(i);
    }
}

void KeySearch::GatherShape(const std::vector<std::int32_t>& shape) const
{
    touchedCount_ = 0;
    flips_.clear();
    for (const std::int32_t i : shape)
        GatherBlock(i);
}

// Leaves scratch_ clear again.
int KeySearch::GatheredCostChange() const
{
    int change = 0;
    for (int k = 0; k < touchedCount_; ++k) {
        const std::int32_t i = touched_[std::size_t(k)];
        const std::uint16_t mask = scratch_[std::size_t(i)];
        change += PatternsCost(i, mask) - centreCost_[std::size_t(i)];
        scratch_[std::size_t(i)] = 0;
    }
    return change;
}

void KeySearch::FlipGathered()
{
    for (const std::int32_t i : flips_)
        FlipBlockBits(i);
    for (int k = 0; k < touchedCount_; ++k) {
        const std::int32_t i = touched_[std::size_t(k)];
        const std::uint16_t mask = scratch_[std::size_t(i)];
        for (std::uint16_t& code : codes_[std::size_t(i)])
            code ^= mask;
        CountCentre(i);
        scratch_[std::size_t(i)] = 0;
        UpdateBlock(i / MaxBlockRows, i % MaxBlockRows);
    }
}

int KeySearch::RegionCostChange(int region, int reading) const
{
    GatherRegion(region, reading);
    return GatheredCostChange();
}

int KeySearch::CostChange(const KeyMove& move) const
{
    if (!move.Shape.empty()) {
        GatherShape(move.Shape);
        return GatheredCostChange();
    }
    return move.Region >= 0 ? RegionCostChange(move.Region, move.Reading)
                            : WindowCostChange(move.C, move.R, move.Cols, move.Rows);
}

void KeySearch::FlipBlockBits(int i)
{
    key_[std::size_t(i)] ^= 1U;
    ink_[std::size_t(i)] ^= AllMessages;
    if (stale_[WindowLook] && stale_[RegionLook] && stale_[ShapeLook] && stale_[LineLook])
        return;
    if (flipped_.size() >= MostFollowedFlips)
        ForgetFlips();
    else
        flipped_.push_back(i);
}

void KeySearch::ForgetFlips()
{
    flipped_.clear();
    seen_.fill(0);
    stale_.fill(true);
}

bool KeySearch::NearFlips(int look, int reach, std::array<std::uint8_t, CellCount>& near)
{
    std::size_t& seen = seen_[std::size_t(look)];
    bool& stale = stale_[std::size_t(look)];
    const bool any = stale || seen < flipped_.size();
    if (stale) {
        near.fill(1);
    } else {
        near.fill(0);
        for (std::size_t k = seen; k < flipped_.size(); ++k) {
            const int bc = flipped_[k] / MaxBlockRows, br = flipped_[k] % MaxBlockRows;
            for (int c = std::max(0, bc - reach); c < std::min(cols_, bc + reach + 1); ++c)
                for (int r = std::max(0, br - reach); r < std::min(rows_, br + reach + 1); ++r)
                    near[std::size_t(Index(c, r))] = 1;
        }
    }
    seen = flipped_.size();
    stale = false;
    if (std::all_of(seen_.begin(), seen_.end(), [this](std::size_t k) { return k == flipped_.size(); })) {
        flipped_.clear();
        seen_.fill(0);
    }
    return any;
}

void KeySearch::FlipWindow(int c0, int r0, int cols, int rows)
{
    for (int c = c0; c < c0 + cols; ++c)
        for (int r = r0; r < r0 + rows; ++r)
            FlipBlockBits(Index(c, r));
    const auto& masks = MasksOfWindows[ShapeIndex(cols, rows)];
    for (int c = std::max(0, c0 - 1); c < std::min(cols_, c0 + cols + 1); ++c) {
        for (int r = std::max(0, r0 - 1); r < std::min(rows_, r0 + rows + 1); ++r) {
            UpdateBlock(c, r);
            const auto mask = masks[std::size_t(c - c0 + 1)][std::size_t(r - r0 + 1)];
            for (std::uint16_t& code : codes_[std::size_t(Index(c, r))])
                code ^= mask;
            CountCentre(Index(c, r));
        }
    }
}

void KeySearch::CountCentre(int i)
{
    centreCost_[std::size_t(i)] = PatternsCost(i, 0);
}

void KeySearch::FlipRegion(int region, int reading)
{
    GatherRegion(region, reading);
    FlipGathered();
}

void KeySearch::Apply(const KeyMove& move)
{
    if (!move.Shape.empty()) {
        GatherShape(move.Shape);
        FlipGathered();
    } else if (move.Region >= 0)
        FlipRegion(move.Region, move.Reading);
    else
        FlipWindow(move.C, move.R, move.Cols, move.Rows);
}

void KeySearch::GatherLine(int c, int r, int length, bool down) const
{
    touchedCount_ = 0;
    flips_.clear();
    for (int k = 0; k < length; ++k)
        GatherBlock(down ? Index(c, r + k) : Index(c + k, r));
}

bool KeySearch::LineContested(int c, int r, int length, bool down) const
{
    for (int k = 0; k < length; ++k) {
        const int count = CountOf(ink_[std::size_t(down ? Index(c, r + k) : Index(c + k, r))]);
        if (count < MinContested || count > FaxCount - MinContested)
            return false;
    }
    return true;
}

template <typename Take> void KeySearch::ForEachLine(Take take) const
{
    for (int length = MinLine; length <= MaxLine; ++length)
        for (const bool down : {false, true})
            for (int c = 0; c + (down ? 1 : length) <= cols_; ++c)
                for (int r = 0; r + (down ? length : 1) <= rows_; ++r)
                    if (LineContested(c, r, length, down))
                        take(c, r, length, down);
}

bool KeySearch::SettleLines()
{
    PerBlock<std::uint8_t> near;
    if (!NearFlips(LineLook, 2, near))
        return false;
    bool flipped = false;
    ForEachLine([this, &flipped, &near](int c, int r, int length, bool down) {
        if (!WindowNear(near, c, r, down ? 1 : length, down ? length : 1))
            return;
        GatherLine(c, r, length, down);
        if (GatheredCostChange() >= 0)
            return;
        GatherLine(c, r, length, down);
        FlipGathered();
        flipped = true;
    });
    return flipped;
}

std::vector<KeyMove> KeySearch::Moves() const
{
    std::vector<KeyMove> moves;
    for (const WindowShape shape : WindowShapes)
        for (int c = 0; c + shape.Cols <= cols_; ++c)
            for (int r = 0; r + shape.Rows <= rows_; ++r)
                moves.push_back({-1, 0, c, r, shape.Cols, shape.Rows, {}});
    for (int region = 0; region + 1 < int(regionStart_.size()); ++region)
        if (RegionBlocks(region) > 1)
            for (int reading = 0; reading < 2; ++reading)
                moves.push_back({region, reading, 0, 0, 1, 1, {}});
    for (KeyMove& shape : ShapeMoves())
        moves.push_back(std::move(shape));
    ForEachLine([&moves](int c, int r, int length, bool down) {
        KeyMove line;
        for (int k = 0; k < length; ++k)
            line.Shape.push_back(down ? Index(c, r + k) : Index(c + k, r));
        moves.push_back(std::move(line));
    });
    return moves;
}

std::vector<KeyMove> KeySearch::ShapeMoves() const
{
    std::vector<KeyMove> moves;
    PerBlock<std::uint8_t> seen{};
    std::vector<std::int32_t> blocks;
    // Each message alone (other == message), then each pair.
    for (int family = 0; family < FaxCount * FaxCount; ++family) {
        const int message = family / FaxCount, other = family % FaxCount;
        if (other < message)
            continue;
        const unsigned bit = (1U << message) | (1U << other);
        seen.fill(0);
        for (int c = 0; c < cols_; ++c) {
            for (int r = 0; r < rows_; ++r) {
                if (seen[std::size_t(Index(c, r))])
                    continue;
                const unsigned colour = ink_[std::size_t(Index(c, r))] & bit;
                blocks.assign(1, Index(c, r));
                seen[std::size_t(Index(c, r))] = 1;
                // The list itself is the queue of the flood fill.
                for (std::size_t next = 0; next < blocks.size(); ++next) {
                    const int i = blocks[next];
                    const int bc = i / MaxBlockRows, br = i % MaxBlockRows;
                    constexpr std::array<std::array<int, 2>, 4> Steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
                    for (const auto& step : Steps) {
                        const int nc = bc + step[0], nr = br + step[1];
                        const auto n = std::size_t(Index(nc, nr));
                        if (Inside(nc, nr) && !seen[n] && (ink_[n] & bit) == colour) {
                            seen[n] = 1;
                            blocks.push_back(Index(nc, nr));
                        }
                    }
                }
                if (int(blocks.size()) >= MinShape && int(blocks.size()) <= MaxShape)
                    moves.push_back({-1, 0, 0, 0, 1, 1, blocks});
            }
        }
    }
    return moves;
}

bool KeySearch::SettleRegions(bool flip)
{
    PerBlock<std::uint8_t> near;
    NearFlips(RegionLook, 2, near);
    const int regions = int(regionStart_.size()) - 1;
    regionChange_.resize(std::size_t(std::max(0, 2 * regions)), 0);
    bool flipped = false;
    for (int region = 0; region < regions; ++region) {
        if (RegionBlocks(region) <= 1)
            continue;
        // Counted again: near a flip, not counted yet, or lowering the cost.
        bool changed = regionChange_[std::size_t(2 * region)] < 0 || regionChange_[std::size_t(2 * region + 1)] < 0;
        for (int k = regionStart_[std::size_t(region)]; !changed && k < regionStart_[std::size_t(region) + 1]; ++k)
            changed = near[std::size_t(regionBlocks_[std::size_t(k)])] != 0;
        if (!changed)
            continue;
        for (int reading = 0; reading < 2; ++reading) {
            const int change = RegionCostChange(region, reading);
            regionChange_[std::size_t(2 * region + reading)] = change;
            if (flip && change < 0) {
                FlipRegion(region, reading);
                flipped = true;
            }
        }
    }
    return flipped;
}

void KeySearch::FindPatches()
{
    // As Partition, and on the way every pair of neighbouring patches once,
    // found from the later patch, with the messages whose colours differ
    // between them, grouped by those messages so that a family passes over
    // the groups it does not join whole. The order of the pairs does not
    // matter: each shape's root is its smallest patch.
    patchOf_.fill(-1);
    patchStart_.clear();
    patchBlocks_.clear();
    std::vector<std::int32_t>& seenFrom = seenFrom_; // by patch, the last patch it was seen from
    seenFrom.clear();
    patchEdges_.clear();
    patchEdgeStart_.fill(0);
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            if (patchOf_[std::size_t(Index(c, r))] >= 0)
                continue;
            const auto patch = std::int32_t(patchStart_.size());
            patchStart_.push_back(std::int32_t(patchBlocks_.size()));
            seenFrom.push_back(-1);
            const std::uint8_t ink = ink_[std::size_t(Index(c, r))];
            patchOf_[std::size_t(Index(c, r))] = patch;
            patchBlocks_.push_back(Index(c, r));
            const auto look = [&](int n) {
                const std::int32_t other = patchOf_[std::size_t(n)];
                if (other < 0) {
                    if (ink_[std::size_t(n)] == ink) {
                        patchOf_[std::size_t(n)] = patch;
                        patchBlocks_.push_back(n);
                    }
                } else if (other != patch && seenFrom[std::size_t(other)] != patch) {
                    seenFrom[std::size_t(other)] = patch;
                    const auto differ = std::uint8_t(ink_[std::size_t(n)] ^ ink);
                    patchEdges_.push_back({other, patch, differ});
                    ++patchEdgeStart_[std::size_t(differ) + 1];
                }
            };
            // The list itself is the queue of the flood fill.
            for (std::size_t next = std::size_t(patchStart_.back()); next < patchBlocks_.size(); ++next) {
                const int i = patchBlocks_[next];
                const int bc = i / MaxBlockRows, br = i % MaxBlockRows;
                if (bc > 0)
                    look(i - MaxBlockRows);
                if (bc + 1 < cols_)
                    look(i + MaxBlockRows);
                if (br > 0)
                    look(i - 1);
                if (br + 1 < rows_)
                    look(i + 1);
            }
        }
    }
    patchStart_.push_back(std::int32_t(patchBlocks_.size()));
    for (std::size_t d = 0; d + 1 < patchEdgeStart_.size(); ++d)
        patchEdgeStart_[d + 1] += patchEdgeStart_[d];
    std::vector<PatchEdge>& sorted = sortedEdges_;
    sorted.resize(patchEdges_.size());
    std::array<std::int32_t, (1U << FaxCount) + 1> next = patchEdgeStart_;
    for (const PatchEdge& edge : patchEdges_)
        sorted[std::size_t(next[edge.Differ]++)] = edge;
}

// A shape of a family is a connected set of patches (areas where all six
// messages keep their colours) whose neighbouring blocks agree in the
// family's messages. A shape no block of which lies within two blocks of a
// flip is the same shape as before (its blocks and the blocks around it keep
// their colours) and changes the cost as before: only the shapes near flips
// are counted again. A shape two families share is counted once.
bool KeySearch::SettleShapes(bool flip)
{
    PerBlock<std::uint8_t> near;
    const bool everywhere = stale_[ShapeLook];
    if (!NearFlips(ShapeLook, 2, near))
        return false;
    // Looking everywhere, every block that no shape has is none's: the
    // blocks of patches too large for a shape are not read.
    if (everywhere)
        shapeChange_.assign(std::size_t(ShapeFamilies) * CellCount, NoShape);
    shapeChange_.resize(std::size_t(ShapeFamilies) * CellCount, NoShape);
    FindPatches();
    const auto patches = int(patchStart_.size()) - 1;
    std::vector<std::uint8_t>& patchNear = patchNear_;
    patchNear.assign(std::size_t(std::max(0, patches)), 0);
    for (int c = 0; c < cols_; ++c)
        for (int r = 0; r < rows_; ++r)
            patchNear[std::size_t(patchOf_[std::size_t(Index(c, r))])] |= near[std::size_t(Index(c, r))];
    std::vector<std::int32_t>& parent = parent_;
    std::vector<std::int32_t>& nextMember = nextMember_; // by patch, the next of its shape
    std::vector<std::int32_t>& lastMember = lastMember_; // by root, the last of its shape so far
    std::vector<std::int32_t>& blocks = rootBlocks_;
    std::vector<std::uint8_t>& rootNear = rootNear_;
    parent.resize(std::size_t(std::max(0, patches)));
    nextMember.resize(parent.size());
    lastMember.resize(parent.size());
    blocks.resize(parent.size());
    rootNear.resize(parent.size());
    std::vector<std::int32_t>& firstShape = firstShape_; // by smallest patch, the first shape found there
    firstShape.assign(std::size_t(std::max(0, patches)), -1);
    shapes_.clear();
    shapeMembers_.clear();
    const auto find = [&parent](std::int32_t p) {
        while (parent[std::size_t(p)] != p) {
            parent[std::size_t(p)] = parent[std::size_t(parent[std::size_t(p)])];
            p = parent[std::size_t(p)];
        }
        return p;
    };
    int family = 0;
    for (int message = 0; message < FaxCount; ++message) {
        for (int other = message; other < FaxCount; ++other, ++family) {
            const unsigned bit = (1U << message) | (1U << other);
            int* changes = &shapeChange_[std::size_t(family) * CellCount];
            for (std::int32_t p = 0; p < patches; ++p)
                parent[std::size_t(p)] = p;
            for (unsigned differ = 0; differ < (1U << FaxCount); ++differ) {
                if ((differ & bit) != 0)
                    continue;
                for (std::int32_t e = patchEdgeStart_[differ]; e < patchEdgeStart_[differ + 1]; ++e) {
                    const PatchEdge& edge = sortedEdges_[std::size_t(e)];
                    const std::int32_t a = find(edge.A), b = find(edge.B);
                    if (a != b)
                        parent[std::size_t(std::max(a, b))] = std::min(a, b);
                }
            }
            // Roots are each shape's smallest patch: the order of shapes is
            // that of their first blocks. A patch's parent is never larger
            // than itself, so in rising order its parent already has its
            // root, and a root comes before the other patches of its shape,
            // which are listed after it in rising order.
            for (std::int32_t p = 0; p < patches; ++p) {
                const std::int32_t root = parent[std::size_t(p)] = parent[std::size_t(parent[std::size_t(p)])];
                if (root == p) {
                    blocks[std::size_t(p)] = 0;
                    rootNear[std::size_t(p)] = 0;
                } else {
                    nextMember[std::size_t(lastMember[std::size_t(root)])] = p;
                }
                lastMember[std::size_t(root)] = p;
                nextMember[std::size_t(p)] = -1;
                blocks[std::size_t(root)] += PatchBlocks(p);
                rootNear[std::size_t(root)] |= patchNear[std::size_t(p)];
            }
            for (std::int32_t root = 0; root < patches; ++root) {
                if (parent[std::size_t(root)] != root || !rootNear[std::size_t(root)])
                    continue;
                if (blocks[std::size_t(root)] < MinShape || blocks[std::size_t(root)] > MaxShape) {
                    // A patch too large for a shape itself is left out
                    // where the changes are read; the blank paper is one.
                    for (std::int32_t p = root; p >= 0 && !everywhere; p = nextMember[std::size_t(p)])
                        if (PatchBlocks(p) <= MaxShape)
                            for (int k = patchStart_[std::size_t(p)]; k < patchStart_[std::size_t(p) + 1]; ++k)
                                changes[patchBlocks_[std::size_t(k)]] = NoShape;
                    continue;
                }
                std::vector<std::int32_t>& list = memberList_;
                list.clear();
                for (std::int32_t p = root; p >= 0; p = nextMember[std::size_t(p)])
                    list.push_back(p);
                const std::int32_t* first = list.data();
                const std::int32_t* last = list.data() + list.size();
                bool known = false;
                for (std::int32_t k = firstShape[std::size_t(root)]; k >= 0 && !known;
                     k = shapes_[std::size_t(k)].Next) {
                    FoundShape& shape = shapes_[std::size_t(k)];
                    if (shape.End - shape.Begin == last - first &&
                        std::equal(first, last, shapeMembers_.begin() + shape.Begin)) {
                        shape.Families |= 1U << family;
                        known = true;
                    }
                }
                if (known)
                    continue;
                const auto begin = std::int32_t(shapeMembers_.size());
                shapeMembers_.insert(shapeMembers_.end(), first, last);
                shapes_.push_back(
                    {1U << family, begin, std::int32_t(shapeMembers_.size()), firstShape[std::size_t(root)]});
                firstShape[std::size_t(root)] = std::int32_t(shapes_.size()) - 1;
            }
        }
    }
    const auto gather = [this](const FoundShape& shape) {
        touchedCount_ = 0;
        flips_.clear();
        for (std::int32_t m = shape.Begin; m < shape.End; ++m) {
            const auto p = std::size_t(shapeMembers_[std::size_t(m)]);
            for (int k = patchStart_[p]; k < patchStart_[p + 1]; ++k)
                GatherBlock(patchBlocks_[std::size_t(k)]);
        }
    };
    // In the order they were found: family after family, each family's in
    // the order of their first blocks.
    bool flipped = false;
    for (const FoundShape& shape : shapes_) {
        // An earlier flip may have changed the shape; the move stays a set
        // of blocks, and its change is counted as the key is now.
        gather(shape);
        const int change = GatheredCostChange();
        for (int f = 0; f < ShapeFamilies; ++f) {
            if ((shape.Families & (1U << f)) == 0)
                continue;
            int* changes = &shapeChange_[std::size_t(f) * CellCount];
            for (const std::int32_t i : flips_)
                changes[i] = change;
        }
        if (flip && change < 0) {
            gather(shape);
            FlipGathered();
            flipped = true;
        }
    }
    return flipped;
}

void KeySearch::Settle()
{
    for (int pass = 0; pass < MaxSweeps; ++pass) {
        SettleWindows(true);
        bool flipped = SettleRegions(true);
        flipped = SettleShapes(true) || flipped;
        flipped = SettleLines() || flipped;
        if (!flipped)
            return;
    }
}

void KeySearch::Anneal(int sweeps, double hot, double cold)
{
    Random random(seed_);
    const std::array<std::int32_t, UniformSteps>& negativeLogs = NegativeLogs();
    std::vector<KeyMove> moves;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        const double temperature = hot * std::pow(cold / hot, sweeps > 1 ? double(sweep) / (sweeps - 1) : 1.0);
        const auto scaled = std::int64_t(std::lround(temperature * 256));
        if (sweep % SweepsPerLook == 0) {
            // The moves worth trying at this temperature. What the look
            // counts the greedy end counts again only near the flips after
            // it: every move that lowers the cost now is tried in the next
            // sweep and taken, except the regions too large to anneal,
            // which are left for the greedy end to count.
            const auto frozen = std::int64_t(FrozenTemperatures * temperature);
            moves.clear();
            windowChange_.resize(WindowShapes.size() * CellCount, 0);
            regionChange_.resize(std::size_t(std::max(0, 2 * (int(regionStart_.size()) - 1))), 0);
            for (int region = 0; region + 1 < int(regionStart_.size()); ++region) {
                for (int reading = 0; reading < 2 && RegionBlocks(region) > 1; ++reading) {
                    int& change = regionChange_[std::size_t(2 * region + reading)];
                    if (RegionBlocks(region) > MaxAnnealedRegion) {
                        change = Uncounted;
                        continue;
                    }
                    change = RegionCostChange(region, reading);
                    if (change < frozen && !flips_.empty())
                        moves.push_back({region, reading, 0, 0, 1, 1, {}});
                }
            }
            for (const WindowShape shape : WindowShapes) {
                for (int c = 0; c + shape.Cols <= cols_; ++c) {
                    for (int r = 0; r + shape.Rows <= rows_; ++r) {
                        if (!WindowUnsettled(c, r, shape.Cols, shape.Rows))
                            continue;
                        const int change = WindowCostChange(c, r, shape.Cols, shape.Rows);
                        windowChange_[ShapeIndex(shape.Cols, shape.Rows) * CellCount + std::size_t(Index(c, r))] =
                            change;
                        if (change < frozen)
                            moves.push_back({-1, 0, c, r, shape.Cols, shape.Rows, {}});
                    }
                }
            }
            for (const Look look : {WindowLook, RegionLook}) {
                seen_[look] = flipped_.size();
                stale_[look] = false;
            }
        }
        for (const KeyMove& move : moves) {
            const int change = CostChange(move);
            if (change > 0) {
                const std::int32_t negativeLog = negativeLogs[random.Next() % UniformSteps];
                if (std::int64_t(change) << 18 >= scaled * negativeLog)
                    continue;
            }
            Apply(move);
        }
    }
}

// Where several messages' strokes cross, the two readings differ only in
// which messages' strokes carry on, and the learnt patterns tell that
// less well than their costs say. Certain where at most two messages are
// black at a block and at most three have ink within one block of it;
// every further black message, and every further message with ink around,
// takes ten points; two or more messages black all around the block, an
// area of overlap, take twenty.
int KeySearch::CrowdingConfidence(int c, int r) const
{
    unsigned around = 0;
    bool overlapAllAround = true;
    for (int nc = c - 1; nc <= c + 1; ++nc) {
        for (int nr = r - 1; nr <= r + 1; ++nr) {
            const unsigned ink = Inside(nc, nr) ? ink_[std::size_t(Index(nc, nr))] : 0U;
            around |= ink;
            overlapAllAround = overlapAllAround && CountOf(ink) >= 2;
        }
    }
    const int crowding = std::max(0, CountOf(ink_[std::size_t(Index(c, r))]) - 2) + std::max(0, CountOf(around) - 3) +
                         (overlapAllAround ? 2 : 0);
    return std::max(50, 100 - 10 * crowding);
}

KeyEstimate KeySearch::Estimate()
{
    SettleWindows(false);
    SettleRegions(false);
    SettleShapes(false);
    // The least any move through a block would add to the cost: how much
    // worse the best other reading there is.
    PerBlock<int> least{};
    least.fill(std::numeric_limits<int>::max());
    for (const WindowShape shape : WindowShapes) {
        for (int c0 = 0; c0 + shape.Cols <= cols_; ++c0) {
            for (int r0 = 0; r0 + shape.Rows <= rows_; ++r0) {
                if (!WindowUnsettled(c0, r0, shape.Cols, shape.Rows))
                    continue;
                const int change =
                    windowChange_[ShapeIndex(shape.Cols, shape.Rows) * CellCount + std::size_t(Index(c0, r0))];
                for (int c = c0; c < c0 + shape.Cols; ++c)
                    for (int r = r0; r < r0 + shape.Rows; ++r)
                        least[std::size_t(Index(c, r))] = std::min(least[std::size_t(Index(c, r))], change);
            }
        }
    }
    for (int region = 0; region + 1 < int(regionStart_.size()); ++region) {
        const int first = regionBlocks_[std::size_t(regionStart_[std::size_t(region)])];
        for (int reading = 0; reading < 2 && RegionBlocks(region) > 1; ++reading) {
            const int change = regionChange_[std::size_t(2 * region + reading)];
            const unsigned wanted = reading == 0 ? bits_[std::size_t(first)] : bits_[std::size_t(first)] ^ AllMessages;
            for (int k = regionStart_[std::size_t(region)]; k < regionStart_[std::size_t(region) + 1]; ++k) {
                const auto i = std::size_t(regionBlocks_[std::size_t(k)]);
                if (ink_[i] != wanted)
                    least[i] = std::min(least[i], change);
            }
        }
    }
    for (int family = 0; family < ShapeFamilies; ++family)
        for (int c = 0; c < cols_; ++c)
            for (int r = 0; r < rows_; ++r)
                if (PatchBlocks(patchOf_[std::size_t(Index(c, r))]) <= MaxShape)
                    least[std::size_t(Index(c, r))] =
                        std::min(least[std::size_t(Index(c, r))],
                                 shapeChange_[std::size_t(family) * CellCount + std::size_t(Index(c, r))]);
    // A shape that two to four messages share exactly and that stands alone
    // on blank paper: the other reading has it in the other messages, just
    // as well formed; only how many messages carry it chose.
    for (int region = 0; region + 1 < int(regionStart_.size()); ++region) {
        const int first = regionBlocks_[std::size_t(regionStart_[std::size_t(region)])];
        const int count = CountOf(ink_[std::size_t(first)]);
        if (count < 2 || count > FaxCount - 2)
            continue;
        bool alone = true;
        for (int k = regionStart_[std::size_t(region)]; alone && k < regionStart_[std::size_t(region) + 1]; ++k) {
            const int i = regionBlocks_[std::size_t(k)];
            const int bc = i / MaxBlockRows, br = i % MaxBlockRows;
            for (int c = std::max(0, bc - 1); c < std::min(cols_, bc + 2); ++c) {
                for (int r = std::max(0, br - 1); r < std::min(rows_, br + 2); ++r) {
                    const auto n = std::size_t(Index(c, r));
                    alone = alone && (regionOf_[n] == region || ink_[n] == 0 || ink_[n] == AllMessages);
                }
            }
        }
        if (alone)
            for (int k = regionStart_[std::size_t(region)]; k < regionStart_[std::size_t(region) + 1]; ++k)
                least[std::size_t(regionBlocks_[std::size_t(k)])] = 0;
    }
    KeyEstimate estimate;
    estimate.Confidence.Cells.fill(100);
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const auto i = std::size_t(Index(c, r));
            estimate.Key(c, r) = key_[i] != 0;
            const std::int64_t margin = std::max(0, least[i]);
            const auto byCost =
                std::min<std::int64_t>(100, 50 + (100 - 50 - (100 - SureConfidence)) * margin / UnsureMargin);
            estimate.Confidence(c, r) = std::uint8_t(std::min<std::int64_t>(byCost, CrowdingConfidence(c, r)));
        }
    }
    // The key is one bit for a whole region: a region the estimate is
    // unsure of somewhere, it is unsure of everywhere. Not the blank paper.
    for (int region = 0; region + 1 < int(regionStart_.size()); ++region) {
        if (RegionBlocks(region) > MaxAnnealedRegion)
            continue;
        std::uint8_t lowest = 100;
        for (int k = regionStart_[std::size_t(region)]; k < regionStart_[std::size_t(region) + 1]; ++k)
            lowest = std::min(lowest, estimate.Confidence.Cells[std::size_t(regionBlocks_[std::size_t(k)])]);
        for (int k = regionStart_[std::size_t(region)]; k < regionStart_[std::size_t(region) + 1]; ++k)
            estimate.Confidence.Cells[std::size_t(regionBlocks_[std::size_t(k)])] = lowest;
    }
    // Sure islands inside unsure blocks; an area larger than a region the
    // search takes for blank paper is paper, not an island.
    MarkEnclosedUnsure(estimate.Confidence, cols_, rows_, MaxAnnealedRegion);
    return estimate;
}
