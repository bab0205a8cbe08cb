#include "CliFixture.h"

#include "ErrorText.h"
#include "Foil.h"
#include "PixelFileWriter.h"
#include "ShareReader.h"
#include "ShareLoading.h"

#include <set>

namespace {

namespace fs = std::filesystem;

// The window on its own store: started (reference 1, then the shares from
// ../faxe), then per reference the handlers' core calls in the order the
// user presses them. The foil goes to `folder` instead of ../faxe so that it
// does not meet faxkey's.
class WindowSequence {
public:
    WindowSequence()
    {
        store_->RefFax = 1;
        LoadShares(*store_, [] {});
    }

    // Choose `reference`, "Differenzen", "Und Vkn (alle)", "Folie erstellen".
    // Returns the foil file's bytes.
    std::string Folie(int reference, const fs::path& folder)
    {
        BuildFoilFor(*store_, reference);
        const fs::path path = folder / FoilName(reference);
        WriteFolieFile(*store_, path.string());
        return ReadBytes(path);
    }

    // The blocks the last "Und Vkn (alle)" marked for the reference.
    int MarkedBlocks() const
    {
        int marked = 0;
        for (int r = 0; r < store_->BlockRows; ++r)
            for (int c = 0; c < store_->BlockCols; ++c)
                marked += store_->DiffBlocks[store_->RefFax](c, r) ? 1 : 0;
        return marked;
    }

private:
    std::unique_ptr<FaxStore> store_ = std::make_unique<FaxStore>();
};

class AnalyseTest : public CliTest {
protected:
    // Shares 151 x 111 whose blocks are not all clean: the foil must be
    // mended into clean blocks and keep the white last column and row.
    void WriteOddShares()
    {
        for (int share = 1; share <= FaxCount; ++share) {
            PixelGrid pixels = Samples().Shares[share];
            for (int i = 0; i < 4; ++i) {
                const int c = 7 * share + 11 * i;
                const int r = 5 * share + 3 * i;
                pixels(2 * c + 1, 2 * r) = !pixels(2 * c + 1, 2 * r);
            }
            WritePixelFile(SharePath(share), pixels, 151, 111);
        }
    }

    std::set<std::string> FolieFilesIn(const fs::path& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("folie"))
                names.insert(name);
        }
        return names;
    }
};

TEST_F(AnalyseTest, WritesTheWindowsFoilAndPrintsTheFlippedBlocks)
{
    struct Case {
        const char* Name;
        bool OddShares;
        std::vector<std::string> Args;
        std::vector<int> References;
    };
    const std::vector<Case> cases{
        {"default reference", false, {"analyse"}, {1}},
        {"--ref 4", false, {"analyse", "--ref", "4"}, {4}},
        {"--ref=6", false, {"analyse", "--ref=6"}, {6}},
        {"--all", false, {"analyse", "--all"}, {1, 2, 3, 4, 5, 6}},
        {"odd sizes, unclean blocks, --all", true, {"analyse", "--all"}, {1, 2, 3, 4, 5, 6}},
        {"odd sizes, unclean blocks, --ref 2", true, {"analyse", "--ref", "2"}, {2}},
    };
    const fs::path expected = Root() / "expected";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Faxe());
        fs::create_directories(Faxe());
        fs::remove_all(expected);
        fs::create_directories(expected);
        if (c.OddShares)
            WriteOddShares();
        else
            WriteSamples();

        const FaxkeyRun run = Run(c.Args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");

        WindowSequence window;
        std::vector<std::string> lines;
        std::set<std::string> names;
        for (int reference : c.References) {
            const std::string bytes = window.Folie(reference, expected);
            EXPECT_EQ(ReadBytes(Faxe() / FoilName(reference)), bytes) << "reference " << reference;
            lines.push_back(FoilName(reference) + " " + std::to_string(window.MarkedBlocks()));
            names.insert(FoilName(reference));
        }
        EXPECT_EQ(Lines(run.Out), lines);
        EXPECT_EQ(FolieFilesIn(Faxe()), names);
    }
}

