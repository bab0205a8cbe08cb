#include "CliFixture.h"
#include "FolderMirror.h"
#include "OwnDevices.h"
#include "ProcessWaits.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>

// The shares a run reads are judged as they were read: an output that would
// land on one of them through a second view of its folder (a FUSE mirror,
// the same inode numbers on another device) is refused before anything is
// written, as the share itself is; a file of its own, in the view or beside
// the shares, is not. So is one turned onto a share while the run writes an
// earlier output.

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

// Standard output opened by the shell onto a share in the view: the check
// before the reading sees a file of another device, the one after it share
// 3 as it was read, and refuses "-" as it would the name.
TEST_F(ShareViewsTest, StandardOutputOntoAShareInTheViewIsRefused)
{
    WriteSamples();
    const FolderMirror mirror(Faxe(), Root() / "spiegel");
    if (!mirror.Missing().empty())
        GTEST_SKIP() << mirror.Missing();
    fs::remove(Faxe() / "folie1.pbm");
    fs::create_directories(Root() / "bilder");
    const auto before = Files();
    const fs::path view = Root() / "spiegel" / "crypt3_fax.pbm";
    const FaxkeyRun run = Run({"analyse", "--no-foil", "--pdf", "-"}, [&view] {
        const int fd = ::open(view.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
            ::_exit(126);
        ::close(fd);
    });
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "faxkey: --pdf standard output is share ../faxe/crypt3_fax.pbm, which this run reads\n");
    EXPECT_TRUE(Files() == before) << "something was written";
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

// The same foil on another device is a copy too, under an inode number of
// its own: only a file under the share's inode number can be a second view
// of it. Written by every run, as on the share's own device.
TEST_F(ShareViewsTest, AFoilOnAnotherDeviceThatIsTheReferenceShareByteForByteIsReplacedAgain)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a tmpfs of the test's own needs root";
    WriteSamples();
    fs::copy_file(Faxe() / "crypt1_fax.pbm", Faxe() / "crypt2_fax.pbm", fs::copy_options::overwrite_existing);
    const fs::path device = Root() / "anderes-geraet";
    if (const std::string why = MountOwnTmpfs(device); !why.empty())
        GTEST_SKIP() << why;
    // Unmounted however the test ends, before its folder is removed.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> mounted(
        &device, [](const fs::path* folder) { UnmountOwnTmpfs(*folder); });
    struct stat shares { };
    struct stat other { };
    ASSERT_EQ(::stat(Faxe().c_str(), &shares), 0);
    ASSERT_EQ(::stat(device.c_str(), &other), 0);
    ASSERT_NE(shares.st_dev, other.st_dev);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const FaxkeyRun analyse = Run({"analyse", "--foil", "../anderes-geraet/folie.pbm"});
        EXPECT_EQ(analyse.Status, 0) << analyse.Err;
        EXPECT_EQ(ReadBytes(device / "folie.pbm"), ReadBytes(Faxe() / "crypt1_fax.pbm"));
    }
}

// A set of a batch refused once it is read, an output landing on one of its
// shares through a second view of its folder, is reported as a set that
// fails: its error line, or its entry with the error; the sets after it
// still run, and the exit status is 1.
TEST_F(ShareViewsTest, ASetOfABatchRefusedOnceReadIsReportedAndTheOthersRun)
{
    fs::create_directories(Root() / "a");
    fs::create_directories(Root() / "b");
    fs::create_directories(Root() / "c");
    for (const char* set : {"a", "b", "c"})
        WriteSampleSet(Samples(), (Root() / set).string());
    const FolderMirror mirror(Root() / "b", Root() / "b-spiegel");
    if (!mirror.Missing().empty())
        GTEST_SKIP() << mirror.Missing();
    fs::create_symlink("../b-spiegel/crypt1_fax.pbm", Root() / "b" / "folie1.pbm");
    const std::string share = ReadBytes(Root() / "b" / "crypt1_fax.pbm");
    const std::string refused = "foil ../b/folie1.pbm is share ../b/crypt1_fax.pbm, which this run reads";
    const std::vector<std::string> batch{"analyse", "--faxe", "../a", "--faxe", "../b", "--faxe", "../c"};

    const FaxkeyRun lines = Run(batch);
    EXPECT_EQ(lines.Status, 1);
    const std::vector<std::string> out = Lines(lines.Out);
    ASSERT_EQ(out.size(), 2u) << lines.Out;
    EXPECT_TRUE(out[0].starts_with("../a/folie1.pbm ")) << out[0];
    EXPECT_TRUE(out[1].starts_with("../c/folie1.pbm ")) << out[1];
    EXPECT_EQ(lines.Err, "faxkey: " + refused + "\n");
    EXPECT_EQ(ReadBytes(Root() / "b" / "crypt1_fax.pbm"), share);
    EXPECT_TRUE(fs::is_symlink(Root() / "b" / "folie1.pbm"));

    fs::remove(Root() / "a" / "folie1.pbm");
    fs::remove(Root() / "c" / "folie1.pbm");
    std::vector<std::string> json = batch;
    json.push_back("--json");
    const FaxkeyRun document = Run(json);
    EXPECT_EQ(document.Status, 1);
    EXPECT_EQ(document.Err, "faxkey: " + refused + "\n");
    EXPECT_NE(document.Out.find(R"({"folder":"../b","error":{"file":"../b/folie1.pbm","code":158,"message":")" +
                                refused + R"("},"foils":[]})"),
              std::string::npos)
        << document.Out;
    EXPECT_NE(document.Out.find(R"({"folder":"../c","foils":[{"reference":1,"file":"../c/folie1.pbm","flipped":)"),
              std::string::npos)
        << document.Out;
    EXPECT_TRUE(fs::exists(Root() / "c" / "folie1.pbm"));
    EXPECT_EQ(ReadBytes(Root() / "b" / "crypt1_fax.pbm"), share);

    // A single set keeps the usage error, with --json too: exit status 2,
    // no document, nothing written.
    for (const bool asJson : {false, true}) {
        SCOPED_TRACE(asJson ? "--json" : "lines");
        std::vector<std::string> args{"analyse", "--faxe", "../b"};
        if (asJson)
            args.push_back("--json");
        const FaxkeyRun single = Run(args);
        EXPECT_EQ(single.Status, 2);
        EXPECT_EQ(single.Out, "");
        EXPECT_EQ(single.Err, "faxkey: " + refused + "\n");
        EXPECT_EQ(ReadBytes(Root() / "b" / "crypt1_fax.pbm"), share);
    }
}

