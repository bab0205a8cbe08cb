// faxkey import: the pages analyse --pdf prints, rendered by poppler at fax
// and scan resolutions, encoded by poppler and Leptonica as the fax programs
// and scanners do, read back to the exact shares.

#include "CliFixture.h"
#include "Json.h"
#include "PdfRender.h"
#include "Quoting.h"
#include "ProcessWaits.h"

#include <leptonica/allheaders.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PixFree {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPointer = std::unique_ptr<PIX, PixFree>;

class ImportTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        setMsgSeverity(L_SEVERITY_NONE);
        WriteSamples();
    }

    // The six shares' pages, printed once per test at 0.5 mm a subpixel.
    fs::path Pages()
    {
        const fs::path pdf = Root() / "pages.pdf";
        if (!fs::exists(pdf)) {
            const FaxkeyRun run = Run({"analyse", "--pdf", pdf.string()});
            EXPECT_EQ(run.Status, 0) << run.Err;
        }
        return pdf;
    }

    // Page `page` of the print rendered by pdftoppm with `options` into a
    // file of its own; the file's name.
    fs::path Rendered(int page, const std::string& options, const std::string& name)
    {
        const fs::path prefix = Root() / name;
        const std::string command = "pdftoppm " + options + " -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " -singlefile '" + Pages().string() + "' '" +
                                    prefix.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        for (const char* ending : {".pbm", ".pgm", ".ppm", ".png", ".jpg", ".tif"})
            if (fs::exists(prefix.string() + ending))
                return prefix.string() + ending;
        ADD_FAILURE() << "pdftoppm wrote nothing for " << command;
        return prefix;
    }

    // Pages as a fax machine sends them: scanned in grey at its resolution,
    // cut to black and white at half grey, and written by Leptonica as one
    // TIFF in `compression` (IFF_TIFF_G4, IFF_TIFF_G3, ...).
    fs::path Fax(const std::vector<int>& pages, int xDpi, int yDpi, int compression, const std::string& name)
    {
        const fs::path tiff = Root() / (name + ".tif");
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const fs::path pgm =
                Rendered(pages[i], "-gray -rx " + std::to_string(xDpi) + " -ry " + std::to_string(yDpi),
                         name + "-" + std::to_string(i));
            PixPointer grey(pixRead(pgm.c_str()));
            EXPECT_TRUE(grey);
            if (!grey)
                return tiff;
            PixPointer pix(pixConvertTo1(grey.get(), 128));
            pixSetResolution(pix.get(), xDpi, yDpi);
            EXPECT_EQ(pixWriteTiff(tiff.c_str(), pix.get(), compression, i == 0 ? "w" : "a"), 0);
        }
        return tiff;
    }

    fs::path Got() const { return Root() / "got"; }
    fs::path GotShare(int share) const { return Got() / ShareName(share); }

    FaxkeyRun Import(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"import", "--faxe", Got().string()});
        return Run(args);
    }

    // The imported share is the printed one, byte for byte: the sample
    // shares are written as the window writes a share.
    void ExpectShare(int share, int printed)
    {
        const std::string got = ReadBytes(GotShare(share)), want = ReadBytes(SharePath(printed));
        int wrongLines = 0;
        for (std::size_t i = 0; i < std::min(got.size(), want.size()); i += 72)
            wrongLines += got.compare(i, 72, want, i, 72) != 0;
        EXPECT_TRUE(got == want) << "share " << share << ": " << got.size() << " bytes for " << want.size() << ", "
                                 << wrongLines << " stretches of 72 bytes differ";
    }
};