TEST_F(AnalyseTest, FaxeFolderIsReadAndWrittenInsteadOfTheWindowsFolder)
{
    WriteSamples();
    const fs::path elsewhere = Root() / "elsewhere";
    fs::create_directories(elsewhere);
    WriteSampleSet(Samples(), elsewhere.string());
    fs::create_directories(Root() / "expected");

    const FaxkeyRun run = Run({"analyse", "--faxe", "../elsewhere", "--ref", "2"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(elsewhere / "folie2.pbm"), WindowSequence().Folie(2, Root() / "expected"));
    EXPECT_FALSE(fs::exists(Faxe() / "folie2.pbm"));
}

// A share folder to hand out: with --no-foil or --foil FILE nothing is
// added to it, whatever else the run writes; the foil, when written, is the
// window's and the line names it where it went.
TEST_F(AnalyseTest, FoilElsewhereOrNowhereLeavesTheShareFolderAsItWas)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Reference;
        const char* FoilFile; // relative to the root; none when empty
        const char* Named; // how the line names the foil
    };
    const std::vector<Case> cases{
        {"--no-foil", {"analyse", "--no-foil"}, 1, "", "folie1.pbm"},
        {"--no-foil with pictures and pages",
         {"analyse", "--ref", "5", "--no-foil", "--png", "../pictures", "--pdf", "../pages.pdf"},
         5,
         "",
         "folie5.pbm"},
        {"--foil",
         {"analyse", "--ref", "3", "--foil", "../out/solution.pbm"},
         3,
         "out/solution.pbm",
         "../out/solution.pbm"},
        {"--foil in another --faxe",
         {"analyse", "--faxe", "../faxe", "--foil=../out/f.pbm"},
         1,
         "out/f.pbm",
         "../out/f.pbm"},
    };
    fs::create_directories(Root() / "expected");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Faxe());
        fs::create_directories(Faxe());
        fs::remove_all(Root() / "out");
        fs::create_directories(Root() / "out");
        WriteSamples();

        const FaxkeyRun run = Run(c.Args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        WindowSequence window;
        const std::string foil = window.Folie(c.Reference, Root() / "expected");
        EXPECT_EQ(Lines(run.Out), std::vector<std::string>{c.Named + (" " + std::to_string(window.MarkedBlocks()))});
        EXPECT_EQ(FolieFilesIn(Faxe()), std::set<std::string>{});
        if (*c.FoilFile)
            EXPECT_EQ(ReadBytes(Root() / c.FoilFile), foil);
        else
            EXPECT_TRUE(fs::is_empty(Root() / "out"));
    }
    EXPECT_TRUE(fs::exists(Root() / "pictures" / "folie5.png"));
    EXPECT_TRUE(ReadBytes(Root() / "pages.pdf").starts_with("%PDF-"));
}

