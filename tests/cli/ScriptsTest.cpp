/*
 * Runs faxkey as a separate process, the way a script would, and checks its exit status, standard
 * output and standard error. Run starts the program in the working folder, so its arguments reach
 * the test's files through "../", while the checks look at the same files through Root(), Faxe()
 * and Work(). Tests that let a command read its default folder ../faxe call WriteSamples first,
 * because the shares must be there before the run. In these tests status 0 is success, 1 a file
 * that could not be read, and 2 a refused command line or a problem found by check.
 */
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ScriptsTest : public CliTest { };

TEST_F(ScriptsTest, EachCommandHasItsOwnHelp)
{
    const FaxkeyRun overview = Run({"--help"});
    ASSERT_EQ(overview.Status, 0);
    for (const std::string command : {"analyse", "check", "compare", "encrypt", "recover", "sample"}) {
        SCOPED_TRACE(command);
        const FaxkeyRun help = Run({command, "--help"});
        EXPECT_EQ(help.Status, 0);
        EXPECT_TRUE(help.Out.starts_with("Usage: faxkey " + command + " ")) << help.Out;
        EXPECT_NE(help.Out, overview.Out);
        // The search is case-sensitive: the upper-case placeholder may not appear, the ordinary
        // word "command" may.
        EXPECT_EQ(help.Out.find("COMMAND"), std::string::npos) << help.Out;
        EXPECT_EQ(Run({command, "-h"}).Out, help.Out);
        EXPECT_EQ(help.Err, "");
    }
    EXPECT_FALSE(fs::exists(Faxe() / "folie1.pbm"));
}

// Only a word in an option's place is an option: after "--" or as an
// option's value "-h" and "--version" are words like any other.
TEST_F(ScriptsTest, HelpAndVersionAfterDoubleDashOrAsAValueAreWords)
{
    for (const std::string word : {"-h", "--help", "--version"}) {
        SCOPED_TRACE(word);
        const fs::path set = Root() / "set";
        // Every round encrypts into the same folder, so shares left by the word before would
        // satisfy the check below even if this run wrote none.
        fs::remove_all(set);
        // The word is the first of six texts, one for each share. Taken as an option it would
        // leave only five, and help or the version would be printed in place of a set.
        const FaxkeyRun run = Run({"encrypt", "../set", "--seed", "1", "--", word, "B", "C", "D", "E", "F"});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out.find("Usage"), std::string::npos) << run.Out;
        for (int share = 1; share <= 6; ++share)
            EXPECT_TRUE(fs::exists(set / ShareName(share))) << share;

        // Here the word names a folder that does not exist. Status 1 and the path in the message
        // show that it was used as a folder, where help would end with status 0.
        const FaxkeyRun value = Run({"analyse", "--faxe=" + word});
        EXPECT_EQ(value.Status, 1);
        EXPECT_EQ(value.Out, "");
        EXPECT_EQ(value.Err, "faxkey: " + word + "/crypt1_fax.pbm: Invalid file name.\n");
    }
}

TEST_F(ScriptsTest, DashIsStandardOutputForAFileTheRunWrites)
{
    WriteSamples();
    const FaxkeyRun pdf = Run({"analyse", "--pdf", "-"});
    EXPECT_EQ(pdf.Status, 0) << pdf.Err;
    // Only the document: the result line would break it.
    EXPECT_TRUE(pdf.Out.starts_with("%PDF-")) << pdf.Out.substr(0, 40);
    EXPECT_TRUE(pdf.Out.ends_with("%%EOF\n") || pdf.Out.ends_with("%%EOF")) << pdf.Out.substr(pdf.Out.size() - 40);
    // The trailing space matters: a result line is the foil's name, a space and a count, so this
    // finds the line and not a mere mention of the file.
    EXPECT_EQ(pdf.Out.find("folie1.pbm "), std::string::npos);
    EXPECT_TRUE(fs::exists(Faxe() / "folie1.pbm"));
    EXPECT_FALSE(fs::exists(Work() / "-"));

    const FaxkeyRun sheets = Run({"handout", "--pdf", "-"});
    EXPECT_EQ(sheets.Status, 0) << sheets.Err;
    EXPECT_TRUE(sheets.Out.starts_with("%PDF-")) << sheets.Out.substr(0, 40);
    EXPECT_FALSE(fs::exists(Work() / "-"));

    const FaxkeyRun key = Run({"recover", "--key", "-"});
    EXPECT_EQ(key.Status, 0) << key.Err;
    // A key file has one pixel for each block, 76 x 56; the foil below has two subpixels each way
    // for a block, hence 152 x 112.
    EXPECT_TRUE(key.Out.starts_with("P1\r\n76 56\r\n")) << key.Out.substr(0, 20);

    // A foil to standard output is the foil alone, in place of the file beside
    // the shares, and not a file named "-".
    const FaxkeyRun foil = Run({"analyse", "--foil", "-"});
    EXPECT_EQ(foil.Status, 0) << foil.Err;
    EXPECT_TRUE(foil.Out.starts_with("P1\r\n152 112\r\n")) << foil.Out.substr(0, 20);
    EXPECT_EQ(foil.Out.find("--foil"), std::string::npos);
    EXPECT_FALSE(fs::exists(Work() / "-"));

    // Each pair sends two outputs to one stream, and --json counts as one of them. The run must
    // refuse before printing anything, so Out stays empty.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"recover", "--key", "-", "--foil", "-"},
             {"analyse", "--pdf", "-", "--json"},
             {"analyse", "--foil", "-", "--pdf", "-"},
             {"analyse", "--foil", "-", "--json"},
             {"handout", "--pdf", "-", "--solution", "-"}}) {
        const FaxkeyRun both = Run(args);
        EXPECT_EQ(both.Status, 2) << args.back();
        EXPECT_NE(both.Err.find("both write to standard output"), std::string::npos) << both.Err;
        EXPECT_EQ(both.Out, "");
    }
}

