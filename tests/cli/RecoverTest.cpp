// faxkey recover and compare as a script runs them: the key worked out from a
// set made by encrypt comes back as encrypt wrote it, in every output form,
// and compare measures any key or foil against the true one.

#include "CliFixture.h"
#include "PdfRender.h"
#include "PngDecode.h"

#include "KeyFile.h"
#include "PixelFileWriter.h"
#include "ShareReader.h"

#include <map>
#include <regex>

namespace {

namespace fs = std::filesystem;

// Six short texts the estimate reads exactly, and six dense ones it cannot.
const std::vector<std::string> ShortTexts{"HALLO|WELT", "GEHEIM|TREFFEN", "UM 12|AM TOR",
                                          "KEIN|WORT",  "BIS|MORGEN",     "ALLES|KLAR"};
const std::vector<std::string> DenseTexts{"ABCDEFGHIJKL|MNOPQRSTUVWX|YZ0123456789|ABCDEFGHIJKL|MNOPQRSTUVWX",
                                          "WXYZ01234567|89ABCDEFGHIJ|KLMNOPQRSTUV|WXYZ01234567",
                                          "QWERTZUIOPAS|DFGHJKLYXCVB|NMQWERTZUIOP|ASDFGHJKLYXC",
                                          "MMMMMMMMMMMM|WWWWWWWWWWWW|MMMMMMMMMMMM|WWWWWWWWWWWW",
                                          "HALLO WELT 1|HALLO WELT 2|HALLO WELT 3|HALLO WELT 4",
                                          "88888888888|00000000000|88888888888|00000000000"};

class RecoverTest : public CliTest {
protected:
    // Encrypts `texts` into ../<folder> with its key in ../<folder>-key.pbm.
    void Encrypt(const std::string& folder, const std::vector<std::string>& texts)
    {
        const FaxkeyRun run =
            Run(EncryptArgs("../" + folder, texts, {"--seed", "7", "--key", "../" + folder + "-key.pbm"}));
        ASSERT_EQ(run.Status, 0) << run.Err;
    }

    // Every file under the root with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Root()))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), Root()).string()] = ReadBytes(entry.path());
        return files;
    }
};

TEST_F(RecoverTest, TheKeyOfAReadableSetComesBackAsEncryptWroteIt)
{
    Encrypt("set", ShortTexts);
    const FaxkeyRun run = Run({"recover", "--faxe", "../set", "--key", "../key.pbm", "--foil", "../foil.pbm"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ReadBytes(Root() / "key.pbm"), ReadBytes(Root() / "set-key.pbm"));
    // Blank in all six: where every share's block is the key's, so that all
    // six messages are white there.
    const KeyBlocks trueKey = ReadKeyBlocks((Root() / "set-key.pbm").string());
    const auto shares = std::make_unique<FaxStore>();
    for (int share = 1; share <= FaxCount; ++share)
        ReadShareFile(*shares, (Root() / "set" / ShareName(share)).string(), share);
    int blank = 0;
    for (int c = 0; c < 76; ++c) {
        for (int r = 0; r < 56; ++r) {
            bool all = true;
            for (int share = 1; share <= FaxCount; ++share)
                all = all && BlockBitOf(shares->FaxPixels[share](2 * c, 2 * r)) == trueKey.Blocks(c, r);
            blank += all;
        }
    }
    EXPECT_GT(blank, 0);
    EXPECT_LT(blank, 4256);
    EXPECT_EQ(run.Out, "unsure blocks: 0 of 4256\n"
                       "blank in all six: " +
                           std::to_string(blank) +
                           " of 4256 (ink common to all six would not show there)\n"
                           "message 1: sure everywhere\nmessage 2: sure everywhere\nmessage 3: sure everywhere\n"
                           "message 4: sure everywhere\nmessage 5: sure everywhere\nmessage 6: sure everywhere\n");

    // The foil is in the shares' layout, and laid on any share it leaves
    // that share's message: each block of the foil is the key's pattern.
    const auto foil = std::make_unique<FaxStore>();
    ReadShareFile(*foil, (Root() / "foil.pbm").string(), 1);
    const auto share = std::make_unique<FaxStore>();
    ReadShareFile(*share, (Root() / "set" / "crypt1_fax.pbm").string(), 1);
    EXPECT_EQ(foil->FaxWidth, 152);
    EXPECT_EQ(foil->FaxHeight, 112);
    EXPECT_EQ(share->FaxWidth, 152);
    EXPECT_EQ(share->FaxHeight, 112);
    const KeyBlocks key = ReadKeyBlocks((Root() / "set-key.pbm").string());
    for (int c = 0; c < 76; ++c)
        for (int r = 0; r < 56; ++r)
            ASSERT_EQ(BlockBitOf(foil->FaxPixels[1](2 * c, 2 * r)), key.Blocks(c, r)) << c << "," << r;

    // Nothing written beside the shares.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "set"), fs::directory_iterator()), 6);
}

TEST_F(RecoverTest, UnsureBlocksAreCountedPerMessage)
{
    Encrypt("dense", DenseTexts);
    const FaxkeyRun run = Run({"recover", "--faxe", "../dense"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 8u) << run.Out;
    std::smatch total;
    ASSERT_TRUE(std::regex_match(lines[0], total, std::regex("unsure blocks: ([0-9]+) of 4256")));
    const int unsure = std::stoi(total[1]);
    EXPECT_GT(unsure, 0);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("blank in all six: [0-9]+ of 4256 \\(.*\\)"))) << lines[1];
    for (int message = 1; message <= FaxCount; ++message) {
        SCOPED_TRACE(lines[message + 1]);
        std::smatch touching;
        ASSERT_TRUE(std::regex_match(
            lines[message + 1], touching,
            std::regex("message " + std::to_string(message) + ": ([0-9]+) unsure blocks? touch(es)? its text")));
        // A block touches a message's text only where it is one of the unsure
        // ones or next to one, so never more than nine times their number.
        EXPECT_GT(std::stoi(touching[1]), 0);
        EXPECT_LE(std::stoi(touching[1]), 9 * unsure);
    }
}

