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
// A block is unsure when another reading is nearly as good: a move of the
// search through it (its region or its shape read the other way, or a
// window of up to 2 x 2 blocks flipped) would cost less than three factors
// e of likelihood;
// or it lies in a shape that two to four messages share exactly and that
// stands alone on blank paper, which the other reading puts in the other
// messages, as well formed; or messages crowd there (more than two black at
// it, more than three with ink within one block, or two or more black all
// around it); or another block of its region (KeyRecoverySearch.h) is
// unsure, since the key is one bit for the whole region. One limit no
// reading can mark: ink common to all six messages that touches blank paper
// (a shared letterhead) is, share by share, exactly blank paper, and reads
// as blank paper.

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
