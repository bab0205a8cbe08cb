/*
 * Holds the table of share folders to start the window on and writes one of them to disk on
 * request. WriteShareSet goes through a set's six plans and takes each share's pixels from the
 * sample set, from NoisyPixels or from nowhere. What it writes it also returns as the expected
 * content, cut to the file's size, so that a model can be compared with the window. The content
 * depends on the plan and the seed alone.
 */
#include "ShareSets.h"

#include "PixelFileWriter.h"
#include "SampleFaxes.h"
#include "SplitMix64.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr SharePlan S{};
constexpr SharePlan N{SharePlan::Noisy};
constexpr SharePlan Gone{SharePlan::Missing, 0, 0};
constexpr SharePlan Empty{SharePlan::EmptyFile, 0, 0};

constexpr SharePlan Sized(SharePlan::Kind kind, std::int32_t width, std::int32_t height)
{
    return SharePlan{kind, width, height};
}

// One pixel short of 152x112 both ways, so the blocks in the last column and row are only half
// inside the file.
constexpr SharePlan Odd = Sized(SharePlan::Sample, 151, 111);

const std::array<ShareSetPlan, 9> Sets{{
    {"six shares 152x112", true, {S, S, S, S, S, S}},
    {"odd 151x111", true, {Odd, Odd, Odd, Odd, Odd, Odd}},
    {"share 1 missing", true, {Gone, S, S, S, S, S}},
    {"share 3 missing", true, {S, S, Gone, S, S, S}},
    {"folder missing", false, {S, S, S, S, S, S}},
    // The last share's size holds for all: here 150 x 112, so the views keep
    // their last two columns from the loading of share 5.
    {"mixed sizes, 20x10 between",
     true,
     {S, Sized(SharePlan::Sample, 20, 10), S, Sized(SharePlan::Noisy, 151, 111), S,
      Sized(SharePlan::Sample, 150, 112)}},
    {"mixed sizes, 20x10 last",
     true,
     {S, N, Odd, S, Sized(SharePlan::Noisy, 152, 111), Sized(SharePlan::Sample, 20, 10)}},
    {"empty file as share 6", true, {S, S, N, S, S, Empty}},
    // Blocks whose four subpixels follow no pattern: only the top-left one
    // decides the block bit, while the views show all four.
    {"blocks not clean", true, {N, N, N, N, N, Sized(SharePlan::Noisy, 147, 109)}},
}};

PixelGrid NoisyPixels(std::uint64_t seed)
{
    PixelGrid pixels;
    // NextRandom advances the state it is given, so it works on a copy of the seed.
    std::uint64_t state = seed;
    for (bool& cell : pixels.Cells)
        cell = (NextRandom(state) >> 17) & 1;
    return pixels;
}

// The grid as a file of `width` x `height` leaves it: nothing outside.
PixelGrid Cut(const PixelGrid& pixels, std::int32_t width, std::int32_t height)
{
    PixelGrid cut{};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            cut(x, y) = pixels(x, y);
    return cut;
}

} // namespace

const std::array<ShareSetPlan, 9>& ShareSets()
{
    return Sets;
}

PerShare<std::optional<ShareFileContent>> WriteShareSet(const ShareSetPlan& set, std::uint64_t seed,
                                                        const std::string& folder)
{
    // The slots start empty, which is also the answer for a set without a folder.
    PerShare<std::optional<ShareFileContent>> files;
    if (!set.FolderExists)
        return files;
    std::filesystem::create_directories(folder);
    const SampleSet samples = MakeSampleSet(seed);
    for (int share = 1; share <= FaxCount; ++share) {
        const SharePlan& plan = set.Shares[std::size_t(share - 1)];
        const std::string path = (std::filesystem::path(folder) / ShareName(share)).string();
        switch (plan.Given) {
        case SharePlan::Missing:
            continue;
        case SharePlan::EmptyFile:
            std::ofstream(path, std::ios::binary | std::ios::trunc);
            // An empty content, not an empty slot: the file exists but holds no pixels.
            files[share] = ShareFileContent{};
            continue;
        case SharePlan::Sample:
        case SharePlan::Noisy: {
            // Six shares and a factor of 7 keep noise seeds apart: seed 1 gives 8 to 13, seed 2
            // gives 15 to 20.
            const PixelGrid pixels =
                plan.Given == SharePlan::Sample ? samples.Shares[share] : NoisyPixels(seed * 7 + std::uint64_t(share));
            WritePixelFile(path, pixels, plan.Width, plan.Height);
            files[share] = ShareFileContent{Cut(pixels, plan.Width, plan.Height), plan.Width, plan.Height};
            continue;
        }
        }
    }
    return files;
}
