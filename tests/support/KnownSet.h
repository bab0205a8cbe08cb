#pragma once

#include "FaxStore.h"

#include <cstddef>

// A share set of known key and messages, to measure what is recovered from
// its shares against.
struct KnownSet {
    BlockGrid Key;
    PerShare<BlockGrid> Messages; // true = black
    PerShare<BlockGrid> ShareBlocks; // key XOR message
};

// The set's shares made from its key and messages.
inline void EncryptKnownSet(KnownSet& set)
{
    for (int share = 1; share <= FaxCount; ++share)
        for (std::size_t i = 0; i < set.Key.Cells.size(); ++i)
            set.ShareBlocks[share].Cells[i] = set.Key.Cells[i] != set.Messages[share].Cells[i];
}
