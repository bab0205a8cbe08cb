#include "KeyRecovery.h"

#include "KeyRecoverySearch.h"

#include <memory>

namespace {

// Two rounds of annealing, the patterns learnt anew before each from the
// key the round before left. Short: with shapes in the greedy end, 8 sweeps
// read our own generator's sets as well as 30 did, in half the time.
constexpr int PatternRounds = 2;
constexpr int AnnealSweeps = 8;
constexpr double HotTemperature = 60;
constexpr double ColdTemperature = 0.3;

} // namespace

KeyEstimate EstimateKey(const PerShare<BlockGrid>& shareBlocks, std::int32_t cols, std::int32_t rows)
{
    const auto search = std::make_unique<KeySearch>(shareBlocks, cols, rows);
    search->SettleByNeighbours();
    for (int round = 0; round < PatternRounds; ++round) {
        search->LearnPatterns();
        search->Anneal(AnnealSweeps, HotTemperature, ColdTemperature);
        search->Settle();
    }
    return search->Estimate();
}

KeyEstimate EstimateKey(const FaxStore& store)
{
    return EstimateKey(store.FaxBlocks, store.BlockCols, store.BlockRows);
}

BlockGrid ReadMessage(const BlockGrid& shareBlocks, const BlockGrid& key)
{
    BlockGrid message;
    for (std::size_t i = 0; i < message.Cells.size(); ++i)
        message.Cells[i] = shareBlocks.Cells[i] != key.Cells[i];
    return message;
}