TEST_F(RecoverTest, PicturesAndPagesOfTheRecoveredKey)
{
    Encrypt("set", ShortTexts);
    const FaxkeyRun run =
        Run({"recover", "--faxe", "../set", "--foil", "../foil.pbm", "--png", "../pictures", "--pdf", "../pages.pdf"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* name : {"schluessel.png", "schluessel-sicherheit.png", "crypt1_fax-schluessel-sauber.png",
                             "crypt6_fax-schluessel-sauber.png"})
        EXPECT_TRUE(ReadBytes(Root() / "pictures" / name).starts_with("\x89PNG")) << name;

    // The key laid on each share as on paper: black wherever the share or
    // the foil is, subpixel by subpixel.
    const auto foil = std::make_unique<FaxStore>();
    ReadShareFile(*foil, (Root() / "foil.pbm").string(), 1);
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE("share " + std::to_string(share));
        const auto read = std::make_unique<FaxStore>();
        ReadShareFile(*read, (Root() / "set" / ShareName(share)).string(), 1);
        const DecodedPng paper = DecodePng(
            ReadBytes(Root() / "pictures" / ("crypt" + std::to_string(share) + "_fax-schluessel-papier.png")));
        ASSERT_EQ(paper.Width, MaxPixelCols * 4);
        ASSERT_EQ(paper.Height, MaxPixelRows * 4);
        int black = 0;
        for (int x = 0; x < MaxPixelCols; ++x)
            for (int y = 0; y < MaxPixelRows; ++y) {
                const bool expected = read->FaxPixels[1](x, y) || foil->FaxPixels[1](x, y);
                ASSERT_EQ(paper.Black(4 * x + 1, 4 * y + 1), expected) << x << "," << y;
                black += expected ? 1 : 0;
            }
        // Share OR foil is black on more than half the page; XOR would be not.
        EXPECT_GT(black, MaxPixelCols * MaxPixelRows / 2);
    }

    // The foil, each share under it on paper and cleanly, the unsure blocks.
    EXPECT_EQ(PdfInfo(Root() / "pages.pdf", "Pages"), "14");
    ExpectPageShows(Render(Root() / "pages.pdf", 1, 254), foil->FaxPixels[1], 0.5, 10);
    // Every block sure: the last page shows no block.
    const GreyPage unsure = Render(Root() / "pages.pdf", 14, 254);
    ASSERT_GT(unsure.Width, 0);
    const double left = (210 - 152 * 0.5) / 2;
    for (int x = 0; x < 152; ++x)
        for (int y = 0; y < 112; ++y)
            ASSERT_FALSE(unsure.Black(int((left + (x + 0.5) * 0.5) * 10), int((25 + (y + 0.5) * 0.5) * 10)));
    for (const char* rendered : {"pages.pdf-1.pgm", "pages.pdf-14.pgm", "pages.pdf.info"})
        fs::remove(Root() / rendered);
}

