#include "CliFixture.h"

#include "PixelFileWriter.h"

#include <fcntl.h>
#include <map>
#include <unistd.h>

// A run whose output would land on one of its own inputs or on another of
// its outputs is refused as a usage error before anything is written,
// however the two names are spelled: through "..", a doubled slash, a
// symbolic link, or not yet existing at all.

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Texts{"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"};

class CrossedFilesTest : public CliTest {
protected:
    // The same files before every case, so that what one case wrongly wrote
    // cannot decide the next: the sample set in ../faxe, set a with a foil
    // from an earlier run and set b whose share 2 is a link to that foil, a
    // link to share 3, a small message picture and a folder out with a link
    // outlink to it.
    void Arrange()
    {
        for (const auto& entry : fs::directory_iterator(Root()))
            if (entry.path().filename() != "work")
                fs::remove_all(entry.path());
        fs::create_directories(Faxe());
        WriteSamples();
        fs::create_directories(Root() / "a");
        fs::create_directories(Root() / "b");
        WriteSampleSet(Samples(), (Root() / "a").string());
        WriteSampleSet(Samples(), (Root() / "b").string());
        WritePixelFile((Root() / "a" / "folie1.pbm").string(), Samples().Shares[1], MaxPixelCols, MaxPixelRows);
        fs::remove(Root() / "b" / "crypt2_fax.pbm");
        fs::create_symlink("../a/folie1.pbm", Root() / "b" / "crypt2_fax.pbm");
        fs::create_symlink("faxe/crypt3_fax.pbm", Root() / "link.pdf");
        WriteBytes(Root() / "m.pbm", "P1\n2 1\n1 0\n");
        fs::create_directories(Root() / "out");
        fs::create_directory_symlink("out", Root() / "outlink");
    }

    // Everything under the root: files with their bytes, links with their
    // targets, folders by name.
    std::map<std::string, std::string> Tree() const
    {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(Root())) {
            const std::string name = fs::relative(entry.path(), Root()).string();
            if (entry.is_symlink())
                tree[name] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                tree[name] = "folder";
            else
                tree[name] = ReadBytes(entry.path());
        }
        return tree;
    }

    static std::vector<std::string> Encrypt(const std::string& folder, const std::vector<std::string>& options,
                                            const std::vector<std::string>& messages = Texts)
    {
        return EncryptArgs(folder, messages, options);
    }
};

TEST_F(CrossedFilesTest, AnOutputOnAnInputOrAnotherOutputIsAUsageErrorAndNothingIsWritten)
{
    std::vector<std::string> withPicture = Texts;
    withPicture[2] = "../m.pbm";

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Err;
    };
    const std::vector<Case> cases{
        {"--pdf onto a share",
         {"analyse", "--pdf", "../faxe/crypt1_fax.pbm"},
         "--pdf ../faxe/crypt1_fax.pbm is share ../faxe/crypt1_fax.pbm, which this run reads"},
        {"--pdf onto the foil of the run, spelled otherwise",
         {"analyse", "--ref", "4", "--pdf", "../work/../faxe//folie4.pbm"},
         "--pdf ../work/../faxe//folie4.pbm is foil ../faxe/folie4.pbm, which this run also writes"},
        {"--pdf through a link to a share",
         {"analyse", "--pdf", "../link.pdf"},
         "--pdf ../link.pdf is share ../faxe/crypt3_fax.pbm, which this run reads"},
        {"--pdf onto a picture not yet written",
         {"analyse", "--all", "--png", "../pictures", "--pdf", "../pictures/ref3/differenzen-anzahl-ref3.png"},
         "--pdf ../pictures/ref3/differenzen-anzahl-ref3.png is picture ../pictures/ref3/differenzen-anzahl-ref3.png, "
         "which this run also writes"},
        {"a foil of one set is a share of the next",
         {"analyse", "--faxe", "../a", "--faxe", "../b"},
         "foil ../a/folie1.pbm is share ../b/crypt2_fax.pbm, which this run reads"},
        {"--key onto a share", Encrypt("../set", {"--key", "../set/crypt1_fax.pbm"}),
         "--key ../set/crypt1_fax.pbm is share ../set/crypt1_fax.pbm, which this run also writes"},
        {"--key onto a message picture", Encrypt("../set", {"--key", "../m.pbm"}, withPicture),
         "--key ../m.pbm is message 3 ../m.pbm, which this run reads"},
        {"--key onto an answer", Encrypt("../set", {"--answers", "../answers", "--key", "../answers/message2.png"}),
         "answer ../answers/message2.png is --key ../answers/message2.png, which this run also writes"},
        {"--foil through a linked folder onto --key, neither written yet",
         {"recover", "--key", "../out/k.pbm", "--foil", "../outlink/k.pbm"},
         "--foil ../outlink/k.pbm is --key ../out/k.pbm, which this run also writes"},
        {"--key where a foil of the replaced set would be", Encrypt("../set", {"--key", "../set/folie3.pbm"}),
         "--key ../set/folie3.pbm is foil ../set/folie3.pbm, which this run removes with the shares it replaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Arrange();
        const auto before = Tree();
        const FaxkeyRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "faxkey: " + c.Err + "\n");
        EXPECT_TRUE(Tree() == before) << "something was written";
    }
}

