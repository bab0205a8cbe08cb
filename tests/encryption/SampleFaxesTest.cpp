/*
 * Checks the generated sample set from the key and texts down to the foils built from it. The
 * fixture writes one SampleSet to disk and loads it into a FaxStore, so its tests can compare what
 * was meant (set) with what was read back (store). One test holds the files against the committed
 * samples, one decodes each share with the key, and one lays each foil on its share. The seed test
 * needs no files and works on sets in memory alone.
 */
#include "Differences.h"
#include "FaxStore.h"
#include "Foil.h"
#include "SampleFaxes.h"
#include "ShareLoading.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

// An empty whole gives 0.0 instead of a division by zero, so a message without any black block
// misses the lower bounds below.
double Fraction(int part, int whole)
{
    return whole == 0 ? 0.0 : double(part) / whole;
}

int CountTrue(const BlockGrid& grid)
{
    int count = 0;
    for (bool cell : grid.Cells)
        count += cell ? 1 : 0;
    return count;
}

// Writes the generated set into ../faxe and loads it the way the window does.
class SampleFaxes : public WorkingFolder {
protected:
    // The order matters: the base class prepares the working folder, the set is written into it,
    // and only then can the shares be loaded. The redraw callback does nothing because no window
    // is attached.
    void SetUp() override
    {
        WorkingFolder::SetUp();
        WriteSampleSet(*set, Faxe().string());
        LoadShares(*store, [] {});
    }

    // Built before SetUp runs, with the default seed, and kept as the reference the loaded store
    // is compared with.
    std::unique_ptr<SampleSet> set = std::make_unique<SampleSet>(MakeSampleSet());
    std::unique_ptr<FaxStore> store = std::make_unique<FaxStore>();
};

TEST_F(SampleFaxes, GeneratorReproducesTheCommittedSamples)
{
    const std::filesystem::path committed = std::filesystem::path(FAXE_SOURCE_DIR) / "samples" / "faxe";
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE("share " + std::to_string(share));
        const std::string expected = ReadBytes(committed / ShareName(share));
        const std::string written = ReadBytes(Faxe() / ShareName(share));
        ASSERT_EQ(written.size(), 17709U);
        // Equal sizes are also what makes the std::mismatch call below valid: it is given no end
        // for the second range and would read past a shorter one.
        ASSERT_EQ(expected.size(), written.size()) << "regenerate with: faxkey sample samples/faxe";
        const auto mismatch = std::mismatch(expected.begin(), expected.end(), written.begin());
        EXPECT_TRUE(mismatch.first == expected.end())
            << "first difference at byte " << (mismatch.first - expected.begin())
            << "; regenerate with: faxkey sample samples/faxe";
    }
}

TEST_F(SampleFaxes, EachShareDecodesToItsMessage)
{
    // The loops below visit every block of the full grid, so a smaller loaded size has to end the
    // test here.
    ASSERT_EQ(store->FaxWidth, MaxPixelCols);
    ASSERT_EQ(store->FaxHeight, MaxPixelRows);
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE("share " + std::to_string(share));
        EXPECT_TRUE(store->FaxPixels[share] == set->Shares[share]);
        int badPatterns = 0;
        int wrongBits = 0;
        for (int x = 0; x < MaxBlockCols; ++x) {
            for (int y = 0; y < MaxBlockRows; ++y) {
                // The block as the loader derived it from the pixels. Block (3, 5) covers pixel
                // columns 6 and 7 in rows 10 and 11, and these four must be exactly the pattern
                // that belongs to the bit.
                const bool bit = store->FaxBlocks[share](x, y);
                const BlockPattern& pattern = PatternOf(bit);
                const PixelGrid& pixels = store->FaxPixels[share];
                if (pixels(2 * x, 2 * y) != pattern.TopLeft || pixels(2 * x + 1, 2 * y) != pattern.TopRight ||
                    pixels(2 * x, 2 * y + 1) != pattern.BottomLeft ||
                    pixels(2 * x + 1, 2 * y + 1) != pattern.BottomRight)
                    ++badPatterns;
                // On bools != is XOR. Where the message is white the share's bit equals the key's,
                // and where it is black the share's bit is the opposite.
                if ((bit != set->Key(x, y)) != set->Messages[share](x, y))
                    ++wrongBits;
            }
        }
        EXPECT_EQ(badPatterns, 0) << "blocks that are not a diagonal pattern";
        EXPECT_EQ(wrongBits, 0) << "blocks where share XOR key is not the message";
    }
}