// The pages are printed at the size asked for: at 1 mm a subpixel the key's
// foil is 152 mm wide on its page and lies on shares printed at 1 mm.
TEST_F(RecoverTest, PagesAtAnotherSizeAreDrawnAtThatSize)
{
    Encrypt("set", ShortTexts);
    const FaxkeyRun run =
        Run({"recover", "--faxe", "../set", "--foil", "../foil.pbm", "--pdf", "../pages.pdf", "--subpixel", "1.0"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto foil = std::make_unique<FaxStore>();
    ReadShareFile(*foil, (Root() / "foil.pbm").string(), 1);
    const GreyPage page = Render(Root() / "pages.pdf", 1, 254);
    ExpectPageShows(page, foil->FaxPixels[1], 1.0, 10);
    // Its black reaches from the picture's left edge to its right edge.
    int first = page.Width, last = -1;
    // Rows clear of the marks, which continue the top and bottom edges.
    for (int y = 255; y < 250 + 1115; ++y)
        for (int x = 0; x < page.Width; ++x)
            if (page.Black(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    EXPECT_NEAR(last + 1 - first, 1520, 2);
    for (const char* rendered : {"pages.pdf-1.pgm"})
        fs::remove(Root() / rendered);
}

TEST_F(RecoverTest, CompareCountsTheWrongBlocksOfAKeyOrAFoil)
{
    Encrypt("set", ShortTexts);
    // Three key blocks flipped: (0,0), (10,3) and (75,55).
    std::string key = ReadBytes(Root() / "set-key.pbm");
    const std::size_t pixels = key.find('\n', key.find('\n') + 1) + 1;
    std::vector<std::size_t> places;
    for (std::size_t i = pixels; i < key.size(); ++i)
        if (key[i] == '0' || key[i] == '1')
            places.push_back(i);
    ASSERT_EQ(places.size(), 76u * 56u);
    for (const int index : {0, 3 * 76 + 10, 55 * 76 + 75})
        key[places[index]] = key[places[index]] == '1' ? '0' : '1';
    WriteBytes(Root() / "three.pbm", key);
    ASSERT_EQ(Run({"recover", "--faxe", "../set", "--key", "../rk.pbm", "--foil", "../rf.pbm"}).Status, 0);

    const FaxkeyRun run =
        Run({"compare", "../three.pbm", "../rk.pbm", "../rf.pbm", "--true", "../set-key.pbm", "--faxe", "../set"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 21u) << run.Out;
    EXPECT_EQ(lines[0], "../three.pbm: 3 of 4256 key blocks wrong");
    EXPECT_EQ(lines[7], "../rk.pbm: 0 of 4256 key blocks wrong");
    EXPECT_EQ(lines[14], "../rf.pbm: 0 of 4256 key blocks wrong");
    for (int message = 1; message <= FaxCount; ++message) {
        EXPECT_TRUE(std::regex_match(
            lines[message], std::regex("\\.\\./three\\.pbm: message " + std::to_string(message) +
                                       ": [0-3] of its [0-9]+ black blocks? lost, [0-3] specks? beside its text")))
            << lines[message];
        // Key and foil forms of the same estimate give the same counts.
        EXPECT_EQ(lines[7 + message].substr(9), lines[14 + message].substr(9));
    }

    // The designed foil of the set against the true key, as a teacher would.
    ASSERT_EQ(Run({"analyse", "--faxe", "../set"}).Status, 0);
    const FaxkeyRun foil = Run({"compare", "../set/folie1.pbm", "--true", "../rf.pbm", "--faxe", "../set"});
    ASSERT_EQ(foil.Status, 0) << foil.Err;
    EXPECT_TRUE(
        std::regex_search(foil.Out, std::regex("^\\.\\./set/folie1\\.pbm: [1-9][0-9]* of 4256 key blocks wrong\n")))
        << foil.Out;
}

// A set of 76 x 56 subpixels has keys and foils of one size: a file of the
// shares' size is taken for a foil, the true key for a key, and --as says
// what the files are where that is wrong.
TEST_F(RecoverTest, CompareTellsKeysFromFoilsByTheSetsSizeOrIsTold)
{
    const fs::path set = Root() / "small";
    fs::create_directories(set);
    for (int share = 1; share <= FaxCount; ++share)
        WritePixelFile((set / ShareName(share)).string(), Samples().Shares[share], 76, 56);
    WriteBytes(Root() / "key.pbm", KeyFileText(Samples().Key));
    const auto foil = std::make_unique<PixelGrid>();
    DrawKeyAsFoil(Samples().Key, 38, 28, *foil);
    WritePixelFile((Root() / "foil.pbm").string(), *foil, 76, 56);

    struct Case {
        std::vector<std::string> Args;
        std::string First; // the first line
    };
    const std::vector<Case> cases{
        {{"compare", "../foil.pbm", "--true", "../key.pbm"}, "../foil.pbm: 0 of 1064 key blocks wrong"},
        {{"compare", "../key.pbm", "--as", "key", "--true", "../key.pbm"}, "../key.pbm: 0 of 1064 key blocks wrong"},
        {{"compare", "../foil.pbm", "--as=foil", "--true", "../foil.pbm"}, "../foil.pbm: 0 of 1064 key blocks wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[1] + " " + c.Args[2]);
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"--faxe", "../small"});
        const FaxkeyRun run = Run(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Lines(run.Out).front(), c.First) << run.Out;
    }
    // The key read as a foil is the wrong reading, and says so.
    const FaxkeyRun misread = Run({"compare", "../key.pbm", "--true", "../key.pbm", "--faxe", "../small"});
    ASSERT_EQ(misread.Status, 0) << misread.Err;
    EXPECT_NE(Lines(misread.Out).front(), "../key.pbm: 0 of 1064 key blocks wrong");

    const FaxkeyRun wrong =
        Run({"compare", "../key.pbm", "--as", "share", "--true", "../key.pbm", "--faxe", "../small"});
    EXPECT_EQ(wrong.Status, 2);
    EXPECT_EQ(wrong.Err, "faxkey: --as takes key or foil, not 'share' (see faxkey --help)\n");
}

TEST_F(RecoverTest, WrongCommandLinesAndFilesWriteNothing)
{
    Encrypt("set", ShortTexts);
    WriteBytes(Root() / "small.pbm", "P1\n4 2\n0 1 0 1\n1 0 1 0\n");
    // A share of the set cut to its first 100 rows, as a foil's would be.
    const auto share = std::make_unique<FaxStore>();
    ReadShareFile(*share, (Root() / "set" / ShareName(1)).string(), 1);
    WritePixelFile((Root() / "cut.pbm").string(), share->FaxPixels[1], 152, 100);
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    };
    const std::vector<Case> cases{
        {"--key onto a share",
         {"recover", "--faxe", "../set", "--key", "../set/crypt2_fax.pbm"},
         2,
         "faxkey: --key ../set/crypt2_fax.pbm is share ../set/crypt2_fax.pbm, which this run reads\n"},
        {"--key and --foil one file",
         {"recover", "--faxe", "../set", "--key", "../k.pbm", "--foil", "../set/../k.pbm"},
         2,
         "faxkey: --foil ../set/../k.pbm is --key ../k.pbm, which this run also writes\n"},
        {"--subpixel without --pdf",
         {"recover", "--faxe", "../set", "--subpixel", "0.5"},
         2,
         "faxkey: --subpixel sizes the pages of --pdf, which is not given (see faxkey --help)\n"},
        {"an operand", {"recover", "../set"}, 2, "faxkey: recover takes no argument '../set' (see faxkey --help)\n"},
        {"no true key",
         {"compare", "../set-key.pbm", "--faxe", "../set"},
         2,
         "faxkey: compare needs the true key: --true FILE (see faxkey --help)\n"},
        {"nothing to compare",
         {"compare", "--true", "../set-key.pbm", "--faxe", "../set"},
         2,
         "faxkey: compare needs a key or foil file to compare (see faxkey --help)\n"},
        {"a file too small to be a key",
         {"compare", "../small.pbm", "--true", "../set-key.pbm", "--faxe", "../set"},
         2,
         "faxkey: ../small.pbm is 4 x 2 pixels: neither a key of 76 x 56 nor a foil covering the shares' 76 x 56 "
         "blocks\n"},
        // As wide as the shares but cut short: its lowest blocks are missing.
        {"a foil cut short",
         {"compare", "../cut.pbm", "--true", "../set-key.pbm", "--faxe", "../set"},
         2,
         "faxkey: ../cut.pbm is 152 x 100 pixels: neither a key of 76 x 56 nor a foil covering the shares' 76 x 56 "
         "blocks\n"},
        {"a true key cut short",
         {"compare", "../set-key.pbm", "--true", "../cut.pbm", "--faxe", "../set"},
         2,
         "faxkey: ../cut.pbm is 152 x 100 pixels: neither a key of 76 x 56 nor a foil covering the shares' 76 x 56 "
         "blocks\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto before = Files();
        const FaxkeyRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_TRUE(Files() == before) << "something was written";
    }

    // A file step that fails is the window's German message, status 1.
    const FaxkeyRun missing = Run({"compare", "../none.pbm", "--true", "../set-key.pbm", "--faxe", "../set"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(missing.Err.starts_with("faxkey: ../none.pbm: ")) << missing.Err;
    const FaxkeyRun noShares = Run({"recover", "--faxe", "../nowhere", "--key", "../k.pbm"});
    EXPECT_EQ(noShares.Status, 1);
    EXPECT_TRUE(noShares.Err.starts_with("faxkey: ../nowhere/crypt1_fax.pbm: ")) << noShares.Err;
    EXPECT_FALSE(fs::exists(Root() / "k.pbm"));
}

} // namespace
