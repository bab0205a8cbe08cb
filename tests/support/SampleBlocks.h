#pragma once

#include "FaxStore.h"
#include "SampleFaxes.h"

#include <memory>

// The sample set, made once a process, and the bits of a share's blocks:
// what a share read back from a picture of its print is measured against.
// Needs faxencryption linked.

inline const SampleSet& Samples()
{
    static const std::unique_ptr<SampleSet> set = std::make_unique<SampleSet>(MakeSampleSet());
    return *set;
}

inline BlockGrid BitsOf(const PixelGrid& pixels)
{
    BlockGrid bits{};
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            bits(c, r) = BlockBitOf(pixels(2 * c, 2 * r));
    return bits;
}
