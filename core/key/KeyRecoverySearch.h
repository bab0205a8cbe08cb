#pragma once

#include "KeyRecovery.h"

#include <array>
#include <cstdint>
#include <vector>

// The search behind EstimateKey, open so that the tests can drive it move by
// move. EstimateKey is the only user in the tool.
//
// A move flips the key bits of a set of blocks: a window of 1 x 1 up to
// 2 x 2 blocks, a region, a shape, or (in the greedy end) a line of three or
// four blocks across or down whose every block has two to four messages
// black. A region is a connected area (each block beside the next, left,
// right, above or below) where the six share bits are the same up to a
// common flip: there, all six messages are alike from block to block, and
// the key is one bit for the whole region, whichever it is. The cost of a
// key is what the six messages read with it cost under the 3 x 3 ink
// patterns learnt from the set, in whole numbers: each pattern as unlikely
// as its centre is given the eight blocks around it, and an eighth of how
// rare the whole pattern is.
//
// A shape is a connected area (as a region's) where one message, or two,
// keep the colours they have at its first block, as the key reads it now.
// Where several messages' ink lies on top of each other, the reading wrong
// over the whole overlap makes holes in the messages black there and a
// shape of its own in the others; the overlap is many regions, none of
// which alone reads better the other way, but the false shape, or the hole,
// is one shape, or where the false shape runs on into true ink, the part of
// it where a second message keeps its colour.

// A region move reads the whole region one way: it flips the blocks of the
// region that read otherwise now. Reading 0 has the messages of the
// region's first block as its share bits say, reading 1 all six inverted.
struct KeyMove {
    std::int32_t Region = -1; // a region's number, or -1 for a window or a shape
    std::int32_t Reading = 0; // a region's reading
    std::int32_t C = 0, R = 0; // a window's top-left block
    std::int32_t Cols = 1, Rows = 1; // a window's size
    std::vector<std::int32_t> Shape; // a shape's blocks (column * MaxBlockRows + row); empty otherwise
};

class KeySearch {
public:
    // The key that makes fewer messages black at every block, over cols x
    // rows blocks of the six shares' block maps.
    KeySearch(const PerShare<BlockGrid>& shareBlocks, std::int32_t cols, std::int32_t rows);

    // Round 1: flips windows while that lowers the count of black blocks and
    // of neighbouring blocks that differ, until none does.
    void SettleByNeighbours();
    // Learns the pattern costs from the messages as the key reads them now.
    void LearnPatterns();
    // Anneals under the learnt pattern costs, `sweeps` passes over the
    // moves, from temperature `hot` down to `cold` (in cost units).
    void Anneal(int sweeps, double hot, double cold);
    // Takes every move that lowers the cost until none does.
    void Settle();

    // The pattern cost of the key now, counted from scratch.
    std::int64_t Cost() const;
    // What `move` would change the cost by, from the state kept up to date.
    int CostChange(const KeyMove& move) const;
    void Apply(const KeyMove& move);
    // The first round's cost from scratch, and what a window's flip would
    // change it by.
    std::int64_t NeighbourCost() const;
    int NeighbourCostChange(const KeyMove& window) const;
    // Every move Settle tries.
    std::vector<KeyMove> Moves() const;
    // The shapes of the key now, as moves.
    std::vector<KeyMove> ShapeMoves() const;