// Every kind of picture a fax program, scanner or phone leaves, of one
// printed page each, read back exactly.
TEST_F(ImportTest, EveryKindOfPictureGivesTheExactShare)
{
    struct Case {
        const char* Name;
        std::function<fs::path()> Make;
    };
    const std::vector<Case> cases{
        {"fine-mode fax, G4", [&] { return Fax({2}, 204, 196, IFF_TIFF_G4, "fine"); }},
        {"standard-mode fax, 204 x 98, G3", [&] { return Fax({3}, 204, 98, IFF_TIFF_G3, "standard"); }},
        {"fax, uncompressed TIFF", [&] { return Fax({4}, 204, 196, IFF_TIFF, "plain"); }},
        {"300 dpi grey scan, LZW TIFF", [&] { return Rendered(5, "-gray -r 300 -tiff -tiffcompression lzw", "lzw"); }},
        {"200 dpi colour PNG", [&] { return Rendered(6, "-r 200 -png", "colour"); }},
        {"150 dpi grey JPEG", [&] { return Rendered(1, "-gray -r 150 -jpeg -jpegopt quality=70", "photo"); }},
        {"raw PGM", [&] { return Rendered(2, "-gray -r 120", "raw"); }},
    };
    const int printed[] = {2, 3, 4, 5, 6, 1, 2};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        const fs::path picture = cases[i].Make();
        const FaxkeyRun run = Import({"--share", "3", picture.string()});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find("crypt3_fax.pbm: " + ShownPath(picture.string()) + " page 1, grid "), std::string::npos)
            << run.Out;
        const std::size_t turn = run.Out.find("upright (by the caption), ");
        ASSERT_NE(turn, std::string::npos) << run.Out;
        // Exact, and sure of nearly every block.
        EXPECT_LE(std::stoi(run.Out.substr(turn + 26)), 4) << run.Out;
        ExpectShare(3, printed[i]);
        fs::remove_all(Got());
    }
}

