#include "CliFixture.h"

#include "ErrorText.h"
#include "FaxeVersion.h"

#include <regex>

namespace {

namespace fs = std::filesystem;

class UsageTest : public CliTest { };

// The words of a command line, each in brackets, so that an empty one shows.
std::string Bracketed(const std::vector<std::string>& words)
{
    std::string shown;
    for (const std::string& word : words)
        shown += "[" + word + "]";
    return shown;
}

// A wrong command line does nothing but say so in one line and exit with 2.
TEST_F(UsageTest, UsageErrorsExitTwoWithOneLine)
{
    const std::vector<std::vector<std::string>> cases{
        {},
        {"decrypt"},
        {"analyse", "--ref", "7"},
        {"analyse", "--ref", "0"},
        {"analyse", "--ref", "x"},
        {"analyse", "--ref", "12"},
        {"analyse", "--ref"},
        {"analyse", "--ref", "1", "--all"},
        {"analyse", "--all", "--ref=2"},
        {"analyse", "--all", "--all"},
        {"analyse", "--faxe"},
        {"analyse", "--faxe", "../faxe", "--faxe", "../faxe"},
        {"analyse", "--faxe", "../faxe", "--faxe", "../other", "--faxe=../faxe"},
        {"analyse", "--faxe", "../faxe", "--faxe", "../other", "--png", "../pictures"},
        {"analyse", "--png="},
        {"analyse", "extra"},
        {"analyse", "--bogus"},
        {"analyse", "--ref", "1\n2"},
        {"analyse", "--png", "--all"},
        {"analyse", "--faxe", "--png", "../pictures"},
        {"analyse", "--ref", "-1"},
        {"check", "--faxe", "--all"},
        {"check", "--all"},
        {"check", "../faxe"},
        {"sample"},
        {"sample", "../a", "../b"},
        {"sample", "--png", "../a"},
        {"sample", ""},
    };
    WriteSamples();
    for (const auto& args : cases) {
        SCOPED_TRACE(Bracketed(args));
        const FaxkeyRun run = Run(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("faxkey: ")) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_TRUE(run.Err.ends_with("\n")) << run.Err;
    }
    // Nothing was run: no foil, no new folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(Faxe()), fs::directory_iterator()), FaxCount);
    EXPECT_EQ(std::distance(fs::directory_iterator(Root()), fs::directory_iterator()), 2);
}

// Every command reads its options by one set of rules; the line names the
// first word that breaks one of them.
TEST_F(UsageTest, UsageErrorsNameTheFirstWrongWord)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "no command given"},
        {{"frobnicate", "--all"}, "unknown command 'frobnicate'"},
        // An option given once at most is refused before its value is looked at.
        {{"analyse", "--ref", "2", "--ref", "9"}, "--ref given twice"},
        {{"check", "--faxe", "../a", "--faxe", "../b"}, "--faxe given twice"},
        // One given once per value: the glued form is the same value.
        {{"analyse", "--faxe", "../a", "--faxe", "../b", "--faxe=../a"}, "--faxe '../a' given twice"},
        {{"analyse", "--png", "--all"}, "--png needs a value, not the option '--all'"},
        {{"analyse", "--png="}, "--png needs a value"},
        {{"analyse", "--ref"}, "--ref needs a value"},
        {{"analyse", "--all=1"}, "analyse has no option '--all=1'"},
        {{"analyse", "--refs", "1"}, "analyse has no option '--refs'"},
        {{"analyse", "-"}, "analyse has no option '-'"},
        {{"analyse", "extra", "--bogus"}, "analyse takes no argument 'extra'"},
        {{"analyse", "--faxe", "../a", "--faxe", "../a", "--bogus"}, "--faxe '../a' given twice"},
        {{"analyse", "--ref", "1\n2"}, "--ref takes a share number from 1 to 6, not '1\\n2'"},
        // What the words say together is checked once all are read.
        {{"analyse", "--all", "--ref=2"}, "--ref and --all exclude each other"},
        {{"analyse", "--subpixel", "0.4"}, "--subpixel sizes the pages of --pdf, which is not given"},
        {{"analyse", "--faxe", "../a", "--faxe", "../b", "--pdf", "x.pdf"}, "--pdf takes a single --faxe folder"},
        {{"sample", "../a", "../b"}, "sample takes one folder, not also '../b'"},
        {{"sample", ""}, "sample needs a folder name, not an empty one"},
        {{"sample"}, "sample needs a folder"},
        {{"sample", "-"}, "sample has no option '-'"},
        // encrypt takes "-" as a message, and every word after "--".
        {{"encrypt", "../set", "-", "B", "C", "D", "E"}, "encrypt takes six messages, not 5"},
        {{"encrypt", "../set", "--", "A", "B", "C", "D", "E", "F", "--seed", "1"}, "encrypt takes six messages, not 8"},
        // A seed is all digits: a number with more after it is no seed.
        {{"encrypt", "../set", "A", "B", "C", "D", "E", "F", "--seed", "12abc"},
         "--seed takes a whole number from 0 to 18446744073709551615, not '12abc'"},
        {{"encrypt", "../set", "A", "B", "C", "D", "E", "F", "--seed=18446744073709551616"},
         "--seed takes a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
    };
    WriteSamples();
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(Bracketed(args));
        const FaxkeyRun run = Run(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "faxkey: " + error + " (see faxkey --help)\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Root()), fs::directory_iterator()), 2);
}

