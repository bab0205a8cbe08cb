#include "SampleFaxes.h"

#include "FaxeFileNames.h"
#include "MessageLayout.h"
#include "PixelFileWriter.h"
#include "SplitMix64.h"

#include <array>
#include <string_view>

namespace {

// A large word over a smaller line per fax, drawn at the message places of
// MessageLayout.h. The foil recovers the reference's text only where no other
// message is black, so the places were picked to keep that overlap small:
// about 84 to 92 percent of each message's black blocks lie under no other
// message's text, and the thin small lines lose less than the thick words.
constexpr std::array<std::string_view, FaxCount> SampleTexts{
    "KOMMT\nUM 9 UHR", "GELD\nIST DA", "MEET\nDOCK 4", "STOP\nPLAN B!", "CODE\n17:30", "HALLO\nALLES OK?",
};

} // namespace

BlockGrid MakeSampleKey(std::uint64_t seed)
{
    BlockGrid key;
    std::uint64_t state = seed;
    std::uint64_t bits = 0;
    int bitsLeft = 0;
    for (int x = 0; x < MaxBlockCols; ++x) {
        for (int y = 0; y < MaxBlockRows; ++y) {
            if (bitsLeft == 0) {
                bits = NextRandom(state);
                bitsLeft = 64;
            }
            key(x, y) = (bits & 1U) != 0;
            bits >>= 1;
            --bitsLeft;
        }
    }
    return key;
}

PixelGrid ExpandBlocks(const BlockGrid& blocks)
{
    PixelGrid pixels;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            DrawBlock(pixels, c, r, blocks(c, r));
    return pixels;
}

SampleSet EncryptMessages(const BlockGrid& key, const PerShare<BlockGrid>& messages)
{
    SampleSet set;
    set.Key = key;
    set.Messages = messages;
    for (int share = 1; share <= FaxCount; ++share) {
        BlockGrid bits;
        for (std::size_t i = 0; i < bits.Cells.size(); ++i)
            bits.Cells[i] = key.Cells[i] != messages[share].Cells[i];
        set.Shares[share] = ExpandBlocks(bits);
    }
    return set;
}

SampleSet MakeSampleSet(std::uint64_t seed)
{
    PerShare<BlockGrid> messages;
    for (int share = 1; share <= FaxCount; ++share)
        messages[share] = LayOutText(share, SampleTexts[std::size_t(share - 1)]).Blocks;
    SampleSet set = EncryptMessages(MakeSampleKey(seed), messages);
    for (int share = 1; share <= FaxCount; ++share)
        set.Texts[share] = SampleTexts[std::size_t(share - 1)];
    return set;
}

SetReplaced WriteSampleSet(const SampleSet& set, const std::string& folder, const std::vector<std::string>& removals)
{
    std::vector<FileToWrite> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, folder), PixelFileText(set.Shares[share], MaxPixelCols, MaxPixelRows),
                         NameFrom::Program});
    return ReplaceSet(folder, files, removals);
}
