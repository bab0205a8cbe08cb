#include "FaultSupport.h"
#include "ShareBuilder.h"
#include "ShareReader.h"

#include <algorithm>

// A read that fails part-way: the byte source raises the OS's EIO once the
// reader asks for bytes beyond a given point of a full share. The OS cannot
// be made to fail a read of a plain file on demand, so the failure is
// injected at the byte source, below the reader.

namespace {

constexpr int Seed = 4;
constexpr int FormerSeed = 5;
constexpr std::int32_t FormerWidth = 7;
constexpr std::int32_t FormerHeight = 9;
constexpr int Share = 2;

struct FailCase {
    const char* name;
    int row; // the row being read when the read fails; -1 in the size line, -2 in line 1
    std::size_t chunk; // bytes the source hands out per call
};

void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.name;
}

// The byte offset of row `row`'s first line in a share written at 152 x 112.
std::size_t RowOffset(const std::string& file, int row)
{
    std::size_t offset = file.find("\r\n", file.find("\r\n") + 2) + 2;
    for (int line = 0; line < 3 * row; ++line)
        offset = file.find("\r\n", offset) + 2;
    return offset;
}

ByteSource FailingAt(const std::string& file, std::size_t failAt, std::size_t chunk)
{
    return [&file, failAt, chunk, position = std::size_t(0)](char* buffer, std::size_t capacity) mutable {
        if (position >= failAt)
            throw EInOutError::FromErrno(EIO, "../faxe/crypt2_fax.pbm");
        const std::size_t count = std::min({capacity, chunk, failAt - position});
        std::memcpy(buffer, file.data() + position, count);
        position += count;
        return count;
    };
}

class FailingRead : public WorkingFolder, public ::testing::WithParamInterface<FailCase> { };

TEST_P(FailingRead, KeepsRowsBeforeTheFailureAndFormerCellsFromIt)
{
    const FailCase& c = GetParam();
    WriteTestShare((Faxe() / "share.pbm").string(), Seed);
    const std::string file = ReadBytes(Faxe() / "share.pbm");
    // Inside the failing row's second line, or in the middle of a header line.
    const std::size_t failAt = c.row >= 0    ? RowOffset(file, c.row) + 70 + 2 + 35
                               : c.row == -1 ? file.find("112") + 1
                                             : 1;

    auto store = std::make_unique<FaxStore>();
    store->FaxWidth = FormerWidth;
    store->FaxHeight = FormerHeight;
    store->BlockCols = 3;
    store->FaxPixels[Share] = TestShare(FormerSeed);
    store->FaxPixels[Share + 1] = TestShare(FormerSeed);
    store->FoliePixels = TestShare(FormerSeed);

    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { ReadShare(*store, FailingAt(file, failAt, c.chunk), Share); }, &message), EIO);
    EXPECT_EQ(message, "E/A-Fehler 5");

    EXPECT_EQ(store->FaxWidth, c.row >= -1 ? MaxPixelCols : FormerWidth);
    EXPECT_EQ(store->FaxHeight, c.row >= 0 ? MaxPixelRows : FormerHeight);
    const PixelGrid written = TestShare(Seed);
    const PixelGrid former = TestShare(FormerSeed);
    for (int y = 0; y < MaxPixelRows; ++y)
        for (int x = 0; x < MaxPixelCols; ++x)
            ASSERT_EQ(store->FaxPixels[Share](x, y), y < c.row ? written(x, y) : former(x, y)) << x << "," << y;
    EXPECT_EQ(store->FaxPixels[Share + 1], former);
    EXPECT_EQ(store->FoliePixels, former);
    EXPECT_EQ(store->BlockCols, 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, FailingRead,
                         ::testing::Values(FailCase{"InLine1", -2, 4096}, FailCase{"InSizeLine", -1, 4096},
                                           FailCase{"FirstRow", 0, 4096}, FailCase{"SecondRowByteWise", 1, 1},
                                           FailCase{"MiddleRow", 56, 1000}, FailCase{"LastRow", 111, 8192}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
