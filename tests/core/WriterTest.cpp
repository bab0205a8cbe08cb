/*
 * Checks which bytes WriteFolieFile makes of a FaxStore and what it leaves on disk when it fails.
 * FillFoil gives a store a size and a pattern, the writer puts them into a file below the test's
 * working folder, and the test takes that file back as raw bytes, as lines split at CR LF, or
 * through ReadShareFile. Every file written gets a store of its own, so no size or pixel carries
 * over from one case to the next.
 */
#include "FaxStore.h"
#include "PixelFileWriter.h"
#include "ShareReader.h"
#include "TestSupport.h"

#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A line counts only once its CR LF is found, so two line ends in a row give an empty line and an
// empty text gives no lines. Text behind the last line end is not returned but fails the test.
std::vector<std::string> SplitCrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "bytes after the last CR LF";
    return lines;
}

// A pattern with black and white in every line chunk.
void FillFoil(FaxStore& store, std::int32_t width, std::int32_t height)
{
    store.FaxWidth = width;
    store.FaxHeight = height;
    // Fills the whole grid, not just width by height, so a writer that ran past the foil's size
    // would meet black pixels there. In row 0 the remainders for x = 0 to 3 are 0, 3, 6 and 2,
    // which makes the row start with 1, 0, 0, 1.
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y)
            store.FoliePixels(x, y) = (x * 3 + y) % 7 < 3;
}

class WriteFolieFileTest : public WorkingFolder { };

struct WidthCase {
    std::int32_t width;
    std::vector<std::size_t> lineLengths; // per row
};

TEST_F(WriteFolieFileTest, RowsAreWrittenIn70CharacterChunks)
{
    // A row takes width / 70 full lines and then one line for the rest, even if the rest is 0:
    // width 140 gives 70, 70 and an empty line, and width 0 still gives one empty line per row.
    const WidthCase cases[] = {
        {152, {70, 70, 12}}, {151, {70, 70, 11}}, {140, {70, 70, 0}}, {70, {70, 0}}, {69, {69}}, {0, {0}},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        auto store = std::make_unique<FaxStore>();
        FillFoil(*store, c.width, 5);
        WriteFolieFile(*store, "../faxe/folie1.pbm");

        const auto lines = SplitCrLfLines(ReadBytes(Faxe() / "folie1.pbm"));
        // Has to end the test on a mismatch, because the loop below indexes by this count. Width
        // 152 gives 2 header lines and 5 * 3 row lines, 17 in all.
        ASSERT_EQ(lines.size(), 2 + 5 * c.lineLengths.size());
        EXPECT_EQ(lines[0], "P1");
        EXPECT_EQ(lines[1], std::to_string(c.width) + " 5");
        for (int y = 0; y < 5; ++y) {
            std::string row;
            for (std::size_t j = 0; j < c.lineLengths.size(); ++j) {
                const std::string& line = lines[2 + y * c.lineLengths.size() + j];
                EXPECT_EQ(line.size(), c.lineLengths[j]);
                row += line;
            }
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(row[x], store->FoliePixels(x, y) ? '1' : '0') << x << "," << y;
        }
    }
}

TEST_F(WriteFolieFileTest, FullSizeFileHas338LinesAnd17709Bytes)
{
    auto store = std::make_unique<FaxStore>();
    FillFoil(*store, 152, 112);
    WriteFolieFile(*store, "../faxe/folie3.pbm");
    const std::string text = ReadBytes(Faxe() / "folie3.pbm");
    // The header takes 4 + 9 bytes. Each row takes 152 digits and three line ends, 158 bytes, so
    // 13 + 112 * 158 = 17709. The 338 lines are 2 + 112 * 3.
    EXPECT_EQ(text.size(), 17709u);
    const auto lines = SplitCrLfLines(text);
    EXPECT_EQ(lines.size(), 338u);
    EXPECT_EQ(lines[1], "152 112");
}

TEST_F(WriteFolieFileTest, MatchesGoldenFileOfItsInput)
{
    const fs::path input = fs::path(FAXE_TEST_DATA) / "writer/pattern_71x3.pbm";
    auto store = std::make_unique<FaxStore>();
    ReadShareFile(*store, input.string(), 1);
    // The reader fills a share's slot while the writer takes FoliePixels, so the pixels are copied
    // across. The read has already set the width and height.
    store->FoliePixels = store->FaxPixels[1];
    WriteFolieFile(*store, "../faxe/folie1.pbm");
    EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), ReadBytes(fs::path(FAXE_TEST_DATA) / "writer/pattern_71x3.golden.pbm"));
}

TEST_F(WriteFolieFileTest, ReadsBackAsWritten)
{
    for (const auto& [width, height] : {std::pair{152, 112}, {151, 111}, {140, 3}, {70, 1}, {1, 1}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto written = std::make_unique<FaxStore>();
        FillFoil(*written, width, height);
        WriteFolieFile(*written, "../faxe/folie2.pbm");

        auto read = std::make_unique<FaxStore>();
        ReadShareFile(*read, "../faxe/folie2.pbm", 4);
        EXPECT_EQ(read->FaxWidth, width);
        EXPECT_EQ(read->FaxHeight, height);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(read->FaxPixels[4](x, y), written->FoliePixels(x, y)) << x << "," << y;
    }
}

TEST_F(WriteFolieFileTest, ReplacesTheWholeContentOfAnExistingFile)
{
    // Far longer than the 14 bytes written over it, so any old bytes kept behind the new end would
    // show.
    WriteBytes(Faxe() / "folie1.pbm", std::string(40000, 'x'));
    ::chmod((Faxe() / "folie1.pbm").c_str(), 0640);
    auto store = std::make_unique<FaxStore>();
    FillFoil(*store, 3, 1);
    WriteFolieFile(*store, "../faxe/folie1.pbm");
    EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), "P1\r\n3 1\r\n100\r\n");
    EXPECT_EQ(fs::status(Faxe() / "folie1.pbm").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the replaced file keeps its permissions";
}

TEST_F(WriteFolieFileTest, MissingFolderFailsWithInvalidFileName)
{
    auto store = std::make_unique<FaxStore>();
    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { WriteFolieFile(*store, "../nowhere/folie1.pbm"); }, &message), 3);
    EXPECT_EQ(message, "Ungültiger Dateiname");
}

TEST_F(WriteFolieFileTest, FailureLeavesThePreviousFileAndNoTemporary)
{
    // A folder in the foil's place cannot be replaced by a file.
    fs::create_directory(Faxe() / "folie4.pbm");
    // The file inside keeps the folder from being empty, and reading it again shows that the
    // folder was left alone.
    WriteBytes(Faxe() / "folie4.pbm" / "keep", "previous");
    auto store = std::make_unique<FaxStore>();
    FillFoil(*store, 152, 112);
    EXPECT_EQ(ErrorCodeOf([&] { WriteFolieFile(*store, "../faxe/folie4.pbm"); }), EISDIR);
    EXPECT_EQ(ReadBytes(Faxe() / "folie4.pbm" / "keep"), "previous");
    for (const auto& entry : fs::directory_iterator(Faxe()))
        EXPECT_EQ(entry.path().filename(), "folie4.pbm") << "left behind: " << entry.path();
}

} // namespace
