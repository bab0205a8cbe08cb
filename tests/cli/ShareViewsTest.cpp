#include "CliFixture.h"
#include "FolderMirror.h"

#include <map>

// The shares a run reads are judged as they were read: an output that would
// land on one of them through a second view of its folder (a FUSE mirror,
// the same inode numbers on another device) is refused before anything is
// written, as the share itself is; a file of its own, in the view or beside
// the shares, is not.

namespace {

namespace fs = std::filesystem;

class ShareViewsTest : public CliTest {
protected:
    // The files of the share folder and of the picture folder, with their
    // bytes; links with their targets.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const char* folder : {"faxe", "bilder"})
            for (const auto& entry : fs::directory_iterator(Root() / folder))
                files[fs::relative(entry.path(), Root()).string()] =
                    entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : ReadBytes(entry.path());
        return files;
    }
};

TEST_F(ShareViewsTest, AnOutputOntoAShareThroughASecondViewOfItsFolderIsRefused)
{
    WriteSamples();
    const FolderMirror mirror(Faxe(), Root() / "spiegel");
    if (!mirror.Missing().empty())
        GTEST_SKIP() << mirror.Missing();
    // A picture name of --png that leads into the view.
    fs::create_directories(Root() / "bilder");
    fs::create_symlink("../spiegel/crypt1_fax.pbm", Root() / "bilder" / "crypt1_fax.png");

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Err;
    };
    const std::vector<Case> cases{
        {"analyse --pdf onto share 2 in the view",
         {"analyse", "--pdf", "../spiegel/crypt2_fax.pbm"},
         "--pdf ../spiegel/crypt2_fax.pbm is share ../faxe/crypt2_fax.pbm, which this run reads"},
        {"analyse of the view, --pdf onto the folder's share 4",
         {"analyse", "--faxe", "../spiegel", "--no-foil", "--pdf", "../faxe/crypt4_fax.pbm"},
         "--pdf ../faxe/crypt4_fax.pbm is share ../spiegel/crypt4_fax.pbm, which this run reads"},
        {"analyse --png, a picture linked into the view",
         {"analyse", "--png", "../bilder"},
         "picture ../bilder/crypt1_fax.png is share ../faxe/crypt1_fax.pbm, which this run reads"},
        {"recover --key onto share 5 in the view",
         {"recover", "--key", "../spiegel/crypt5_fax.pbm"},
         "--key ../spiegel/crypt5_fax.pbm is share ../faxe/crypt5_fax.pbm, which this run reads"},
        {"handout --pdf onto share 6 in the view",
         {"handout", "--pdf", "../spiegel/crypt6_fax.pbm"},
         "--pdf ../spiegel/crypt6_fax.pbm is share ../faxe/crypt6_fax.pbm, which this run reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same set before every case, whatever one wrongly wrote.
        WriteSamples();
        fs::remove(Faxe() / "folie1.pbm");
        const auto before = Files();
        const FaxkeyRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "faxkey: " + c.Err + "\n");
        EXPECT_TRUE(Files() == before) << "something was written";
    }
}

// Not every file in the view is a share: a new name is written, and so is a
// file exactly as large as a share that holds something else (a share of
// another set).
TEST_F(ShareViewsTest, FilesOfTheirOwnInTheViewAreWritten)
{
    WriteSamples();
    fs::create_directories(Faxe() / "andere");
    WriteSampleSet(MakeSampleSet(7), (Faxe() / "andere").string());
    ASSERT_EQ(fs::file_size(Faxe() / "andere" / "crypt1_fax.pbm"), fs::file_size(Faxe() / "crypt1_fax.pbm"));
    ASSERT_NE(ReadBytes(Faxe() / "andere" / "crypt1_fax.pbm"), ReadBytes(Faxe() / "crypt1_fax.pbm"));
    const FolderMirror mirror(Faxe(), Root() / "spiegel");
    if (!mirror.Missing().empty())
        GTEST_SKIP() << mirror.Missing();

    for (const char* output : {"../spiegel/neu.pdf", "../spiegel/andere/crypt1_fax.pbm"}) {
        SCOPED_TRACE(output);
        const FaxkeyRun run = Run({"analyse", "--no-foil", "--pdf", output});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_TRUE(ReadBytes(Root() / "work" / output).starts_with("%PDF-"));
    }
}

// A set with a share twice flips no block: its foil is the reference share
// byte for byte. That foil, beside the shares on their own device, is a file
// of its own, replaced by the next run as before.
TEST_F(ShareViewsTest, AFoilThatIsTheReferenceShareByteForByteIsReplacedAgain)
{
    WriteSamples();
    fs::copy_file(Faxe() / "crypt1_fax.pbm", Faxe() / "crypt2_fax.pbm", fs::copy_options::overwrite_existing);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const FaxkeyRun analyse = Run({"analyse"});
        EXPECT_EQ(analyse.Status, 0) << analyse.Err;
        EXPECT_EQ(analyse.Out, "folie1.pbm 0\n");
        EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), ReadBytes(Faxe() / "crypt1_fax.pbm"));
    }
}

} // namespace