TEST_F(AnalyseTest, FoilOptionsThatCannotHoldAreRefusedBeforeAnythingIsWritten)
{
    WriteSamples();
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    const std::vector<Case> cases{
        {{"analyse", "--foil", "../f.pbm", "--no-foil"}, "--foil and --no-foil exclude each other"},
        {{"analyse", "--all", "--foil", "../f.pbm"}, "--foil names the foil of one reference, not of --all"},
        {{"analyse", "--faxe", "../faxe", "--faxe", "../other", "--foil", "../f.pbm"},
         "--foil takes a single --faxe folder"},
        {{"analyse", "--no-foil", "--no-foil"}, "--no-foil"},
        {{"analyse", "--foil", "../faxe/crypt2_fax.pbm"}, "crypt2_fax.pbm"},
        {{"recover", "--foil", "../f.pbm", "--no-foil"}, "--foil and --no-foil exclude each other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        const std::string share = ReadBytes(SharePath(2));
        const FaxkeyRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(FolieFilesIn(Faxe()), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(Root() / "f.pbm"));
        EXPECT_EQ(ReadBytes(SharePath(2)), share);
    }
}

TEST_F(AnalyseTest, RecoverWithNoFoilWritesOnlyWhatElseIsAsked)
{
    WriteSamples();
    const FaxkeyRun run = Run({"recover", "--no-foil", "--key", "../key.pbm"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(ReadBytes(Root() / "key.pbm").starts_with("P1"));
    EXPECT_EQ(FolieFilesIn(Faxe()), std::set<std::string>{});
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Faxe()))
        ++files;
    EXPECT_EQ(files, std::size_t(FaxCount));
}

// Several --faxe: every set is analysed in one run, each line names its
// folder, a failing set is reported with its file and the others still run.
TEST_F(AnalyseTest, SeveralFaxeFoldersAreEachAnalysedAndAFailingOneDoesNotStopTheOthers)
{
    WriteSamples();
    const fs::path odd = Root() / "odd";
    const fs::path broken = Root() / "broken";
    fs::create_directories(odd);
    fs::create_directories(broken);
    WriteSampleSet(Samples(), broken.string());
    fs::remove(broken / "crypt5_fax.pbm");
    for (int share = 1; share <= FaxCount; ++share) {
        PixelGrid pixels = Samples().Shares[share];
        WritePixelFile((odd / ("crypt" + std::to_string(share) + "_fax.pbm")).string(), pixels, 151, 111);
    }
    fs::create_directories(Root() / "expected");

    const FaxkeyRun run = Run(
        {"analyse", "--faxe", "../faxe", "--faxe=../broken", "--faxe", "../nowhere", "--ref", "2", "--faxe", "../odd"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "faxkey: ../broken/crypt5_fax.pbm: File not found.\n"
                       "faxkey: ../nowhere/crypt1_fax.pbm: Invalid file name.\n");

    WindowSequence window;
    const std::string sampleFoil = window.Folie(2, Root() / "expected");
    const std::string sampleLine = "../faxe/folie2.pbm " + std::to_string(window.MarkedBlocks());
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 2u) << run.Out;
    EXPECT_EQ(lines[0], sampleLine);
    EXPECT_TRUE(lines[1].starts_with("../odd/folie2.pbm ")) << lines[1];
    EXPECT_EQ(ReadBytes(Faxe() / "folie2.pbm"), sampleFoil);
    EXPECT_TRUE(fs::exists(odd / "folie2.pbm"));
    EXPECT_EQ(FolieFilesIn(broken), std::set<std::string>{});
}

// A batch's lines are held back to leave together, but with both streams in
// one file each set's line or error still stands in the order of the sets.
TEST_F(AnalyseTest, BatchLinesAndErrorsKeepTheOrderOfTheSets)
{
    WriteSamples();
    std::vector<std::string> args{"analyse"};
    std::string expected;
    for (int set = 0; set < 6; ++set) {
        const std::string folder = "set" + std::to_string(set);
        if (set % 3 != 1) {
            fs::create_directories(Root() / folder);
            WriteSampleSet(Samples(), (Root() / folder).string());
        }
        args.insert(args.end(), {"--faxe", "../" + folder});
        expected += set % 3 != 1 ? "../" + folder + "/folie1.pbm 342\n"
                                 : "faxkey: ../" + folder + "/crypt1_fax.pbm: Invalid file name.\n";
    }
    const FaxkeyRun run = Run(args, [] { ::dup2(STDOUT_FILENO, STDERR_FILENO); });
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, expected);
}

// A line end in a folder's name would split a set's line in two: in a batch
// such names are quoted, on standard output and on standard error.
TEST_F(AnalyseTest, BatchQuotesFoldersWithControlCharacters)
{
    WriteSamples();
    const fs::path odd = Root() / "fa\nxe";
    fs::create_directories(odd);
    WriteSampleSet(Samples(), odd.string());

    const FaxkeyRun run = Run({"analyse", "--faxe", "../fa\nxe", "--faxe", "../no\twhere"});
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 1u) << run.Out;
    EXPECT_TRUE(lines[0].starts_with("'../fa\\nxe/folie1.pbm' ")) << lines[0];
    EXPECT_EQ(run.Err, "faxkey: '../no\\twhere/crypt1_fax.pbm': Invalid file name.\n");
    EXPECT_TRUE(fs::exists(odd / "folie1.pbm"));
}

