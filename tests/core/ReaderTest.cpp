/*
 * Feeds ReadShare share texts from memory and checks which sizes and cells end up in the store,
 * also after a read that fails. A table of inputs runs through one parameterised test, with
 * MemorySource handing the text over in chunks of two sizes. Two further tests wrap the byte
 * source in lambdas, one throwing partway and one counting its calls. The last tests read through
 * ReadShareFile from a working folder.
 */
#include "FaxStore.h"
#include "ShareReader.h"
#include "TestSupport.h"

#include <vector>

namespace {

// The store starts with these sizes and every cell of the share's grid black,
// so a test sees which fields and cells a read left alone.
constexpr std::int32_t FormerWidth = 7;
constexpr std::int32_t FormerHeight = 9;
constexpr int Share = 3;

struct ReadCase {
    const char* name;
    std::string input;
    std::int32_t code; // 0: no failure
    std::int32_t width, height; // sizes in the store afterwards
    std::vector<std::string> rows; // rows stored, '1' black; later rows keep their former cells
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adding the Ctrl-Z here keeps it out of the literals: written as \x1a right before the digits
// 111, the escape would take them as further hex digits.
std::string Z(const char* text)
{
    return std::string(text) + '\x1a';
}

// Failures show how far a read got. $99 is 153, one more than the 152 columns of the grid, so code
// 106 comes before either size is stored and 7 and 9 remain. Input ending in the second row gives
// code 100 after the sizes and the first row were stored. With 31 zeros and then 31, the first 32
// characters make the width 3, and the 1 left over becomes the height.
const std::vector<ReadCase> Cases = {
    {"CrLf", "P1\r\n5 2\r\n10100\r\n01011\r\n", 0, 5, 2, {"10100", "01011"}},
    {"Lf", "P1\n5 2\n10100\n01011\n", 0, 5, 2, {"10100", "01011"}},
    {"NoFinalLineEnd", "P1\n5 2\n10100\n01011", 0, 5, 2, {"10100", "01011"}},
    {"SizesOnTwoLinesAfterBlankLines", "P1\n\n\r\n  5\n\t2\n10100\n01011\n", 0, 5, 2, {"10100", "01011"}},
    {"FirstLineIgnored", "P4 2 2\n3 1\n101\n", 0, 3, 1, {"101"}},
    {"EmptyFirstLine", "\n3 1\n101\n", 0, 3, 1, {"101"}},
    {"TextAfterHeightIgnored", "P1\n3 1 junk 99\n011\n", 0, 3, 1, {"011"}},
    {"OtherCharactersAreWhite", "P1\n5 1\n1 0 1\n", 0, 5, 1, {"10001"}},
    {"CharactersBeyondWidthIgnored", "P1\n3 1\n0101111\n", 0, 3, 1, {"010"}},
    {"LoneCrDropped", "P1\n3 1\n1\r01\n", 0, 3, 1, {"101"}},
    {"CtrlZEndsLineText", Z("P1\n4 2\n1") + "111\n0110\n", 0, 4, 2, {"1000", "0110"}},
    {"CtrlZWhereNumberExpected", Z("P1\n3 ") + "5\n", 0, 3, 0, {}},
    {"HexSizes", "P1\n$3 0x2\n101\n010\n", 0, 3, 2, {"101", "010"}},
    {"HexPrefixes", "P1\nX3 +0X1\n101\n", 0, 3, 1, {"101"}},
    {"LeadingZerosAndSign", "P1\n+003 0001\n101\n", 0, 3, 1, {"101"}},
    {"NumberCutAfter32Characters", "P1\n" + std::string(31, '0') + "31\n101\n", 0, 3, 1, {"101"}},
    {"RowsTakenAsLinesNotByLength", "P1\n3 2\n1\n110\n", 0, 3, 2, {"100", "110"}},
    {"WidthMultipleOf70TakesEmptyLastLine",
     "P1\n70 1\n" + std::string(70, '0') + "\n\n",
     0,
     70,
     1,
     {std::string(70, '0')}},
    {"EmptyFile", "", 0, 0, 0, {}},
    {"OnlyFirstLine", "P1\r\n", 0, 0, 0, {}},
    {"NegativeWidthStoresNothing", "P1\n-4 2\n\n\n", 0, -4, 2, {}},
    {"WidthZeroReadsEmptyRows", "P1\n0 2\n", 0, 0, 2, {}},
    {"HexWidthBeyondGrid", "P1\n$99 1\n", 106, FormerWidth, FormerHeight, {}},
    {"TruncatedInRows", "P1\n3 3\n101\n01", 100, 3, 3, {"101"}},
    {"ShortRowWithDataFollowing", "P1\n4 2\n10\n0110\n", 0, 4, 2, {"1000", "0110"}},
    {"SignBeforeHexSize", "P1\n-$98 1\n", 0, -152, 1, {}},
    // A lone CR is no line end, also where a full line of 70 would end: the
    // line goes on, and the row's next line is the one after.
    {"LoneCrAtTheEndOfAFullLine",
     "P1\n72 2\n" + std::string(70, '1') + "\r01\n10\n" + std::string(70, '0') + "\n11\n",
     0,
     72,
     2,
     {std::string(70, '1') + "01", std::string(70, '0') + "11"}},
    // A Ctrl-Z inside a full line of 70 ends its text there.
    {"CtrlZInAFullLine",
     "P1\n70 2\n1111\x1a" + std::string(65, '1') + "\n\n" + std::string(70, '1') + "\n\n",
     0,
     70,
     2,
     {"1111" + std::string(66, '0'), std::string(70, '1')}},
};

class ReadShareCases : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadShareCases, StoresSizesAndRowsOrFailsAtTheRightStep)
{
    const ReadCase& c = GetParam();
    // Single-byte chunks make every step cross a refill of the reader's buffer.
    for (const std::size_t chunk : {std::size_t(1), std::size_t(4096)}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        // A new store for each chunk size, so that the second pass cannot succeed on what the
        // first one stored.
        auto store = std::make_unique<FaxStore>();
        store->FaxWidth = FormerWidth;
        store->FaxHeight = FormerHeight;
        store->FaxPixels[Share].Cells.fill(true);

        std::string message;
        EXPECT_EQ(ErrorCodeOf([&] { ReadShare(*store, MemorySource(c.input, chunk), Share); }, &message), c.code);
        if (c.code != 0) {
            EXPECT_EQ(message, InOutMessage(c.code));
        }
        EXPECT_EQ(store->FaxWidth, c.width);
        EXPECT_EQ(store->FaxHeight, c.height);

        const PixelGrid& pixels = store->FaxPixels[Share];
        // The whole grid is compared, not just the share's width and height, so a white cell
        // written past the last row or column stands out against the former black.
        for (int y = 0; y < MaxPixelRows; ++y) {
            for (int x = 0; x < MaxPixelCols; ++x) {
                const bool stored = y < int(c.rows.size()) && x < int(c.rows[y].size());
                const bool expected = stored ? c.rows[y][x] == '1' : true;
                ASSERT_EQ(pixels(x, y), expected) << "x " << x << " y " << y;
            }
        }
        for (int share = 1; share <= FaxCount; ++share) {
            if (share != Share) {
                EXPECT_EQ(store->FaxPixels[share], PixelGrid{}) << "share " << share;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, ReadShareCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadShare, FailingSourceStopsAtTheRowItFailsIn)
{
    const std::string input = "P1\n3 3\n101\n010\n111\n";
    // This is 12: the source hands out the header, the first row and the first 0 of the second
    // row, then throws.
    const std::size_t failAt = input.find("010") + 1;
    std::size_t position = 0;
    const ByteSource source = [&](char* buffer, std::size_t capacity) -> std::size_t {
        if (position >= failAt)
            throw EInOutError::FromErrno(EIO, "share");
        const std::size_t count = std::min(capacity, failAt - position);
        std::memcpy(buffer, input.data() + position, count);
        position += count;
        return count;
    };
    auto store = std::make_unique<FaxStore>();
    EXPECT_EQ(ErrorCodeOf([&] { ReadShare(*store, source, 1); }), EIO);
    EXPECT_EQ(store->FaxWidth, 3);
    EXPECT_EQ(store->FaxHeight, 3);
    const PixelGrid& pixels = store->FaxPixels[1];
    EXPECT_TRUE(pixels(0, 0) && !pixels(1, 0) && pixels(2, 0));
    EXPECT_FALSE(pixels(1, 1)) << "the failing row is not stored";
}

TEST(ReadShare, CostsFewReadsForAFullShare)
{
    std::string input = "P1\r\n152 112\r\n";
    for (int y = 0; y < MaxPixelRows; ++y)
        input += std::string(70, '1') + "\r\n" + std::string(70, '0') + "\r\n" + std::string(12, '1') + "\r\n";
    // 13 bytes of header and 112 rows of 72 + 72 + 14 bytes, each row being lines of 70, 70 and 12
    // cells.
    ASSERT_EQ(input.size(), 17709u);
    int calls = 0;
    const ByteSource inner = MemorySource(input, 1 << 20);
    const ByteSource counted = [&](char* buffer, std::size_t capacity) {
        ++calls;
        return inner(buffer, capacity);
    };
    auto store = std::make_unique<FaxStore>();
    ReadShare(*store, counted, 1);
    // Columns 69 and 70 lie on either side of the first line break within the row, 151 is its last
    // cell, and 111 is the last row.
    EXPECT_EQ(store->FaxPixels[1](69, 111), true);
    EXPECT_EQ(store->FaxPixels[1](70, 111), false);
    EXPECT_EQ(store->FaxPixels[1](151, 111), true);
    // The rows alone make 336 lines, so a read for each line would go far past this bound.
    EXPECT_LE(calls, 4);
}

class ReadShareFileErrors : public WorkingFolder { };

TEST_F(ReadShareFileErrors, MissingFileAndMissingFolder)
{
    auto store = std::make_unique<FaxStore>();
    std::string message;
    // The folder exists here and just the file is missing, which gives code 2; a missing folder
    // gives 3.
    EXPECT_EQ(ErrorCodeOf([&] { ReadShareFile(*store, "../faxe/crypt1_fax.pbm", 1); }, &message), 2);
    EXPECT_EQ(message, "Datei nicht gefunden");
    EXPECT_EQ(ErrorCodeOf([&] { ReadShareFile(*store, "../nowhere/crypt1_fax.pbm", 1); }, &message), 3);
    EXPECT_EQ(message, "Ungültiger Dateiname");
}

TEST_F(ReadShareFileErrors, ReadsARelativePathFromTheWorkingFolder)
{
    WriteBytes(Faxe() / "crypt2_fax.pbm", "P1\r\n2 1\r\n10\r\n");
    auto store = std::make_unique<FaxStore>();
    ReadShareFile(*store, "../faxe/crypt2_fax.pbm", 2);
    EXPECT_EQ(store->FaxWidth, 2);
    EXPECT_TRUE(store->FaxPixels[2](0, 0));
    EXPECT_FALSE(store->FaxPixels[2](1, 0));
}

} // namespace
