#include "FaxStore.h"
#include "ShareReader.h"
#include "TestSupport.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

// docs/bad-inputs.md lists every bad share file tried and what the reader does
// with it. This test reads that table and holds the reader to every row, read
// from the file and read from memory one byte at a time.

namespace {

namespace fs = std::filesystem;

const fs::path Source = FAXE_SOURCE_DIR;
const fs::path Table = Source / "docs" / "bad-inputs.md";
const fs::path Files = Source / "tests" / "data" / "bad";

constexpr std::int32_t FormerWidth = 37;
constexpr std::int32_t FormerHeight = 29;
constexpr int Share = 4;

struct Row {
    int line;
    std::string file, result, width, height, rowsStored;
};

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" `");
    const auto last = text.find_last_not_of(" `");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the table whose first cell names a file in backticks.
std::vector<Row> ReadTable()
{
    std::ifstream in(Table);
    std::vector<Row> rows;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.starts_with("| `"))
            continue;
        std::vector<std::string> cells;
        std::stringstream stream(text.substr(1));
        for (std::string cell; std::getline(stream, cell, '|');)
            cells.push_back(Trim(cell));
        EXPECT_EQ(cells.size(), 6u) << Table << ":" << line;
        if (cells.size() == 6)
            rows.push_back({line, cells[0], cells[2], cells[3], cells[4], cells[5]});
    }
    return rows;
}

struct Read {
    std::int32_t code = 0;
    std::string message;
    std::unique_ptr<FaxStore> store = std::make_unique<FaxStore>();
};

// Reads into a store whose grids hold `fill`, so that two reads with opposite
// fills show which cells were written: those that agree.
Read ReadWithFill(const fs::path& path, bool fill)
{
    Read read;
    read.store->FaxWidth = FormerWidth;
    read.store->FaxHeight = FormerHeight;
    for (int share = 1; share <= FaxCount; ++share)
        read.store->FaxPixels[share].Cells.fill(fill);
    read.code = ErrorCodeOf([&] { ReadShareFile(*read.store, path.string(), Share); }, &read.message);
    return read;
}

// The same bytes handed to the reader from memory one at a time, so that
// every step crosses a refill of its buffer.
Read ReadByteByByte(const fs::path& path)
{
    Read read;
    read.store->FaxWidth = FormerWidth;
    read.store->FaxHeight = FormerHeight;
    for (int share = 1; share <= FaxCount; ++share)
        read.store->FaxPixels[share].Cells.fill(true);
    const std::string bytes = ReadBytes(path);
    read.code = ErrorCodeOf([&] { ReadShare(*read.store, MemorySource(bytes, 1), Share); }, &read.message);
    return read;
}

std::string ResultOf(const Read& read)
{
    return read.code == 0 ? "accepted" : std::to_string(read.code) + " \"" + read.message + "\"";
}

std::string SizeOf(std::int32_t size, std::int32_t former)
{
    return size == former ? "unchanged" : std::to_string(size);
}

// The number of whole rows written from the top; fails the test unless the
// written cells are exactly those rows within the width.
int RowsStored(const Read& black, const Read& white)
{
    const PixelGrid& a = black.store->FaxPixels[Share];
    const PixelGrid& b = white.store->FaxPixels[Share];
    int rows = 0;
    while (rows < MaxPixelRows && black.store->FaxWidth > 0 && a(0, rows) == b(0, rows))
        ++rows;
    for (int y = 0; y < MaxPixelRows; ++y)
        for (int x = 0; x < MaxPixelCols; ++x) {
            const bool inside = y < rows && x < black.store->FaxWidth;
            if ((a(x, y) == b(x, y)) != inside) {
                ADD_FAILURE() << "cell " << x << "," << y << (inside ? " not written" : " written");
                return -1;
            }
        }
    for (int share = 1; share <= FaxCount; ++share) {
        if (share == Share)
            continue;
        EXPECT_TRUE(std::all_of(black.store->FaxPixels[share].Cells.begin(), black.store->FaxPixels[share].Cells.end(),
                                [](bool cell) { return cell; }))
            << "share " << share;
        EXPECT_EQ(white.store->FaxPixels[share], PixelGrid{}) << "share " << share;
    }
    return rows;
}

TEST(BadInputTable, EveryRowIsWhatTheReaderDoes)
{
    const std::vector<Row> rows = ReadTable();
    ASSERT_FALSE(rows.empty()) << "no table in " << Table;
    for (const Row& row : rows) {
        SCOPED_TRACE(Table.string() + ":" + std::to_string(row.line) + " " + row.file);
        const Read black = ReadWithFill(Files / row.file, true);
        const Read white = ReadWithFill(Files / row.file, false);
        ASSERT_EQ(black.code, white.code);
        EXPECT_EQ(ResultOf(black), row.result);
        EXPECT_EQ(SizeOf(black.store->FaxWidth, FormerWidth), row.width);
        EXPECT_EQ(SizeOf(black.store->FaxHeight, FormerHeight), row.height);
        EXPECT_EQ(std::to_string(RowsStored(black, white)), row.rowsStored);
        const Read single = ReadByteByByte(Files / row.file);
        EXPECT_EQ(ResultOf(single), ResultOf(black)) << "read byte by byte";
        EXPECT_EQ(single.store->FaxWidth, black.store->FaxWidth) << "read byte by byte";
        EXPECT_EQ(single.store->FaxHeight, black.store->FaxHeight) << "read byte by byte";
        for (int share = 1; share <= FaxCount; ++share)
            EXPECT_EQ(single.store->FaxPixels[share], black.store->FaxPixels[share])
                << "read byte by byte, share " << share;
    }
}

TEST(BadInputTable, EveryFileHasARowAndEveryRowAFile)
{
    std::multiset<std::string> listed;
    for (const Row& row : ReadTable())
        listed.insert(row.file);
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(Files))
        present.insert(entry.path().filename().string());
    for (const std::string& name : present)
        EXPECT_EQ(listed.count(name), 1u) << name << " needs exactly one row in " << Table;
    for (const std::string& name : listed)
        EXPECT_TRUE(present.contains(name)) << name << " is listed but not in " << Files;
}

} // namespace