    BlockGrid Key() const;
    // Sets the key; every move is counted afresh from then on.
    void SetKey(const BlockGrid& key);
    // Counts again the windows, regions and shapes near flips since they
    // were last counted, then the confidence of every block (the same as
    // counting every move afresh).
    KeyEstimate Estimate();

private:
    static constexpr int CellCount = MaxBlockCols * MaxBlockRows;
    template <typename T> using PerBlock = std::array<T, CellCount>;

    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols_ && r < rows_; }
    void FindRegions();
    // Splits the grid into connected areas in which `same(block, neighbour)`
    // holds between neighbours: `of` names each block's area, and area n's
    // blocks are blocks[start[n] .. start[n + 1]).
    template <typename Same>
    void Partition(PerBlock<std::int32_t>& of, std::vector<std::int32_t>& start, std::vector<std::int32_t>& blocks,
                   Same same) const;
    void Recount();
    void UpdateBlock(int c, int r);
    int NeighbourCostChange(int c0, int r0, int cols, int rows) const;
    int WindowCostChange(int c0, int r0, int cols, int rows) const;
    template <int Cols, int Rows> int InnerWindowCostChange(int c0, int r0) const;
    int RegionCostChange(int region, int reading) const;
    void FlipWindow(int c0, int r0, int cols, int rows);
    void FlipRegion(int region, int reading);
    void FlipBlockBits(int i);
    void CountCentre(int i);
    // What the six messages' patterns at centre i cost with the blocks of
    // `mask` flipped.
    int PatternsCost(int i, unsigned mask) const;
    // Collects in flips_ the region's blocks that read otherwise than
    // `reading`, in touched_ the centres whose patterns see them and in
    // scratch_ which of their bits they are.
    void GatherRegion(int region, int reading) const;
    void GatherBlock(int i) const;
    void GatherShape(const std::vector<std::int32_t>& shape) const;
    int GatheredCostChange() const;
    void FlipGathered();
    // Counts the change of every region and shape whose change may differ
    // from the one last counted, and with `flip` takes those that lower the
    // cost; whether it took any.
    bool SettleRegions(bool flip);
    bool SettleShapes(bool flip);
    // Flips the lines near flips since the last look (all when stale)
    // that lower the cost, one by one; whether it flipped any.
    bool SettleLines();
    void GatherLine(int c, int r, int length, bool down) const;
    bool LineContested(int c, int r, int length, bool down) const;
    // Calls take(c, r, length, down) for every line of contested blocks.
    template <typename Take> void ForEachLine(Take take) const;
    // The blocks within `reach` of a block flipped since `seen` in flipped_
    // (all when `stale`); marks them done. Whether there are any.
    bool NearFlips(int look, int reach, std::array<std::uint8_t, CellCount>& near);
    void SettleWindows(bool flip);
    static bool WindowNear(const std::array<std::uint8_t, CellCount>& near, int c0, int r0, int cols, int rows);
    void ForgetFlips();
    void FindPatches();
    bool WindowUnsettled(int c0, int r0, int cols, int rows) const;
    int CrowdingConfidence(int c, int r) const;
    // Starts with the windows that touch `near`.
    template <typename ChangeOf> void FlipWindows(int reach, ChangeOf changeOf, PerBlock<std::uint8_t>& near);
    int PatchBlocks(int patch) const { return patchStart_[std::size_t(patch) + 1] - patchStart_[std::size_t(patch)]; }
    int RegionBlocks(int region) const
    {
        return regionStart_[std::size_t(region) + 1] - regionStart_[std::size_t(region)];
    }

    int cols_;
    int rows_;
    std::uint64_t seed_ = 0;
    PerBlock<std::uint8_t> bits_{}; // the six share bits, share n in bit n - 1
    PerBlock<std::uint8_t> key_{};
    PerBlock<std::uint8_t> ink_{}; // the six messages read with the key
    PerBlock<int> flipChange_{}; // round 1: a block's flip alone
    PerBlock<std::uint8_t> unsettled_{};
    PerBlock<std::array<std::uint16_t, FaxCount>> codes_{}; // each centre's pattern in each message
    std::array<int, 1 << 9> patternCost_{};
    PerBlock<int> centreCost_{}; // each centre's patterns in all six messages, as they are now
    PerBlock<std::int32_t> regionOf_{};
    std::vector<std::int32_t> regionStart_; // region n's blocks: regionBlocks_[regionStart_[n] .. regionStart_[n + 1])
    std::vector<std::int32_t> regionBlocks_;
    mutable std::array<std::uint16_t, CellCount + 4> scratch_{}; // read four at a time
    mutable std::array<std::int32_t, CellCount + 1> touched_{}; // the first touchedCount_
    mutable int touchedCount_ = 0;
    mutable std::vector<std::int32_t> flips_;

    // Every block flipped since the windows', regions' and shapes' changes were
    // last counted, so that the greedy end and the confidence count again
    // only where a flip can have changed them: a move's change depends only
    // on the blocks at most two away from its own. Stale: counted under
    // other patterns, or too many flips to follow.
    std::vector<std::int32_t> flipped_;
    enum Look { WindowLook, RegionLook, ShapeLook, LineLook, Looks };
    std::array<std::size_t, Looks> seen_{};
    std::array<bool, Looks> stale_{true, true, true, true};
    std::vector<int> windowChange_; // window shape k at block i: [k * CellCount + i]
    std::vector<int> regionChange_; // region n reading k: [2 * n + k]
    // For each family of shapes (one message or two), the change of the
    // shape through each block, or none when it is too small or too large.
    std::vector<int> shapeChange_;
    // Patches: connected areas where all six messages keep their colours,
    // numbered in the order of their first blocks; patch n's blocks are
    // patchBlocks_[patchStart_[n] .. patchStart_[n + 1]).
    struct PatchEdge {
        std::int32_t A, B;
        std::uint8_t Differ; // the messages whose colours differ across
    };
    PerBlock<std::int32_t> patchOf_{};
    std::vector<std::int32_t> patchStart_, patchBlocks_;
    std::vector<PatchEdge> patchEdges_; // each pair once
    // The same pairs by the messages d that differ across them: those of d
    // are sortedEdges_[patchEdgeStart_[d] .. patchEdgeStart_[d + 1]).
    std::vector<PatchEdge> sortedEdges_;
    std::array<std::int32_t, (1U << FaxCount) + 1> patchEdgeStart_{};
    // Shapes found by the last look: their patches flat in shapeMembers_,
    // the families that have them, the next shape with the same first patch.
    struct FoundShape {
        std::uint32_t Families;
        std::int32_t Begin, End, Next;
    };
    std::vector<FoundShape> shapes_;
    std::vector<std::int32_t> shapeMembers_;
    // Room for the look, kept between looks.
    std::vector<std::uint8_t> patchNear_, rootNear_;
    std::vector<std::int32_t> parent_, nextMember_, lastMember_, memberList_, rootBlocks_, firstShape_, seenFrom_;
};
