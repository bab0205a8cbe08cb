#include "ForeignSets.h"
#include "GeneratedSets.h"
#include "KeyRecovery.h"
#include "KeyRecoverySearch.h"
#include "KeyReport.h"
#include "SplitMix64.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// How many of the sets `make` makes of seeds 1 to `sets` the estimate gets
// exactly right.
int ExactKeys(const std::function<KnownSet(std::uint64_t)>& make, std::uint64_t sets)
{
    int exact = 0;
    for (std::uint64_t seed = 1; seed <= sets; ++seed) {
        const KnownSet set = make(seed);
        exact += EstimateKey(set.ShareBlocks, MaxBlockCols, MaxBlockRows).Key == set.Key;
    }
    return exact;
}

// The accuracy the estimate keeps on our own bold texts, seeds 1 to 100
// (exact in all 100 when written): a wrong count in any round of the search
// loses sets here before it shows anywhere else.
TEST(EstimateKey, BoldTextSetsOfFixedSeedsComeOutExact)
{
    EXPECT_GE(ExactKeys([](std::uint64_t seed) { return MakeGeneratedSet(SetKind::BoldTexts, seed); }, 100), 95);
}

// Icons Debian ships, thresholded: where several messages' pictures lie on
// top of each other, only flipping a whole shape finds the key (exact in all
// 20 of these sets when written, in 18 with shapes of single messages only,
// in 5 without shapes).
TEST(EstimateKey, IconSetsOfFixedSeedsComeOutExactMostly)
{
    EXPECT_GE(ExactKeys([](std::uint64_t seed) { return MakeForeignSet(ForeignKind::Pictures, seed); }, 20), 19);
}