// The line names the file and then gives the message the window's error box
// shows, for failures of the OS and of the file's content alike: under a
// German locale the window's own text, otherwise its English.
TEST_F(AnalyseTest, AFailingFileStepPrintsItsFileAndTheErrorBoxTextAndExitsOne)
{
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::vector<std::string> Args;
        std::string File;
        std::string German;
        std::string English;
        std::vector<std::string> OutLines;
    };
    const std::vector<Case> cases{
        {"no ../faxe folder",
         [this] { fs::remove_all(Faxe()); },
         {"analyse"},
         "../faxe/crypt1_fax.pbm",
         "Ungültiger Dateiname.",
         "Invalid file name.",
         {}},
        {"--faxe folder missing",
         [] {},
         {"analyse", "--faxe", "../nowhere/faxe"},
         "../nowhere/faxe/crypt1_fax.pbm",
         "Ungültiger Dateiname.",
         "Invalid file name.",
         {}},
        {"share 4 missing",
         [this] { fs::remove(SharePath(4)); },
         {"analyse"},
         "../faxe/crypt4_fax.pbm",
         "Datei nicht gefunden.",
         "File not found.",
         {}},
        {"share 2 with a size the reader refuses",
         [this] { WriteBytes(SharePath(2), "P1\n152x112\n"); },
         {"analyse"},
         "../faxe/crypt2_fax.pbm",
         "Ungültige numerische Eingabe.",
         "Invalid numeric input.",
         {}},
        {"share 6 cut short",
         [this] { WriteBytes(SharePath(6), ReadBytes(SharePath(6)).substr(0, 9000)); },
         {"analyse"},
         "../faxe/crypt6_fax.pbm",
         "Versuch hinter dem Dateiende zu lesen.",
         "Read beyond end of file.",
         {}},
        {"foil name taken by a folder",
         [this] { fs::create_directories(Faxe() / "folie1.pbm"); },
         {"analyse"},
         "../faxe/folie1.pbm",
         "E/A-Fehler 21.",
         "I/O error 21.",
         {}},
        {"--all stops at the third foil",
         [this] { fs::create_directories(Faxe() / "folie3.pbm"); },
         {"analyse", "--all"},
         "../faxe/folie3.pbm",
         "E/A-Fehler 21.",
         "I/O error 21.",
         {"folie1.pbm", "folie2.pbm"}},
    };
    for (const Case& c : cases) {
        for (const bool german : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (german ? ", German" : ", English"));
            fs::remove_all(Faxe());
            fs::create_directories(Faxe());
            WriteSamples();
            c.Arrange();

            const FaxkeyRun run = german ? Run(c.Args, SpeakGerman) : Run(c.Args);
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, "faxkey: " + c.File + ": " + (german ? c.German : c.English) + "\n");
            std::vector<std::string> printed;
            for (const std::string& line : Lines(run.Out))
                printed.push_back(line.substr(0, line.find(' ')));
            EXPECT_EQ(printed, c.OutLines);
        }
    }
}

// The message faxkey prints under German for a foil that cannot be written
// is the one the window's error box shows for the same failure.
TEST_F(AnalyseTest, FoilFailureMessageIsTheWindowsMessage)
{
    WriteSamples();
    fs::create_directories(Faxe() / "folie1.pbm");
    std::string message;
    ASSERT_NE(ErrorCodeOf([] { WindowSequence().Folie(1, "../faxe"); }, &message), 0);

    const FaxkeyRun run = Run({"analyse"}, SpeakGerman);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "faxkey: ../faxe/folie1.pbm: " + ErrorText(message) + "\n");
}

} // namespace
