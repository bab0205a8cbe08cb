// faxkey analyse --pdf: the pages, their size and places, rendered with
// pdftoppm into plain grey maps so that no picture library is needed.

#include "CliFixture.h"
#include "PdfRender.h"

#include "Foil.h"
#include "ShareReader.h"

#include <tuple>

namespace {

namespace fs = std::filesystem;

class PdfTest : public CliTest {
protected:
    fs::path Pdf() const { return Root() / "pages.pdf"; }
};

TEST_F(PdfTest, OnePagePerShareTheFoilAndTheOverlays)
{
    WriteSamples();
    const FaxkeyRun run = Run({"analyse", "--pdf", Pdf().string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(PdfInfo(Pdf(), "Pages"), "19");
    EXPECT_EQ(PdfInfo(Pdf(), "Page size"), "595 x 842 pts (A4)");

    const fs::path all = Root() / "all.pdf";
    ASSERT_EQ(Run({"analyse", "--all", "--pdf", all.string()}).Status, 0);
    EXPECT_EQ(PdfInfo(all, "Pages"), std::to_string(6 * 19));
}

TEST_F(PdfTest, PagesShowShareFoilAndOverlayAtTheirPlaces)
{
    WriteSamples();
    ASSERT_EQ(Run({"analyse", "--ref", "2", "--subpixel", "0.8", "--pdf", Pdf().string()}).Status, 0);
    // What the pages must show, from the files on disk.
    auto files = std::make_unique<FaxStore>();
    ReadShareFile(*files, SharePath(5), 1);
    ReadShareFile(*files, (Faxe() / "folie2.pbm").string(), 2);
    // As on paper black wins; cleanly a block is black where the share's
    // and the foil's top-left subpixels differ.
    const PixelGrid& share = files->FaxPixels[1];
    const PixelGrid& foil = files->FaxPixels[2];
    auto paper = std::make_unique<PixelGrid>();
    auto clean = std::make_unique<PixelGrid>();
    for (int x = 0; x < 152; ++x)
        for (int y = 0; y < 112; ++y) {
            (*paper)(x, y) = share(x, y) || foil(x, y);
            (*clean)(x, y) = share(x - x % 2, y - y % 2) != foil(x - x % 2, y - y % 2);
        }

    // Page 5 share 5, page 7 the foil, page 7 + 5 its overlay as on paper,
    // page 7 + 6 + 5 cleanly. At 254 dots per inch a millimetre is 10 pixels.
    const std::vector<std::pair<int, const PixelGrid*>> pages{
        {5, &files->FaxPixels[1]}, {7, &files->FaxPixels[2]}, {12, paper.get()}, {18, clean.get()}};
    for (const auto& [number, pixels] : pages) {
        SCOPED_TRACE("page " + std::to_string(number));
        ExpectPageShows(Render(Pdf(), number, 254), *pixels, 0.8, 10);
    }
}

// The smallest and the largest size are sizes like any other, drawn at
// their size.
TEST_F(PdfTest, SubpixelSizesAtTheirBoundsArePrintedAtThatSize)
{
    WriteSamples();
    auto files = std::make_unique<FaxStore>();
    ReadShareFile(*files, SharePath(3), 3);
    // 0.1 mm is rendered at 30 pixels a millimetre, so that a subpixel is
    // three pixels wide and its middle is inside one of them.
    for (const auto& [size, text, dotsPerInch] : {std::tuple{0.1, "0.1", 762}, std::tuple{1.2, "1.2", 254}}) {
        SCOPED_TRACE(text);
        const FaxkeyRun run = Run({"analyse", "--subpixel", text, "--pdf", Pdf().string()});
        ASSERT_EQ(run.Status, 0) << run.Err;
        ExpectPageShows(Render(Pdf(), 3, dotsPerInch), files->FaxPixels[3], size, dotsPerInch * 10 / 254);
    }
}

TEST_F(PdfTest, CaptionsNameThePictureReferenceSizeAndFolderInItsOwnLetters)
{
    // A folder whose name has letters beyond ASCII, German and beyond
    // Latin-1, deep enough for its line not to fit across the page.
    const fs::path folder = Root() / std::string(60, 'x') / "Fäxe Факс (Kopie)";
    fs::create_directories(folder);
    WriteSampleSet(Samples(), folder.string());
    struct Language {
        std::function<void()> Prepare;
        std::string Size;
        std::string Folder;
    };
    const Language languages[]{{SpeakGerman, "Referenz-Fax 2 - 0,25 mm je Subpixel", "Ordner: "},
                               {{}, "reference share 2 - 0.25 mm per subpixel", "folder: "}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.Size);
        const FaxkeyRun run =
            Run({"analyse", "--faxe", folder.string(), "--ref", "2", "--subpixel", "0.25", "--pdf", Pdf().string()},
                language.Prepare);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const fs::path text = Root() / "page.txt";
        // Page 3, share 3; page 7 the foil.
        for (const auto& [page, picture] : {std::pair{3, "crypt3_fax.pbm"}, std::pair{7, "folie2.pbm"}}) {
            ASSERT_EQ(std::system(("pdftotext -q -enc UTF-8 -f " + std::to_string(page) + " -l " +
                                   std::to_string(page) + " '" + Pdf().string() + "' '" + text.string() + "'")
                                      .c_str()),
                      0);
            std::istringstream lines(ReadBytes(text));
            std::string line;
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line, picture);
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line, language.Size);
            // The folder's line, too long for the page here, is shortened in
            // its middle: both its ends still show, in their own letters.
            ASSERT_TRUE(std::getline(lines, line));
            const std::string named = language.Folder + fs::weakly_canonical(folder).string();
            ASSERT_GT(named.size(), 110u);
            EXPECT_TRUE(line.starts_with(named.substr(0, 20))) << line;
            EXPECT_TRUE(line.ends_with("/Fäxe Факс (Kopie)")) << line;
            EXPECT_NE(line.find("…"), std::string::npos) << line;
            EXPECT_LT(line.size(), named.size()) << line;
        }
        fs::remove(text);
    }
}

