#include "Foil.h"
#include "KeyFile.h"
#include "ShareBuilder.h"
#include "TestSupport.h"

#include <memory>
#include <string>

namespace {

class KeyFileTest : public WorkingFolder {
protected:
    static BlockGrid TestKey()
    {
        BlockGrid key;
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r)
                key(c, r) = TestBlockBit(9, c, r);
        return key;
    }

    std::string PathOf(const char* name) const { return (Root() / name).string(); }
};

TEST_F(KeyFileTest, AKeyFileIsOnePixelPerBlockAndReadsBackAsTheKey)
{
    const BlockGrid key = TestKey();
    const std::string text = KeyFileText(key);
    EXPECT_TRUE(text.starts_with("P1\r\n76 56\r\n")) << text.substr(0, 12);
    // Pixel (c, r) is the key's block (c, r), black where it is true.
    EXPECT_EQ(text[std::string("P1\r\n76 56\r\n").size()], key(0, 0) ? '1' : '0');
    WriteBytes(PathOf("key.pbm"), text);

    const KeyBlocks read = ReadKeyBlocks(PathOf("key.pbm"));
    EXPECT_FALSE(read.FromFoil);
    EXPECT_EQ(read.Cols, MaxBlockCols);
    EXPECT_EQ(read.Rows, MaxBlockRows);
    EXPECT_EQ(read.Blocks, key);
}

// A key drawn as a foil is what the window's foil would be with those block
// bits, to the subpixel; outside the blocks it is white, as the designed
// foil of shares of odd size is.
TEST_F(KeyFileTest, AKeyDrawnAsAFoilIsTheDesignedFoilWithTheKeysBlocks)
{
    const BlockGrid key = TestKey();
    for (const auto& [cols, rows] : {std::pair{MaxBlockCols, MaxBlockRows}, std::pair{75, 55}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        auto store = std::make_unique<FaxStore>();
        store->RefFax = 4;
        store->FaxBlocks[4] = key; // no difference marked: the foil's blocks are the reference's
        store->BlockCols = cols;
        store->BlockRows = rows;
        BuildFolie(*store);
        auto drawn = std::make_unique<PixelGrid>();
        (*drawn)(MaxPixelCols - 1, MaxPixelRows - 1) = true; // whatever the grid held before goes
        DrawKeyAsFoil(key, cols, rows, *drawn);
        EXPECT_EQ(*drawn, store->FoliePixels);
    }
}

TEST_F(KeyFileTest, AFoilFileReadsBackAsItsBlocksLikeAShare)
{
    const BlockGrid key = TestKey();
    auto foil = std::make_unique<PixelGrid>();
    DrawKeyAsFoil(key, MaxBlockCols, MaxBlockRows, *foil);
    // A block that is no clean diagonal counts by its top-left subpixel.
    (*foil)(2 * 5 + 1, 2 * 7) = !(*foil)(2 * 5 + 1, 2 * 7);
    WritePixelFile(PathOf("foil.pbm"), *foil, MaxPixelCols, MaxPixelRows);
    const KeyBlocks read = ReadKeyBlocks(PathOf("foil.pbm"));
    EXPECT_TRUE(read.FromFoil);
    EXPECT_EQ(read.Cols, MaxBlockCols);
    EXPECT_EQ(read.Rows, MaxBlockRows);
    EXPECT_EQ(read.Blocks, key);

    // An odd size covers the whole blocks within it.
    WritePixelFile(PathOf("odd.pbm"), *foil, 151, 111);
    const KeyBlocks odd = ReadKeyBlocks(PathOf("odd.pbm"));
    EXPECT_TRUE(odd.FromFoil);
    EXPECT_EQ(odd.Cols, 75);
    EXPECT_EQ(odd.Rows, 55);
    EXPECT_EQ(odd.Width, 151);
    EXPECT_EQ(odd.Height, 111);
    EXPECT_EQ(odd.Blocks(74, 54), key(74, 54));
    EXPECT_FALSE(odd.Blocks(75, 0));
}

// Shares 76 pixels wide or 56 high have foils of that size: they are foils,
// not keys, even of exactly the key file's 76 x 56 pixels, which a foil of
// 76 x 56 shares has; the key file itself has no diagonal patterns.
TEST_F(KeyFileTest, FoilsOfNarrowOrLowSharesReadBackAsFoils)
{
    const BlockGrid key = TestKey();
    struct Case {
        int Width, Height;
    };
    for (const Case c : {Case{76, 112}, Case{152, 56}, Case{76, 56}, Case{78, 56}}) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        auto foil = std::make_unique<PixelGrid>();
        DrawKeyAsFoil(key, c.Width / 2, c.Height / 2, *foil);
        WritePixelFile(PathOf("foil.pbm"), *foil, c.Width, c.Height);
        const KeyBlocks read = ReadKeyBlocks(PathOf("foil.pbm"));
        EXPECT_TRUE(read.FromFoil);
        EXPECT_EQ(read.Cols, c.Width / 2);
        EXPECT_EQ(read.Rows, c.Height / 2);
        for (int col = 0; col < c.Width / 2; ++col)
            for (int row = 0; row < c.Height / 2; ++row)
                ASSERT_EQ(read.Blocks(col, row), key(col, row)) << col << "," << row;
    }
    // Key files of a blank and a full key have no diagonals either.
    for (const bool bit : {false, true}) {
        BlockGrid plain;
        plain.Cells.fill(bit);
        WriteBytes(PathOf("plain.pbm"), KeyFileText(plain));
        const KeyBlocks read = ReadKeyBlocks(PathOf("plain.pbm"));
        EXPECT_FALSE(read.FromFoil);
        EXPECT_EQ(read.Blocks, plain);
    }
}

TEST_F(KeyFileTest, AFileThatCannotBeReadRaisesTheReadersError)
{
    EXPECT_EQ(ErrorCodeOf([&] { ReadKeyBlocks(PathOf("missing.pbm")); }), InOutCode::FileNotFound);
    WriteBytes(PathOf("short.pbm"), "P1\n76 56\n0101\n");
    EXPECT_EQ(ErrorCodeOf([&] { ReadKeyBlocks(PathOf("short.pbm")); }), InOutCode::ReadBeyondEnd);
}

} // namespace