// What the estimate says of its blocks must hold where it goes wrong: most
// wrong blocks are marked, and hardly any block left unmarked is wrong.
// Four full lines of text keep wrong blocks in nearly every set; icon sets
// 21 to 80 hold three of the few with a wrong patch; on letterhead sets the
// letterhead is read as blank paper, which only the blocks blank in all six
// messages own up to. Marked: unsure, and on letterheads also blank in all
// six. When written: 100 % and 0 on the texts, 100 % and 0 on the
// icons (83 % and 0.14 % with sure islands in unsure blocks left sure), 100
// % and 0 on the letterheads (0 % marked by the unsure blocks alone).
TEST(EstimateKey, WrongBlocksAreMostlyMarkedUnsureAndSureBlocksRight)
{
    struct Case {
        ForeignKind Kind;
        std::uint64_t FirstSeed, LastSeed;
        bool BlankMarked;
        double LeastMarkedOfWrong, MostWrongOfUnmarked;
    };
    for (const Case c : {Case{ForeignKind::DenseText, 1, 10, false, 0.9, 0.001},
                         Case{ForeignKind::Pictures, 21, 80, false, 0.9, 0.001},
                         Case{ForeignKind::Letterhead, 1, 10, true, 0.99, 0.001}}) {
        SCOPED_TRACE(std::string(ForeignKindName(c.Kind)));
        long wrong = 0, wrongMarked = 0, unmarked = 0, wrongUnmarked = 0;
        for (std::uint64_t seed = c.FirstSeed; seed <= c.LastSeed; ++seed) {
            const ForeignSet set = MakeForeignSet(c.Kind, seed);
            const KeyEstimate estimate = EstimateKey(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
            for (int col = 0; col < MaxBlockCols; ++col) {
                for (int row = 0; row < MaxBlockRows; ++row) {
                    const bool bad = estimate.Key(col, row) != set.Key(col, row);
                    const bool marked = estimate.Confidence(col, row) < SureConfidence ||
                                        (c.BlankMarked && BlankInAllSix(set.ShareBlocks, estimate.Key, col, row));
                    wrong += bad;
                    wrongMarked += bad && marked;
                    unmarked += !marked;
                    wrongUnmarked += bad && !marked;
                }
            }
        }
        ASSERT_GT(wrong, 0);
        EXPECT_GE(double(wrongMarked) / double(wrong), c.LeastMarkedOfWrong) << wrongMarked << " of " << wrong;
        EXPECT_LE(double(wrongUnmarked) / double(unmarked), c.MostWrongOfUnmarked)
            << wrongUnmarked << " of " << unmarked;
    }
}

// Where strokes of several messages cross, the cost of the patterns learnt
// from the true messages must prefer them to the reading the search ends in.
// Costed only by how rare each whole pattern is, the true messages cost
// more in every one of these 10 sets: the rarity counts each black block
// nine times and prefers less ink to whole strokes.
TEST(KeySearch, PatternsOfTheTrueMessagesPreferThemWhereStrokesCross)
{
    int trueCheaper = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const GeneratedSet set = MakeGeneratedSet(SetKind::DenseTexts, seed);
        const BlockGrid estimate = EstimateKey(set.ShareBlocks, MaxBlockCols, MaxBlockRows).Key;
        ASSERT_NE(estimate, set.Key); // dense texts keep wrong blocks
        KeySearch search(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
        search.SetKey(set.Key);
        search.LearnPatterns();
        const std::int64_t trueCost = search.Cost();
        search.SetKey(estimate);
        trueCheaper += trueCost < search.Cost();
    }
    EXPECT_EQ(trueCheaper, 10) << trueCheaper;
}

// Where strokes of several messages cross, the key read wrong along three
// blocks in a row or column can be a reading that no window, region or
// shape mends: without the greedy end's lines, none of these lines of one of
// our own dense texts, read wrong, comes back.
TEST(KeySearch, GreedyEndTakesBackALineNoSmallerMoveMends)
{
    const GeneratedSet set = MakeGeneratedSet(SetKind::DenseTexts, 1);
    KeySearch search(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
    search.SetKey(set.Key);
    search.LearnPatterns();
    search.Settle();
    const BlockGrid settled = search.Key();
    struct Line {
        int C, R;
        bool Down;
    };
    for (const Line line : {Line{17, 27, true}, Line{23, 24, false}, Line{28, 32, false}}) {
        SCOPED_TRACE(std::to_string(line.C) + "," + std::to_string(line.R) + (line.Down ? " down" : " across"));
        KeyMove move;
        for (int k = 0; k < 3; ++k)
            move.Shape.push_back(line.Down ? line.C * MaxBlockRows + line.R + k
                                           : (line.C + k) * MaxBlockRows + line.R);
        search.SetKey(settled);
        ASSERT_GT(search.CostChange(move), 0);
        search.Apply(move);
        search.Settle();
        EXPECT_EQ(search.Key(), settled);
    }
}

// A search run as EstimateKey runs it, on sets where the search has most to
// do.
std::unique_ptr<KeySearch> SearchedSet(SetKind kind, std::uint64_t seed)
{
    const GeneratedSet set = MakeGeneratedSet(kind, seed);
    auto search = std::make_unique<KeySearch>(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
    search->SettleByNeighbours();
    for (int round = 0; round < 2; ++round) {
        search->LearnPatterns();
        search->Anneal(60, 60, 0.3);
        search->Settle();
    }
    return search;
}

int LoweringMoves(const KeySearch& search)
{
    int lowering = 0;
    for (const KeyMove& move : search.Moves())
        lowering += search.CostChange(move) < 0;
    return lowering;
}

TEST(KeySearch, EndsWhereNoSingleMoveLowersTheCost)
{
    // From random keys the greedy end has the most flips to follow up.
    const GeneratedSet set = MakeGeneratedSet(SetKind::DenseTexts, 2);
    std::uint64_t random = 5;
    for (int state = 0; state < 40; ++state) {
        SCOPED_TRACE("random key " + std::to_string(state));
        BlockGrid key;
        for (bool& bit : key.Cells)
            bit = NextRandom(random) % 2 != 0;
        KeySearch search(set.ShareBlocks, MaxBlockCols, MaxBlockRows);
        search.LearnPatterns();
        search.SetKey(key);
        search.Settle();
        EXPECT_EQ(LoweringMoves(search), 0);
    }
    for (const SetKind kind : {SetKind::DenseTexts, SetKind::BoldTexts}) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(KindName(kind)) + " " + std::to_string(seed));
            EXPECT_EQ(LoweringMoves(*SearchedSet(kind, seed)), 0);
        }
    }
}