// The German captions write the size with a decimal comma, as the window
// does, whatever the locale's own number format does to faxkey's arithmetic.
TEST_F(PdfTest, GermanCaptionsWriteTheSizeAsTheWindowDoes)
{
    WriteSamples();
    const std::pair<std::string, std::string> sizes[]{
        {"1", "Referenz-Fax 1 - 1 mm je Subpixel"},
        {"0.5", "Referenz-Fax 1 - 0,5 mm je Subpixel"},
        {"0.75", "Referenz-Fax 1 - 0,75 mm je Subpixel"},
    };
    const fs::path text = Root() / "page.txt";
    for (const auto& [size, caption] : sizes) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Run({"analyse", "--subpixel", size, "--pdf", Pdf().string()}, SpeakGerman).Status, 0);
        ASSERT_EQ(
            std::system(("pdftotext -q -enc UTF-8 -f 1 -l 1 '" + Pdf().string() + "' '" + text.string() + "'").c_str()),
            0);
        const std::vector<std::string> lines = Lines(ReadBytes(text));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], caption);
    }
    fs::remove(text);
}

TEST_F(PdfTest, BadSizesAreUsageErrors)
{
    WriteSamples();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--subpixel", "2"},
             {"--subpixel", "0.05"},
             {"--subpixel", "0.099", "--pdf", "a.pdf"},
             {"--subpixel", "1.201", "--pdf", "a.pdf"},
             {"--subpixel", "0.4", "--subpixel", "0.5", "--pdf", "a.pdf"},
             {"--subpixel", "0.4"},
             {"--subpixel", "abc"},
             {"--subpixel", "0.5mm"},
             {"--subpixel"},
             {"--pdf", "a.pdf", "--pdf", "b.pdf"},
         }) {
        std::vector<std::string> words{"analyse"};
        words.insert(words.end(), args.begin(), args.end());
        const FaxkeyRun run = Run(words);
        EXPECT_EQ(run.Status, 2) << args.front() << " " << args.back();
        EXPECT_NE(run.Err.find(args.front()), std::string::npos) << run.Err;
    }
    // The error is one line, whatever the value holds: its control
    // characters are written out, as in every line faxkey writes.
    for (const auto& [value, shown] : {std::pair{"0.5\nmm", "'0.5\\nmm'"}, std::pair{"0.5\x7fmm", "'0.5\\x7fmm'"}}) {
        const FaxkeyRun run = Run({"analyse", "--subpixel", value});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, std::string("faxkey: --subpixel takes millimetres from 0.1 to 1.2, not ") + shown +
                               " (see faxkey --help)\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Faxe()), fs::directory_iterator()), FaxCount) << "no foil written";
}

TEST_F(PdfTest, UnwritablePdfIsAFileError)
{
    WriteSamples();
    const FaxkeyRun run = Run({"analyse", "--pdf", "../missing/pages.pdf"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "faxkey: ../missing/pages.pdf: Invalid file name.\n");
    EXPECT_FALSE(fs::exists(Root() / "missing"));
}

} // namespace