// Outputs of one run written one after the other, the first into a FIFO the
// test opens late: while faxkey waits on it, a link named by a later output
// is pointed at a share, straight or through a second view of its folder.
// That output is refused when its turn comes, with exit status 2, and
// nothing is written after it; what went out before stays.
TEST_F(ShareViewsTest, AnOutputTurnedOntoAShareWhileAnEarlierOneWaitsIsRefused)
{
    WriteSamples();
    const FolderMirror mirror(Faxe(), Root() / "spiegel");
    const fs::path out = Root() / "aus";

    struct Case {
        const char* Name;
        std::vector<std::string> Args; // the first output is ../aus/fifo
        const char* Link; // in aus/, pointed to Then while the run waits
        const char* Then;
        const char* FifoStart; // how the output the FIFO takes begins
        std::string Err; // "" when the run goes on to the end
        bool German = false;
        bool Mirror = false; // Then leads through the mirror
    };
    const std::string reads = ", which this run reads\n";
    // ordner/ is a link to a folder of the run's own until the run waits; a
    // share's name in it is then the share, and written there it is lost.
    const std::vector<Case> cases{
        {"analyse --pdf, its folder's link pointed at the shares",
         {"analyse", "--foil", "../aus/fifo", "--pdf", "../aus/ordner/crypt2_fax.pbm"},
         "ordner",
         "../faxe",
         "P1",
         "--pdf ../aus/ordner/crypt2_fax.pbm is share ../faxe/crypt2_fax.pbm" + reads},
        {"the same in German",
         {"analyse", "--foil", "../aus/fifo", "--pdf", "../aus/ordner/crypt2_fax.pbm"},
         "ordner",
         "../faxe",
         "P1",
         "--pdf ../aus/ordner/crypt2_fax.pbm ist Fax ../faxe/crypt2_fax.pbm, die dieser Lauf liest\n",
         true},
        {"analyse --pdf, its folder's link pointed at the mirror",
         {"analyse", "--foil", "../aus/fifo", "--pdf", "../aus/ordner/crypt3_fax.pbm"},
         "ordner",
         "../spiegel",
         "P1",
         "--pdf ../aus/ordner/crypt3_fax.pbm is share ../faxe/crypt3_fax.pbm" + reads,
         false,
         true},
        {"analyse --pdf, the link it names pointed at share 2",
         {"analyse", "--foil", "../aus/fifo", "--pdf", "../aus/seiten.pdf"},
         "seiten.pdf",
         "../faxe/crypt2_fax.pbm",
         "P1",
         "--pdf ../aus/seiten.pdf is share ../faxe/crypt2_fax.pbm" + reads},
        {"analyse --png, its link pointed at a folder whose picture is share 1, --pdf after it",
         {"analyse", "--foil", "../aus/fifo", "--png", "../aus/bilder", "--pdf", "../aus/seiten.pdf"},
         "bilder",
         "bilder-mit-fax",
         "P1",
         "picture ../aus/bilder/crypt1_fax.png is share ../faxe/crypt1_fax.pbm" + reads},
        {"recover --foil after --key, --pdf after it",
         {"recover", "--key", "../aus/fifo", "--foil", "../aus/ordner/crypt4_fax.pbm", "--pdf", "../aus/seiten.pdf"},
         "ordner",
         "../faxe",
         "P1",
         "--foil ../aus/ordner/crypt4_fax.pbm is share ../faxe/crypt4_fax.pbm" + reads},
        {"recover --png after --key",
         {"recover", "--key", "../aus/fifo", "--png", "../aus/bilder"},
         "bilder",
         "bilder-mit-fax",
         "P1",
         "picture ../aus/bilder/schluessel.png is share ../faxe/crypt5_fax.pbm" + reads},
        {"handout --solution after --pdf",
         {"handout", "--pdf", "../aus/fifo", "--solution", "../aus/ordner/crypt6_fax.pbm"},
         "ordner",
         "../faxe",
         "%PDF-",
         "--solution ../aus/ordner/crypt6_fax.pbm is share ../faxe/crypt6_fax.pbm" + reads},
        // Into the share folder under a name of its own: written.
        {"analyse --pdf, its folder's link pointed at the shares, a new name",
         {"analyse", "--foil", "../aus/fifo", "--pdf", "../aus/ordner/seiten.pdf"},
         "ordner",
         "../faxe",
         "P1",
         ""},
    };

    // Each file below aus/ with its bytes, a link with its target, the FIFO.
    const auto outputs = [&out] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            // Named as listed: fs::relative would follow the links.
            const std::string name = entry.path().lexically_relative(out).string();
            if (entry.is_symlink())
                files[name] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_fifo())
                files[name] = "fifo";
            else if (entry.is_regular_file())
                files[name] = ReadBytes(entry.path());
        }
        return files;
    };

    std::string skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Mirror && !mirror.Missing().empty()) {
            skipped = mirror.Missing();
            continue;
        }
        WriteSamples();
        fs::remove(Faxe() / "folie1.pbm");
        std::map<int, std::string> shares;
        for (int share = 1; share <= FaxCount; ++share)
            shares[share] = ReadBytes(Faxe() / ShareName(share));
        // Every later output leads to a name where nothing is yet; the
        // pictures' second folder holds a picture name linked to a share.
        fs::remove_all(out);
        fs::remove(Faxe() / "seiten.pdf");
        fs::create_directories(out / "leer");
        fs::create_directories(out / "bilder-frei");
        fs::create_directories(out / "bilder-mit-fax");
        ASSERT_EQ(::mkfifo((out / "fifo").c_str(), 0600), 0);
        for (const auto& [link, target] :
             {std::pair{"seiten.pdf", "frei.pdf"}, std::pair{"ordner", "leer"}, std::pair{"bilder", "bilder-frei"}})
            fs::create_symlink(target, out / link);
        fs::create_symlink("../../faxe/crypt1_fax.pbm", out / "bilder-mit-fax" / "crypt1_fax.png");
        fs::create_symlink("../../faxe/crypt5_fax.pbm", out / "bilder-mit-fax" / "schluessel.png");
        std::map<std::string, std::string> expected = outputs();
        const std::set<std::string> shareFolder = Listing(Faxe());

        const StartedRun started = StartProgram(FAXKEY_PATH, c.Args, Work(), [&c] {
            // A run that hangs ends.
            ::alarm(120);
            if (c.German)
                SpeakGerman();
        });
        ASSERT_GT(started.Pid, 0);
        WaitUntil([&] { return WaitsForFifoPartner(started.Pid) || HasEnded(started.Pid); });
        const bool waited = !HasEnded(started.Pid);

        // The link is pointed elsewhere in one step, as a rename does.
        fs::create_symlink(c.Then, out / "neu");
        fs::rename(out / "neu", out / c.Link);
        expected[c.Link] = std::string("-> ") + c.Then;

        const int reader = ::open((out / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
        std::string got;
        char buffer[65536];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, std::size_t(n));
        ::close(reader);
        const FaxkeyRun run = FinishProgram(started);

        EXPECT_TRUE(waited) << "faxkey did not wait on the FIFO: " << run.Err;
        EXPECT_TRUE(got.starts_with(c.FifoStart)) << got.size() << " bytes came through the FIFO";
        for (int share = 1; share <= FaxCount; ++share)
            EXPECT_TRUE(ReadBytes(Faxe() / ShareName(share)) == shares[share]) << "share " << share << " written";
        if (c.Err.empty()) {
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_TRUE(ReadBytes(Faxe() / "seiten.pdf").starts_with("%PDF-"));
            continue;
        }
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "faxkey: " + c.Err);
        EXPECT_TRUE(outputs() == expected) << "something was written after the refusal";

        EXPECT_EQ(Listing(Faxe()), shareFolder);
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped << "; the other cases were checked";
}

} // namespace