// The fax kept in the repository, of share 1 as the sample set has it: a
// fine-mode G4 fax, tilted by 1.5 degrees, speckled.
TEST_F(ImportTest, TheStoredFaxGivesShareOne)
{
    const FaxkeyRun run = Import({FAXE_TEST_DATA "/scan/fine-fax.tif"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("grid 4.00 x 3.90 pixels per subpixel, tilt 1.5°, upright (by the caption), 0 unsure"),
              std::string::npos)
        << run.Out;
    ExpectShare(1, 1);
}

// The shares and the pictures of --png are names import picks itself: a
// FIFO or a link to a device there is refused at once with the name, and
// nothing is written. A run that waits for a FIFO's reader is ended, not
// waited for.
TEST_F(ImportTest, NamesItPicksAreRegularFilesOrNothing)
{
    const fs::path pictures = Root() / "pictures";
    struct Case {
        const char* Name;
        fs::path At;
        bool Fifo;
    };
    const Case cases[] = {
        {"a FIFO at share 1", GotShare(1), true},
        {"a link to /dev/null at share 1", GotShare(1), false},
        {"a FIFO at picture 1", pictures / "import1.png", true},
        {"a link to /dev/null at picture 1", pictures / "import1.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Got());
        fs::remove_all(pictures);
        fs::create_directories(Got());
        fs::create_directories(pictures);
        if (c.Fifo)
            ASSERT_EQ(::mkfifo(c.At.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/null", c.At);
        const std::set<std::string> shares = Listing(Got()), drawn = Listing(pictures);

        const StartedRun started = StartProgram(
            FAXKEY_PATH,
            {"import", "--faxe", Got().string(), "--png", pictures.string(), FAXE_TEST_DATA "/scan/fine-fax.tif"},
            Work());
        ASSERT_GT(started.Pid, 0);
        WaitUntil([&] { return HasEnded(started.Pid) || (c.Fifo && WaitsForFifoPartner(started.Pid)); });
        const bool blocked = !HasEnded(started.Pid);
        if (blocked)
            ::kill(started.Pid, SIGKILL);
        const FaxkeyRun run = FinishProgram(started);

        EXPECT_FALSE(blocked) << "faxkey waited for a reader of the FIFO " << c.At;
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_EQ(run.Err, "faxkey: " + ShownPath(c.At.string()) + ": Not a regular file, not written.\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(Listing(Got()), shares) << "a share was written";
        EXPECT_EQ(Listing(pictures), drawn) << "a picture was written";
        EXPECT_EQ(fs::is_fifo(fs::symlink_status(c.At)), c.Fifo);
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(c.At)), !c.Fifo);
    }
}

// --json: the line's findings as numbers, the same in every language; with
// --quiet nothing, and a refusal prints no document.
TEST_F(ImportTest, JsonSaysWhatTheLineSaysInAnyLanguage)
{
    const std::string fax = FAXE_TEST_DATA "/scan/fine-fax.tif";
    const FaxkeyRun run = Import({"--json", "--share", "2", fax});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The paths as the writer escapes them: a checkout or temporary folder
    // may hold a quote, a backslash or bytes that are no UTF-8.
    const auto quoted = [](const std::string& text) {
        const std::string document = JsonWriter().String(text).Text();
        return document.substr(0, document.size() - 1);
    };
    EXPECT_EQ(run.Out, "{\"shares\":[{\"share\":2,\"picture\":" + quoted(fax) +
                           ",\"page\":1,\"file\":" + quoted(GotShare(2).string()) +
                           ",\"pixelsAcross\":4.00,\"pixelsDown\":3.90,\"tilt\":1.5,\"turn\":0,"
                           "\"turnFrom\":\"caption\",\"unsure\":0}]}\n");
    EXPECT_EQ(run.Err, "");
    ExpectShare(2, 1);
    EXPECT_EQ(Run({"import", "--faxe", Got().string(), "--share", "2", "--json", fax}, SpeakGerman).Out, run.Out);

    const FaxkeyRun quiet = Import({"--json", "--quiet", fax});
    EXPECT_EQ(quiet.Status, 0) << quiet.Err;
    EXPECT_EQ(quiet.Out, "");
    ExpectShare(1, 1);

    const fs::path blank = Root() / "blank.pgm";
    WriteBytes(blank, "P5\n300 200\n255\n" + std::string(300 * 200, '\xf0'));
    const FaxkeyRun refused = Import({"--json", blank.string()});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Out, "");
    EXPECT_NE(refused.Err.find(ShownPath(blank.string()) + ": page 1: "), std::string::npos) << refused.Err;
}

// A six-page fine-mode fax gives all six shares, and recover finds the same
// key in them as in the shares that were printed.
TEST_F(ImportTest, SixPagesGiveSixSharesAndTheSameKey)
{
    const fs::path fax = Fax({1, 2, 3, 4, 5, 6}, 204, 196, IFF_TIFF_G4, "six");
    const fs::path pictures = Root() / "pictures";
    const FaxkeyRun run = Import({"--png", pictures.string(), fax.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 6u) << run.Out;
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE(share);
        EXPECT_TRUE(lines[std::size_t(share - 1)].starts_with(ShareName(share) + ": " + ShownPath(fax.string()) +
                                                              " page " + std::to_string(share) + ", grid 4.0"))
            << lines[std::size_t(share - 1)];
        ExpectShare(share, share);
        EXPECT_GT(fs::file_size(pictures / ("import" + std::to_string(share) + ".png")), 1000u);
    }
    const FaxkeyRun original = Run({"recover", "--key", (Root() / "original.pbm").string()});
    const FaxkeyRun imported = Run({"recover", "--faxe", Got().string(), "--key", (Root() / "imported.pbm").string()});
    ASSERT_EQ(original.Status, 0) << original.Err;
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(ReadBytes(Root() / "imported.pbm"), ReadBytes(Root() / "original.pbm"));
}

// Pictures that hold no share, too many, or that cannot be decoded are
// refused with the file and page named, exit status 1, nothing written, and
// without the memory a claimed size would take.
TEST_F(ImportTest, BadPicturesAreRefusedAndNothingIsWritten)
{
    const fs::path good = Rendered(1, "-gray -r 100", "good");
    const fs::path blank = Root() / "blank.pgm";
    WriteBytes(blank, "P5\n300 200\n255\n" + std::string(300 * 200, '\xf0'));
    const fs::path huge = Root() / "huge.pgm";
    WriteBytes(huge, "P5\n100000 100000\n255\n" + std::string(1000, '\xf0'));
    // A fax of a white page 20000 dots square: a few hundred bytes that
    // would decode to 400 million pixels.
    const fs::path bomb = Root() / "bomb.tif";
    {
        PixPointer white(pixCreate(20000, 20000, 1));
        ASSERT_TRUE(white);
        ASSERT_EQ(pixWriteTiff(bomb.c_str(), white.get(), IFF_TIFF_G4, "w"), 0);
    }
    ASSERT_LT(fs::file_size(bomb), 100000u);
    const fs::path fax = Fax({1, 2}, 204, 196, IFF_TIFF_G4, "two");
    const std::string bytes = ReadBytes(fax);
    // Cut inside the first page, and inside the second.
    const fs::path truncated = Root() / "truncated.tif";
    WriteBytes(truncated, bytes.substr(0, bytes.size() / 3));
    const fs::path half = Root() / "half.tif";
    WriteBytes(half, bytes.substr(0, bytes.size() / 2 + 100));
    const fs::path text = Root() / "text.png";
    WriteBytes(text, "not a picture at all, only some text");
    const fs::path fifo = Root() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::vector<std::string> Args;
        std::string Says;
    };
    const std::vector<Case> cases{
        {{good.string(), blank.string()}, ShownPath(blank.string()) + ": page 1: no share pattern found"},
        {{huge.string()}, ShownPath(huge.string()) + ": the page is 100000 x 100000 pixels"},
        {{bomb.string()}, ShownPath(bomb.string()) + ": page 1: the page is 20000 x 20000 pixels"},
        {{truncated.string()}, ShownPath(truncated.string()) + ": the TIFF file's first page is not readable"},
        {{half.string()}, ShownPath(half.string()) + ": page 2: the file is damaged or cut short"},
        {{text.string()}, ShownPath(text.string()) + ": not a picture file"},
        {{fifo.string()}, ShownPath(fifo.string()) + ": I/O error 29"},
        {{"--share", "6", fax.string()}, ShownPath(fax.string()) + ": page 2 would be share 7"},
        {{good.string(), (Root() / "missing.png").string()},
         ShownPath((Root() / "missing.png").string()) + ": File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        std::vector<std::string> args{"import", "--faxe", Got().string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const FaxkeyRun run = Run(args, [] {
        // The sanitizers reserve terabytes of address space and cannot start under a limit.
#if !defined(__SANITIZE_ADDRESS__)
            const rlimit limit{512 << 20, 512 << 20};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(126);
#endif
        });
        EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(fs::exists(Got())) << "nothing written";
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(run.MaxRssKb, 64 * 1024) << "memory grew with the size a header claimed";
#endif
    }
}

// The refusals are in the user's language.
TEST_F(ImportTest, RefusalsAreInTheLocalesLanguage)
{
    const fs::path blank = Root() / "blank.pgm";
    WriteBytes(blank, "P5\n300 200\n255\n" + std::string(300 * 200, '\xf0'));
    const FaxkeyRun german =
        Run({"import", "--faxe", Got().string(), blank.string()}, [] { ::setenv("LANGUAGE", "de", 1); });
    EXPECT_EQ(german.Status, 1);
    EXPECT_NE(german.Err.find(ShownPath(blank.string()) + ": Seite 1: kein Faxmuster gefunden"), std::string::npos)
        << german.Err;
}

TEST_F(ImportTest, UsageErrors)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import"},
                                               {"import", "--share", "0", "a.png"},
                                               {"import", "--share", "7", "a.png"},
                                               {"import", "--share", "x", "a.png"},
                                               {"import", "--bogus", "a.png"}}) {
        SCOPED_TRACE(args.size());
        const FaxkeyRun run = Run(args);
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_FALSE(run.Err.empty());
    }
}

} // namespace
