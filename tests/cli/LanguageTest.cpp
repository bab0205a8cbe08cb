#include "CliFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LanguageTest : public CliTest { };

// The locales a user may have: English under C, C.UTF-8 and a locale
// without a catalogue; German under de_DE.UTF-8 and under LANGUAGE=de.
struct Locale {
    const char* Name;
    std::function<void()> Prepare;
    bool German;
};

const std::vector<Locale>& Locales()
{
    static const std::vector<Locale> locales{
        {"C.UTF-8", {}, false},
        {"C", [] { ::setenv("LANG", "C", 1); }, false},
        {"fr_FR.UTF-8, no catalogue", [] { ::setenv("LANG", "fr_FR.UTF-8", 1); }, false},
        {"de_DE.UTF-8", SpeakGerman, true},
        {"LANGUAGE=de", [] { ::setenv("LANGUAGE", "de", 1); }, true},
        {"de_DE.UTF-8, LC_NUMERIC too",
         [] {
             SpeakGerman();
             ::setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
         },
         true},
    };
    return locales;
}

// One language per run: usage errors, file errors, results and the reasons
// a message is refused all in the locale's language.
TEST_F(LanguageTest, EveryKindOfLineIsInTheLocalesLanguage)
{
    WriteSamples();
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string English;
        std::string German;
    };
    const Case cases[]{
        {{"analyse", "--bogus"},
         2,
         "faxkey: analyse has no option '--bogus' (see faxkey --help)\n",
         "faxkey: analyse hat keine Option '--bogus' (siehe faxkey --help)\n"},
        {{"frobnicate"},
         2,
         "faxkey: unknown command 'frobnicate' (see faxkey --help)\n",
         "faxkey: unbekannter Befehl 'frobnicate' (siehe faxkey --help)\n"},
        {{"analyse", "--faxe", "../nowhere"},
         1,
         "faxkey: ../nowhere/crypt1_fax.pbm: Invalid file name.\n",
         "faxkey: ../nowhere/crypt1_fax.pbm: Ungültiger Dateiname.\n"},
        {{"recover"},
         0,
         "unsure blocks: 0 of 4256\nblank in all six: 2270 of 4256 (ink common to all six would not show "
         "there)\nmessage 1: sure everywhere\n",
         "unsichere Blöcke: 0 von 4256\nin allen sechs leer: 2270 von 4256 (Tinte, die alle sechs gemeinsam haben, "
         "wäre dort nicht zu sehen)\nNachricht 1: überall sicher\n"},
        {{"encrypt", "../set", "A#", "B", "C", "D", "E", "F"},
         2,
         "faxkey: message 1: line 1 has '#', which the font lacks",
         "faxkey: Nachricht 1: Zeile 1 hat '#', das der Schrift fehlt"},
        {{"encrypt", "../set", "A", "B", "ABCDEFGHIJKLMN", "D", "E", "F"},
         2,
         "faxkey: message 3: line 1 is 9 blocks too wide (83 of 74;",
         "faxkey: Nachricht 3: Zeile 1 ist 9 Blöcke zu breit (83 von 74;"},
    };
    for (const Case& c : cases) {
        for (const Locale& locale : Locales()) {
            SCOPED_TRACE(c.Args.front() + " under " + locale.Name);
            const FaxkeyRun run = Run(c.Args, locale.Prepare);
            EXPECT_EQ(run.Status, c.Status);
            const std::string& expected = locale.German ? c.German : c.English;
            // Results on stdout, the rest on stderr; a long line is checked
            // by its beginning.
            const std::string& printed = c.Status == 0 ? run.Out : run.Err;
            EXPECT_TRUE(printed.starts_with(expected)) << printed;
        }
    }
    EXPECT_FALSE(fs::exists(Root() / "set"));
}

// Every help text is translated: under German no sentence of the English
// help is left, and under any other locale the help is the English one.
TEST_F(LanguageTest, HelpOfEveryCommandIsInTheLocalesLanguage)
{
    for (const std::string command :
         {"", "analyse", "check", "compare", "encrypt", "recover", "sample", "import", "handout"}) {
        SCOPED_TRACE(command.empty() ? "overview" : command);
        std::vector<std::string> args{"--help"};
        if (!command.empty())
            args.insert(args.begin(), command);
        const FaxkeyRun english = Run(args);
        ASSERT_EQ(english.Status, 0);
        EXPECT_EQ(Run(args, [] { ::setenv("LANG", "C", 1); }).Out, english.Out);
        // Not a German word in it, not even the window's captions.
        for (const char* german : {"Differenzen", "Und Vkn", "Folie erstellen", "Referenz", "Faxordner", "Fehler", "„"})
            EXPECT_EQ(english.Out.find(german), std::string::npos) << "German in the English help: " << german;

        const FaxkeyRun german = Run(args, SpeakGerman);
        ASSERT_EQ(german.Status, 0);
        const std::vector<std::string> germanLines = Lines(german.Out);
        const std::set<std::string> shown(germanLines.begin(), germanLines.end());
        int sentences = 0;
        for (const std::string& line : Lines(english.Out)) {
            // A line of words (not an option's name alone or a file list).
            std::istringstream words(line);
            int count = 0;
            for (std::string word; words >> word;)
                ++count;
            if (count < 5)
                continue;
            ++sentences;
            EXPECT_EQ(shown.count(line), 0u) << "untranslated: " << line;
        }
        EXPECT_GT(sentences, 0) << english.Out;
    }
}

// The legends of the pictures are words too: the German title is drawn
// under German, and nothing else of the pictures changes.
TEST_F(LanguageTest, PictureLegendsAreInTheLocalesLanguage)
{
    WriteSamples();
    struct Picture {
        std::vector<std::string> Args;
        std::string Legend;
        std::string Plain;
    };
    const Picture pictures[]{{{"analyse", "--png"}, "differenzen-anzahl-ref1.png", "crypt1_fax.png"},
                             {{"recover", "--png"}, "schluessel-sicherheit.png", "schluessel.png"}};
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.Args.front());
        std::string legend[2], plain[2];
        for (const bool german : {false, true}) {
            const fs::path folder = Root() / (german ? "de" : "en");
            fs::remove_all(folder);
            std::vector<std::string> args = picture.Args;
            args.push_back(folder.string());
            const FaxkeyRun run = german ? Run(args, SpeakGerman) : Run(args);
            ASSERT_EQ(run.Status, 0) << run.Err;
            legend[german] = ReadBytes(folder / picture.Legend);
            plain[german] = ReadBytes(folder / picture.Plain);
            ASSERT_FALSE(legend[german].empty());
        }
        EXPECT_NE(legend[0], legend[1]);
        EXPECT_EQ(plain[0], plain[1]);
        // Under C the English one.
        const fs::path c = Root() / "c";
        fs::remove_all(c);
        std::vector<std::string> args = picture.Args;
        args.push_back(c.string());
        ASSERT_EQ(Run(args, [] { ::setenv("LANG", "C", 1); }).Status, 0);
        EXPECT_EQ(ReadBytes(c / picture.Legend), legend[0]);
    }
}

} // namespace
