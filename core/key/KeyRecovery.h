#pragma once

#include "FaxStore.h"

#include <array>
#include <cstdint>

// The key worked out from all six shares at once.
//
// A share's block bit is the key's bit XOR its message's bit (true = black),
// so at every block the six share bits are the six messages' bits, or all six
// inverted: the key bit only chooses which. The estimate is the key under
// which the six messages read with it look most like pictures: little ink,
// and ink that comes in strokes and shapes (KeyRecoverySearch.h).
//
// A block is unsure (its confidence below SureConfidence) when another
// reading is nearly as good. The rule, in five parts (a move through the
// block costs little; a shape shared exactly, alone on blank paper;
// crowding; a region's unsure block; sure islands inside unsure blocks), is
// described once, in docs/key-recovery.md ("How sure"), and made in
// KeySearch::Estimate and MarkEnclosedUnsure. No reading can see ink common
// to all six messages that touches blank paper (a shared letterhead): share
// by share it is exactly blank paper. The blocks where it could lie are
// those read blank in all six (BlankInAllSix, KeyReport.h), counted apart.

// How sure the estimate is of each block's key bit: 50 (a coin toss) to 100
// (certain), in percent, stored like the block grids (column after column).
struct BlockConfidence {
    std::array<std::uint8_t, std::size_t(MaxBlockCols) * MaxBlockRows> Cells{};

    std::uint8_t& operator()(int c, int r) { return Cells[std::size_t(c) * MaxBlockRows + std::size_t(r)]; }
    std::uint8_t operator()(int c, int r) const { return Cells[std::size_t(c) * MaxBlockRows + std::size_t(r)]; }
};

// Below this a block counts as unsure.
inline constexpr std::uint8_t SureConfidence = 90;

struct KeyEstimate {
    BlockGrid Key; // true: anti-diagonal key block, as the foil's block bits
    BlockConfidence Confidence; // blocks outside the size are 100
};

// The best key for the block maps of the six shares, over cols x rows blocks
// (the store's BlockCols x BlockRows). Blocks outside that size stay false.
// The same maps always give the same estimate.
KeyEstimate EstimateKey(const PerShare<BlockGrid>& shareBlocks, std::int32_t cols, std::int32_t rows);

// The estimate for the shares in the store.
KeyEstimate EstimateKey(const FaxStore& store);

// Message `share` read with `key`: the share's block bits XOR the key's.
BlockGrid ReadMessage(const BlockGrid& shareBlocks, const BlockGrid& key);