// A set that hides text: a balanced key that the seed decides, and six
// different messages of a sensible amount of black.
TEST(SampleSet, HidesSixDifferentTextsUnderOneSeededKey)
{
    const auto set = std::make_unique<SampleSet>(MakeSampleSet());
    const double keyOnes = Fraction(CountTrue(set->Key), MaxBlockCols * MaxBlockRows);
    EXPECT_GT(keyOnes, 0.45);
    EXPECT_LT(keyOnes, 0.55);

    // Another seed must change the key but none of the messages, which the loop below checks share
    // by share.
    const auto other = std::make_unique<SampleSet>(MakeSampleSet(DefaultSampleSeed + 1));
    EXPECT_FALSE(other->Key == set->Key);
    std::set<std::string> texts;
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE("share " + std::to_string(share));
        EXPECT_TRUE(other->Messages[share] == set->Messages[share]);
        const double black = Fraction(CountTrue(set->Messages[share]), MaxBlockCols * MaxBlockRows);
        EXPECT_GT(black, 0.05);
        EXPECT_LT(black, 0.20);
        EXPECT_FALSE(set->Texts[share].empty());
        // The set drops duplicates, so it reaches FaxCount entries only if no two texts are the
        // same.
        texts.insert(set->Texts[share]);
        for (int earlier = 1; earlier < share; ++earlier)
            EXPECT_FALSE(set->Messages[earlier] == set->Messages[share]) << "same as share " << earlier;
    }
    EXPECT_EQ(texts.size(), std::size_t(FaxCount));
}

// The foil made against share k, laid on share k as on paper (black wherever
// either is black): a block comes out fully black where the AND marked it and
// half black elsewhere. The AND marks a block where all five others differ
// from the reference, which for these messages means: the reference's text is
// black there and no other text is, or the reference's text is white and all
// five others are black. So the message shows except under other messages.
TEST_F(SampleFaxes, FoilLaidOnItsShareRevealsTheMessage)
{
    for (int reference = 1; reference <= FaxCount; ++reference) {
        SCOPED_TRACE("reference " + std::to_string(reference));
        // Replaces the foil in the same store for each reference in turn; the loaded shares are
        // used again without reloading.
        BuildFoilFor(*store, reference);

        const PixelGrid& share = store->FaxPixels[reference];
        const PixelGrid& foil = store->FoliePixels;
        const BlockGrid& message = set->Messages[reference];
        int unexpected = 0;
        int textBlocks = 0;
        int textShown = 0;
        int paperBlocks = 0;
        int paperKept = 0;
        int foilIsKey = 0;
        for (int x = 0; x < MaxBlockCols; ++x) {
            for (int y = 0; y < MaxBlockRows; ++y) {
                // Counts the black pixels of the 2 by 2 block with foil and share on top of each
                // other. Equal diagonal patterns cover each other and leave 2 black, opposite ones
                // fill all 4.
                int black = 0;
                for (int dx = 0; dx < 2; ++dx) {
                    for (int dy = 0; dy < 2; ++dy)
                        black += (foil(2 * x + dx, 2 * y + dy) || share(2 * x + dx, 2 * y + dy)) ? 1 : 0;
                }
                // Both start true and are narrowed by each of the other messages; the reference
                // itself is skipped, as it would spoil either result.
                bool noOther = true;
                bool allOthers = true;
                for (int other = 1; other <= FaxCount; ++other) {
                    if (other == reference)
                        continue;
                    noOther = noOther && !set->Messages[other](x, y);
                    allOthers = allOthers && set->Messages[other](x, y);
                }
                // Example: if the message is black here and one other message is too, noOther is
                // false, the block is not marked and must stay at 2 black pixels although it
                // belongs to the text.
                const bool marked = message(x, y) ? noOther : allOthers;
                unexpected += black == (marked ? 4 : 2) ? 0 : 1;
                if (message(x, y)) {
                    ++textBlocks;
                    textShown += black == 4 ? 1 : 0;
                } else {
                    ++paperBlocks;
                    paperKept += black == 2 ? 1 : 0;
                }
                // The foil differs from the share only in marked blocks, so it equals the key
                // exactly where the mark agrees with the message. Text hidden under another
                // message therefore lowers this count, and so does a white block where all the
                // others are black.
                foilIsKey += store->FolieBlocks(x, y) == set->Key(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(unexpected, 0) << "blocks whose overlay disagrees with the AND of the messages";

        const double shown = Fraction(textShown, textBlocks);
        const double kept = Fraction(paperKept, paperBlocks);
        const double keyMatch = Fraction(foilIsKey, MaxBlockCols * MaxBlockRows);
        // The reference is part of the property's name because a second value recorded under the
        // same name would replace the first.
        RecordProperty("TextShown" + std::to_string(reference), std::to_string(shown));
        RecordProperty("KeyMatch" + std::to_string(reference), std::to_string(keyMatch));
        // The exact check above already fixes each block. These bounds limit how much the sample
        // texts may cover one another, so a change of the texts can break them while the foil is
        // still built correctly.
        EXPECT_GE(shown, 0.80) << "share of the message's black blocks that come out fully black";
        EXPECT_GE(kept, 0.99) << "share of the message's white blocks that stay half black";
        EXPECT_GE(keyMatch, 0.98) << "share of foil blocks equal to the key";
    }
}

} // namespace