// "-" writes into whatever file the shell opened as standard output. Where
// that is a share (`--foil - >> crypt3_fax.pbm`, or `1<>` opening it to read
// and write), or a message the run reads, the run is refused as for its
// name, and the file keeps every byte; standard output onto a file of its
// own is written where the shell left it, keeping what the file held.
TEST_F(CrossedFilesTest, StandardOutputOntoAnInputIsRefused)
{
    std::vector<std::string> withPicture = Texts;
    withPicture[2] = "../m.pbm";
    const std::string share3 = " is share ../faxe/crypt3_fax.pbm, which this run reads";

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Stdout; // below the root
        int Flags;
        std::string Err; // "" when written
    };
    const std::vector<Case> cases{
        {"analyse --foil -, appending", {"analyse", "--foil", "-"}, "faxe/crypt3_fax.pbm", O_WRONLY | O_APPEND,
         "--foil standard output" + share3},
        {"analyse --foil -, read and write", {"analyse", "--foil", "-"}, "faxe/crypt3_fax.pbm", O_RDWR,
         "--foil standard output" + share3},
        {"analyse --pdf -", {"analyse", "--no-foil", "--pdf", "-"}, "faxe/crypt3_fax.pbm", O_WRONLY | O_APPEND,
         "--pdf standard output" + share3},
        {"analyse --pdf -, standard output through a link to the share", {"analyse", "--no-foil", "--pdf", "-"},
         "link.pdf", O_RDWR, "--pdf standard output" + share3},
        {"recover --key -", {"recover", "--key", "-"}, "faxe/crypt3_fax.pbm", O_WRONLY | O_APPEND,
         "--key standard output" + share3},
        {"recover --foil -", {"recover", "--foil", "-"}, "faxe/crypt3_fax.pbm", O_RDWR,
         "--foil standard output" + share3},
        {"recover --pdf -", {"recover", "--pdf", "-"}, "faxe/crypt3_fax.pbm", O_WRONLY | O_APPEND,
         "--pdf standard output" + share3},
        {"encrypt --key - onto a message picture", Encrypt("../set", {"--key", "-"}, withPicture), "m.pbm",
         O_WRONLY | O_APPEND, "--key standard output is message 3 ../m.pbm, which this run reads"},
        {"analyse --foil - appending to a file of its own", {"analyse", "--foil", "-"}, "out/folie.pbm",
         O_WRONLY | O_APPEND, ""},
        {"recover --key - into a file of its own after what was written", {"recover", "--key", "-"},
         "out/folie.pbm", O_WRONLY, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Arrange();
        // What the file held stays: appended to, or written after.
        WriteBytes(Root() / "out" / "folie.pbm", "old\n");
        const auto before = Tree();
        const fs::path target = Root() / c.Stdout;
        const FaxkeyRun run = Run(c.Args, [&] {
            const int fd = ::open(target.c_str(), c.Flags);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::lseek(STDOUT_FILENO, 0, SEEK_END) < 0)
                ::_exit(126);
            ::close(fd);
        });
        if (c.Err.empty()) {
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_TRUE(ReadBytes(target).starts_with("old\nP1")) << ReadBytes(target).substr(0, 20);
            continue;
        }
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "faxkey: " + c.Err + "\n");
        EXPECT_TRUE(Tree() == before) << "something was written";
    }
}

// Names that only look alike are files of their own: a foil of a reference
// the run does not make, answers beside the shares.
TEST_F(CrossedFilesTest, OutputsBesideTheInputsAreWritten)
{
    WriteSamples();
    const FaxkeyRun analyse = Run({"analyse", "--ref", "2", "--pdf", "../faxe/folie1.pbm"});
    EXPECT_EQ(analyse.Status, 0) << analyse.Err;
    EXPECT_TRUE(ReadBytes(Faxe() / "folie1.pbm").starts_with("%PDF-"));

    const FaxkeyRun encrypt = Run(Encrypt("../set", {"--answers", "../set", "--key", "../set/key.pbm"}));
    EXPECT_EQ(encrypt.Status, 0) << encrypt.Err;
    EXPECT_TRUE(fs::exists(Root() / "set" / "message6.png"));
    EXPECT_TRUE(fs::exists(Root() / "set" / "key.pbm"));
    EXPECT_TRUE(fs::exists(Root() / "set" / "crypt6_fax.pbm"));
}

} // namespace
