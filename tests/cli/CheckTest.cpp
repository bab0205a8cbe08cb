#include "CliFixture.h"

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

class CheckTest : public CliTest {
protected:
    // Share `share` of the sample set with block (c, r)'s top-right subpixel
    // flipped, so that the block is neither diagonal.
    static PixelGrid Tampered(int share, int c, int r)
    {
        PixelGrid pixels = Samples().Shares[share];
        pixels(2 * c + 1, 2 * r) = !pixels(2 * c + 1, 2 * r);
        return pixels;
    }

    static std::string Located(int share, int line, int column, int c, int r)
    {
        return "../faxe/crypt" + std::to_string(share) + "_fax.pbm:" + std::to_string(line) + ":" +
               std::to_string(column) + ": block " + std::to_string(c) + "," + std::to_string(r) + " ";
    }
};

TEST_F(CheckTest, CleanSampleSetPassesSilently)
{
    WriteSamples();
    const FaxkeyRun run = Run({"check"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
}

// A share that is missing, each in turn, is all that is wrong: the check
// does not pass, and says which.
TEST_F(CheckTest, AMissingShareAloneFailsTheCheck)
{
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE(share);
        WriteSamples();
        fs::remove(SharePath(share));
        const FaxkeyRun run = Run({"check"});
        EXPECT_NE(run.Status, 0);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("faxkey: ../faxe/crypt" + std::to_string(share) + "_fax.pbm: ")) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
}

// The files the program writes: "P1", the size line, then each row of 152 as
// lines of 70, 70 and 12 characters, so row y starts on line 3 + 3y.
TEST_F(CheckTest, FindsATamperedBlockAtItsLineAndColumn)
{
    struct Case {
        int Share, C, R, Line, Column;
    };
    const Case cases[]{
        {1, 0, 0, 3, 1}, // first block of the file
        {2, 34, 10, 63, 69}, // last block of a row's first line
        {3, 35, 0, 4, 1}, // first block of a row's second line
        {6, 75, 55, 335, 11}, // last block of the file, on a row's third line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("share " + std::to_string(c.Share));
        WriteSamples();
        WritePixelFile(SharePath(c.Share), Tampered(c.Share, c.C, c.R), MaxPixelCols, MaxPixelRows);

        const FaxkeyRun run = Run({"check"});
        EXPECT_EQ(run.Status, 1);
        const std::vector<std::string> lines = Lines(run.Out);
        ASSERT_EQ(lines.size(), 1u) << run.Out;
        EXPECT_TRUE(lines[0].starts_with(Located(c.Share, c.Line, c.Column, c.C, c.R))) << lines[0];
    }
}

// Line numbers come from the file's own text: here the sizes stand on lines of
// their own and the lines end in LF, so row y starts on line 4 + 3y.
TEST_F(CheckTest, LocatesBlocksInAFileOfAnotherLayout)
{
    WriteSamples();
    const PixelGrid pixels = Tampered(5, 40, 2);
    std::string text = "P1\n152\n112\n";
    for (int y = 0; y < MaxPixelRows; ++y)
        for (int x = 0; x < MaxPixelCols; ++x) {
            text += pixels(x, y) ? '1' : '0';
            if (x == 69 || x == 139 || x == 151)
                text += '\n';
        }
    WriteBytes(SharePath(5), text);

    const FaxkeyRun run = Run({"check", "--faxe", "../faxe"});
    EXPECT_EQ(run.Status, 1);
    // Block 40 starts at subpixel 80, column 11 of the row's second line.
    const auto bit = [&](int x, int y) { return pixels(x, y) ? '1' : '0'; };
    const std::string pattern{bit(80, 4), bit(81, 4), '/', bit(80, 5), bit(81, 5)};
    EXPECT_EQ(Lines(run.Out),
              std::vector<std::string>{Located(5, 4 + 3 * 4 + 1, 11, 40, 2) + "is neither diagonal: " + pattern});
}

// Each share is held to the first one read: narrower, shorter, or both.
TEST_F(CheckTest, ReportsSharesOfAnotherSizeAndUnreadableFilesAndGoesOn)
{
    WriteSamples();
    WritePixelFile(SharePath(2), Samples().Shares[2], 150, 112);
    WritePixelFile(SharePath(3), Samples().Shares[3], 152, 110);
    WritePixelFile(SharePath(4), Samples().Shares[4], 150, 110);
    fs::remove(SharePath(5));
    WritePixelFile(SharePath(6), Tampered(6, 1, 1), MaxPixelCols, MaxPixelRows);

    const FaxkeyRun run = Run({"check"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "faxkey: ../faxe/crypt5_fax.pbm: File not found.\n");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 4u) << run.Out;
    EXPECT_EQ(lines[0], "../faxe/crypt2_fax.pbm: size 150 x 112 differs from 152 x 112 of ../faxe/crypt1_fax.pbm");
    EXPECT_EQ(lines[1], "../faxe/crypt3_fax.pbm: size 152 x 110 differs from 152 x 112 of ../faxe/crypt1_fax.pbm");
    EXPECT_EQ(lines[2], "../faxe/crypt4_fax.pbm: size 150 x 110 differs from 152 x 112 of ../faxe/crypt1_fax.pbm");
    EXPECT_TRUE(lines[3].starts_with(Located(6, 9, 3, 1, 1))) << lines[3];
}

// A share with a block to report and a long tail (sparse: it takes no room
// on disk). Within the bound on an input the check reads no more of it than
// the reader does and reports normally; a tail of 2 GiB is beyond any share
// and refused at once. Memory stays flat under a limit of 256 MiB either way.
TEST_F(CheckTest, ReadsNoMoreOfAHugeFileThanTheReaderDoes)
{
    struct Case {
        const char* name;
        off_t tail;
        int status;
        std::size_t lines;
        const char* err;
    } const cases[] = {
        {"8 MiB tail", off_t(8) << 20, 1, 1, ""},
        {"2 GiB tail", off_t(2) << 30, 2, 0,
         "faxkey: ../faxe/crypt2_fax.pbm: File too large for a share, a foil or a message.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSamples();
        WritePixelFile(SharePath(2), Tampered(2, 1, 1), MaxPixelCols, MaxPixelRows);
        ASSERT_EQ(::truncate(SharePath(2).c_str(), off_t(fs::file_size(SharePath(2))) + c.tail), 0);
        const FaxkeyRun run = Run({"check"}, [] {
        // The sanitizers reserve terabytes of address space and cannot start under a limit.
#if !defined(__SANITIZE_ADDRESS__)
            const rlimit limit{256 << 20, 256 << 20};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(126);
#endif
        });
        EXPECT_EQ(run.Status, c.status) << run.Err;
        EXPECT_EQ(Lines(run.Out).size(), c.lines) << run.Out;
        if (c.lines == 1) {
            EXPECT_TRUE(run.Out.starts_with(Located(2, 9, 3, 1, 1))) << run.Out;
        }
        EXPECT_EQ(run.Err, c.err);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(run.MaxRssKb, 32 * 1024);
#endif
    }
}

// A line end in a folder's name would split a problem over two lines, a
// DEL shows as nothing on a terminal, U+009B starts a terminal's command and
// a direction override shows what follows reversed: such names are quoted,
// those characters written out, as is a byte that is no UTF-8.
TEST_F(CheckTest, QuotesPathsWithControlCharacters)
{
    const std::pair<std::string, std::string> cases[]{
        {"fa\nxe", "'../fa\\nxe"},
        {"fa\x7fxe", "'../fa\\x7fxe"},
        {"fa\xc2\x9b"
         "2Jxe",
         "'../fa\\u009b2Jxe"},
        {"fa\xe2\x80\xaexe", "'../fa\\u202exe"},
        {"fa\xffxe", "'../fa\\xffxe"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(shown);
        const fs::path odd = Root() / name;
        fs::create_directories(odd);
        WriteSampleSet(Samples(), odd.string());
        WritePixelFile((odd / "crypt4_fax.pbm").string(), Tampered(4, 0, 0), MaxPixelCols, MaxPixelRows);
        fs::remove(odd / "crypt6_fax.pbm");

        const FaxkeyRun run = Run({"check", "--faxe", "../" + name});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(Lines(run.Out).size(), 1u) << run.Out;
        EXPECT_TRUE(run.Out.starts_with(shown + "/crypt4_fax.pbm':3:1: block 0,0 ")) << run.Out;
        EXPECT_EQ(run.Err, "faxkey: " + shown + "/crypt6_fax.pbm': File not found.\n");
    }
}

} // namespace
