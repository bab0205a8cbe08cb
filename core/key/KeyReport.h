#pragma once

#include "FaxStore.h"
#include "KeyRecovery.h"

#include <cstdint>

// What a key's wrong or unsure blocks do to the six messages read with it.
//
// A message read with a wrong key block is wrong at that block, and so are
// the other five: each loses its ink there or shows a speck. What tells the
// messages apart is where the block falls: on a message's ink, beside it
// (where a speck blurs its letters), or in its empty space, which a reader
// passes over.

// A key measured against the true key, over cols x rows blocks.
struct KeyComparison {
    struct Message {
        int Ink = 0; // the message's black blocks
        int Lost = 0; // of those, read white
        int Specks = 0; // white blocks beside its ink (one of the eight around is black) read black
    };
    int Blocks = 0; // cols x rows
    int Wrong = 0; // key blocks whose bit differs from the true key's
    PerShare<Message> Messages;
};

// `key` against `trueKey` for the shares `shareBlocks`, whose messages are
// read with the true key.
KeyComparison CompareKey(const BlockGrid& key, const BlockGrid& trueKey, const PerShare<BlockGrid>& shareBlocks,
                         std::int32_t cols, std::int32_t rows);

// Whether all six messages read with `key` are white at block (c, r): the
// six share bits there are alike, as they are where all six messages are
// black. Ink printed alike on all six (a letterhead they share) is, share
// by share, this blank paper, so such blocks are a class of their own beside
// the unsure ones: sure of the paper, blind to ink common to all six.
bool BlankInAllSix(const PerShare<BlockGrid>& shareBlocks, const BlockGrid& key, std::int32_t c, std::int32_t r);

// Where an estimate is unsure (its confidence below SureConfidence), over
// cols x rows blocks.
struct UnsureBlocks {
    int Blocks = 0; // cols x rows
    int Unsure = 0;
    int BlankInAllSix = 0; // blocks BlankInAllSix with the estimate's key
    // For each message read with the estimate, the unsure blocks on or
    // beside its ink: where it may read wrong.
    PerShare<int> TouchingText;
};

UnsureBlocks FindUnsureBlocks(const KeyEstimate& estimate, const PerShare<BlockGrid>& shareBlocks, std::int32_t cols,
                              std::int32_t rows);
