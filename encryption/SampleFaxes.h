#pragma once

#include "FaxStore.h"
#include "FaxeFileNames.h"
#include "ReplaceFile.h"

#include <cstdint>
#include <string>
#include <vector>

// A set of six shares made the way the tool's users meet them: one random key
// of block bits reused for six short black-on-white text messages. Each
// share's block bit is the key bit XOR the message bit (true = black text),
// and each block is written as its diagonal pattern.

inline constexpr std::uint64_t DefaultSampleSeed = 0x46617865536565ULL;

struct SampleSet {
    PerShare<PixelGrid> Shares; // MaxPixelCols x MaxPixelRows subpixels each
    PerShare<BlockGrid> Messages;
    BlockGrid Key;
    PerShare<std::string> Texts; // lines separated by '\n'
};

// The shares of `messages` under `key`: block bit = key bit XOR message bit,
// each block drawn as the diagonal pattern of its bit. Texts stay empty.
SampleSet EncryptMessages(const BlockGrid& key, const PerShare<BlockGrid>& messages);

// The sample texts laid out by LayOutText under the key of `seed`.
// The same seed gives the same set, byte for byte, on every machine.
SampleSet MakeSampleSet(std::uint64_t seed = DefaultSampleSeed);

// The key, one random bit per block, from a generator of our own.
BlockGrid MakeSampleKey(std::uint64_t seed);

// Every block drawn as the diagonal pattern of its bit.
PixelGrid ExpandBlocks(const BlockGrid& blocks);

// Writes the six shares into the existing `folder` under the names share
// loading looks for, as one set (ReplaceSet), removing `removals` (the foils
// of a set replaced) once it is whole.
// Throws EInOutError when a file cannot be written.
SetReplaced WriteSampleSet(const SampleSet& set, const std::string& folder,
                           const std::vector<std::string>& removals = {});