TEST_F(ScriptsTest, DashIsStandardInputForAFileCompareReads)
{
    WriteSamples();
    // The recovered key is compared with itself, so 0 wrong blocks depends only on both being read
    // alike, not on how good the recovery was.
    ASSERT_EQ(Run({"recover", "--key", "../key.pbm"}).Status, 0);
    const std::string key = (Root() / "key.pbm").string();
    // The lambda runs in the child just before the program starts, so the test process keeps its
    // own standard input.
    const FaxkeyRun run =
        Run({"compare", "-", "--true", "../key.pbm"}, [&key] { (void)!std::freopen(key.c_str(), "r", stdin); });
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.starts_with("standard input: 0 of 4256 key blocks wrong\n")) << run.Out;

    // Standard input can be read through only once, so a second "-" would find nothing left; the
    // command line is refused instead.
    const FaxkeyRun twice = Run({"compare", "-", "--true", "-"});
    EXPECT_EQ(twice.Status, 2);
    EXPECT_NE(twice.Err.find("once only"), std::string::npos) << twice.Err;
}

TEST_F(ScriptsTest, QuietPrintsOnlyErrors)
{
    WriteSamples();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"analyse", "--all", "--quiet"}, {"recover", "--quiet"}, {"check", "--quiet"}}) {
        SCOPED_TRACE(args.front());
        const FaxkeyRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
    }
    // The last of the six foils shows that the silent run still did its work.
    EXPECT_TRUE(fs::exists(Faxe() / "folie6.pbm"));

    const FaxkeyRun failing = Run({"analyse", "--quiet", "--faxe", "../nowhere"});
    EXPECT_EQ(failing.Status, 1);
    EXPECT_EQ(failing.Out, "");
    EXPECT_EQ(failing.Err, "faxkey: ../nowhere/crypt1_fax.pbm: Invalid file name.\n");
}

// The document says what the lines say, and is the same in every language:
// its keys, its numbers (no decimal comma) and its file names.
TEST_F(ScriptsTest, JsonSaysWhatTheLinesSayInAnyLanguage)
{
    WriteSamples();
    const FaxkeyRun lines = Run({"analyse", "--all"});
    ASSERT_EQ(lines.Status, 0) << lines.Err;
    // The expected document is built from the plain output: a first line "folie1.pbm 12" becomes
    // reference 1, file "../faxe/folie1.pbm", flipped 12.
    std::string expected = "{\"sets\":[{\"folder\":\"../faxe\",\"foils\":[";
    int reference = 0;
    for (const std::string& line : Lines(lines.Out)) {
        const std::size_t space = line.find(' ');
        // The counter is still 0 at the first line, so a comma goes before every entry but the
        // first.
        expected += std::string(reference ? "," : "");
        ++reference;
        expected += "{\"reference\":" + std::to_string(reference) + ",\"file\":\"../faxe/" + line.substr(0, space) +
                    "\",\"flipped\":" + line.substr(space + 1) + "}";
    }
    expected += "]}]}\n";
    ASSERT_EQ(reference, 6);
    EXPECT_EQ(Run({"analyse", "--all", "--json"}).Out, expected);
    EXPECT_EQ(Run({"analyse", "--all", "--json"}, SpeakGerman).Out, expected);

    // The counts of the lines, the blank blocks' from the second.
    const std::vector<std::string> recoverLines = Lines(Run({"recover"}).Out);
    ASSERT_GE(recoverLines.size(), 2u);
    // From "blank in all six: 812 of 4256" this keeps "blank in all six: 812"; the part after ":
    // ", 812, is the number looked for in the document.
    const std::string blank = recoverLines[1].substr(0, recoverLines[1].find(" of "));
    ASSERT_TRUE(blank.starts_with("blank in all six: ")) << recoverLines[1];
    const FaxkeyRun recover = Run({"recover", "--json"});
    EXPECT_EQ(recover.Status, 0);
    EXPECT_TRUE(recover.Out.starts_with("{\"unsure\":0,\"blocks\":4256,\"blankInAllSix\":" +
                                        blank.substr(blank.find(": ") + 2) + ",\"messages\":[{\"message\":1,"))
        << recover.Out;
    EXPECT_EQ(Run({"recover", "--json"}, SpeakGerman).Out, recover.Out);

    // A set that cannot be read is in the document, with the line's message.
    const FaxkeyRun failing = Run({"check", "--json", "--faxe", "../nowhere"});
    // For check an unreadable set is a finding, reported in the document with status 2, whereas
    // analyse ends with status 1 on the same folder.
    EXPECT_EQ(failing.Status, 2);
    EXPECT_TRUE(failing.Out.starts_with("{\"problems\":[{\"kind\":\"unreadable\",\"error\":{\"file\":\"../nowhere/"
                                        "crypt1_fax.pbm\",\"code\":3,\"message\":\"Invalid file name.\"}}"))
        << failing.Out;
    // With nothing wrong the list is there but empty, so a reader of the document finds the same
    // key either way.
    EXPECT_EQ(Run({"check", "--json"}).Out, "{\"problems\":[]}\n");
}

} // namespace