TEST_F(UsageTest, HelpGoesToStandardOutputAndRunsNothing)
{
    WriteSamples();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"analyse", "--all", "--help"}, {"sample", "--help"}}) {
        SCOPED_TRACE(args.back());
        const FaxkeyRun run = Run(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(run.Out.starts_with("Usage: faxkey")) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    EXPECT_FALSE(fs::exists(Faxe() / "folie1.pbm"));
    EXPECT_FALSE(fs::exists(Root() / "work" / "--help"));
}

TEST_F(UsageTest, VersionGoesToStandardOutputAndRunsNothing)
{
    WriteSamples();
    for (const auto& args : std::vector<std::vector<std::string>>{{"--version"}, {"analyse", "--version"}}) {
        SCOPED_TRACE(args.front());
        const FaxkeyRun run = Run(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(run.Out.starts_with(std::string("faxkey ") + FaxeVersion + "\n")) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    EXPECT_FALSE(fs::exists(Faxe() / "folie1.pbm"));
    // The version is the project's: three numbers.
    EXPECT_TRUE(std::regex_match(FaxeVersion, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+)"))) << FaxeVersion;
}

TEST_F(UsageTest, SampleWritesTheGeneratedSetCreatingItsFolder)
{
    const FaxkeyRun run = Run({"sample", "../new/set"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    WriteSampleSet(Samples(), Faxe().string());
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string name = ShareName(share);
        EXPECT_EQ(ReadBytes(Root() / "new" / "set" / name), ReadBytes(Faxe() / name)) << name;
    }
}

TEST_F(UsageTest, SampleIntoAFolderThatCannotBeMadeExitsOne)
{
    WriteBytes(Root() / "file", "not a folder");
    const FaxkeyRun run = Run({"sample", "../file/set"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "faxkey: ../file/set: Invalid file name.\n");
}

// The error box's rule: "." is appended when the message is not empty and
// its last character's code is above that of "." (46).
TEST(ErrorTextTest, AppendsAPeriodAfterACharacterAboveIt)
{
    const std::pair<std::string, std::string> cases[]{
        {"Ungültiger Dateiname", "Ungültiger Dateiname."},
        {"E/A-Fehler 21", "E/A-Fehler 21."},
        {"", ""},
        {"Ende.", "Ende."},
        {"Ende-", "Ende-"}, // 45
        {"Ende!", "Ende!"}, // 33
        {"Ende/", "Ende/."}, // 47
        {"Größe ß", "Größe ß."}, // beyond ASCII
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(ErrorText(message), text) << message;
}

} // namespace