// The greedy end and the confidence count a move's change again only near
// the flips since they last counted it; what they keep must be what counting
// every move afresh gives: after the search, and after moves of every kind
// taken at random on top of it (a copy whose key is set anew counts
// everything afresh, under the same patterns).
TEST(KeySearch, ConfidenceFromKeptChangesIsTheConfidenceCountedAfresh)
{
    for (const SetKind kind : {SetKind::DenseTexts, SetKind::Pictures}) {
        SCOPED_TRACE(std::string(KindName(kind)));
        const std::unique_ptr<KeySearch> search = SearchedSet(kind, 3);
        std::uint64_t random = 23;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const auto afresh = std::make_unique<KeySearch>(*search);
            afresh->SetKey(afresh->Key());
            EXPECT_EQ(search->Estimate().Confidence.Cells, afresh->Estimate().Confidence.Cells);
            const std::vector<KeyMove> moves = search->Moves();
            for (int step = 0; step < 20; ++step)
                search->Apply(moves[NextRandom(random) % moves.size()]);
            if (round == 2)
                search->Settle();
        }
    }
}

// The change a move is said to make, kept up to date flip by flip, is the
// change of the cost counted from scratch, from random keys on, for windows
// everywhere (at the edges too), regions and shapes.
TEST(KeySearch, CostChangeOfAMoveIsTheRecountedCostsChange)
{
    const GeneratedSet set = MakeGeneratedSet(SetKind::DenseTexts, 4);
    for (const auto& [cols, rows] : {std::pair{MaxBlockCols, MaxBlockRows}, std::pair{61, 43}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        KeySearch search(set.ShareBlocks, cols, rows);
        search.LearnPatterns(); // patterns of a reading of many kinds of ink
        std::uint64_t random = 17;
        for (int state = 0; state < 4; ++state) {
            BlockGrid key = set.Key;
            for (int c = 0; c < cols; ++c)
                for (int r = 0; r < rows; ++r)
                    if (NextRandom(random) % 4 == 0)
                        key(c, r) = !key(c, r);
            search.SetKey(key);
            const std::vector<KeyMove> moves = search.Moves();
            std::int64_t cost = search.Cost();
            std::int64_t neighbourCost = search.NeighbourCost();
            for (int step = 0; step < 300; ++step) {
                const KeyMove& move = moves[NextRandom(random) % moves.size()];
                SCOPED_TRACE("move at " + std::to_string(move.C) + "," + std::to_string(move.R) + " " +
                             std::to_string(move.Cols) + " x " + std::to_string(move.Rows) + ", region " +
                             std::to_string(move.Region) + ", shape of " + std::to_string(move.Shape.size()));
                const int change = search.CostChange(move);
                const bool window = move.Region < 0 && move.Shape.empty();
                const int neighbourChange = window ? search.NeighbourCostChange(move) : 0;
                search.Apply(move);
                const std::int64_t recounted = search.Cost();
                ASSERT_EQ(change, recounted - cost);
                cost = recounted;
                // The first round's cost, for the windows it flips.
                const std::int64_t neighbourRecounted = search.NeighbourCost();
                if (window) {
                    ASSERT_EQ(neighbourChange, neighbourRecounted - neighbourCost);
                }
                neighbourCost = neighbourRecounted;
            }
        }
    }
}

} // namespace
