// The window's command line, without a window.

#include "FaxArguments.h"
#include "FaxeVersion.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct ArgumentsCase {
    QStringList Words; // after the program's name
    bool OpenWindow;
    int ExitStatus;
    // No value means that no path was given, which differs from a path that is empty.
    std::optional<QString> Path;
    // The default lets rows that don't expect the folder choice leave this out.
    bool ChooseFolder = false;
};

TEST(FaxArgumentsTest, WhatTheCommandLineOpens)
{
    // A "--" ends the options, so "-faxe" or a second "--choose" after it is a path. A path
    // overrides "--choose" in either order, leaving ChooseFolder false. An empty word is refused
    // with status 2, even after "--" or "--choose".
    const std::vector<ArgumentsCase> cases{
        {{}, true, 0, std::nullopt},
        {{"/tmp/Faxe vom Über-Amt"}, true, 0, "/tmp/Faxe vom Über-Amt"},
        {{"faxe/crypt2_fax.pbm"}, true, 0, "faxe/crypt2_fax.pbm"},
        {{"--", "-faxe"}, true, 0, "-faxe"},
        {{"--", "--help"}, true, 0, "--help"},
        {{"--choose"}, true, 0, std::nullopt, true},
        {{"--choose", "faxe/crypt2_fax.pbm"}, true, 0, "faxe/crypt2_fax.pbm", false},
        {{"/tmp/f", "--choose"}, true, 0, "/tmp/f", false},
        {{"--choose", "--", "--choose"}, true, 0, "--choose", false},
        {{"--choose", ""}, false, 2, std::nullopt},
        {{"--choose=x"}, false, 2, std::nullopt},
        {{"-reverse"}, false, 2, std::nullopt},
        {{"--bogus"}, false, 2, std::nullopt},
        {{"one", "two"}, false, 2, std::nullopt},
        {{""}, false, 2, std::nullopt},
        {{"--", ""}, false, 2, std::nullopt},
    };
    for (const ArgumentsCase& c : cases) {
        // All rows share one test, so a failure needs the row's words to tell which one it was.
        SCOPED_TRACE(c.Words.join(u'|').toStdString());
        // The parser takes the program's name as the first word, so it is put before the row's
        // words.
        const FaxArguments args = ParseFaxArguments(QStringList{"/usr/bin/Faxe"} + c.Words);
        EXPECT_EQ(args.OpenWindow, c.OpenWindow);
        EXPECT_EQ(args.ExitStatus, c.ExitStatus);
        EXPECT_EQ(args.Path, c.Path);
        EXPECT_EQ(args.ChooseFolder, c.ChooseFolder);
        // No row asks for help or the version, so standard text stays empty even when the words
        // are refused.
        EXPECT_EQ(args.Out, QString());
        if (c.OpenWindow) {
            EXPECT_EQ(args.Err, QString());
        } else {
            // One line naming the program and where to find help.
            EXPECT_TRUE(args.Err.startsWith("Faxe: ")) << args.Err.toStdString();
            EXPECT_TRUE(args.Err.endsWith(" (see Faxe --help)\n")) << args.Err.toStdString();
            // Together with the ending checked above, a count of one rules out a line break inside
            // the message.
            EXPECT_EQ(args.Err.count(u'\n'), 1) << args.Err.toStdString();
        }
    }
}

TEST(FaxArgumentsTest, HelpAndVersionArePrintedAndOpenNothing)
{
    for (const char* help : {"--help", "-h"}) {
        // The folder before the option would open a window by itself; asking for help must win
        // over it.
        const FaxArguments args = ParseFaxArguments({"/usr/bin/Faxe", "/tmp", help});
        EXPECT_FALSE(args.OpenWindow);
        EXPECT_EQ(args.ExitStatus, 0);
        EXPECT_TRUE(args.Out.startsWith("Usage: Faxe [options] [--] [FOLDER|FILE]\n")) << args.Out.toStdString();
        EXPECT_TRUE(args.Out.contains("--version")) << args.Out.toStdString();
        for (const char* key : {"Ctrl+O", "Alt+1 to Alt+6", "Shift+F10", "Ctrl+Q"})
            EXPECT_TRUE(args.Out.contains(key)) << key << " in " << args.Out.toStdString();
        EXPECT_TRUE(args.Out.contains("--choose")) << args.Out.toStdString();
        EXPECT_EQ(args.Err, QString());
    }
    const FaxArguments version = ParseFaxArguments({"Faxe", "--version"});
    EXPECT_FALSE(version.OpenWindow);
    EXPECT_EQ(version.ExitStatus, 0);
    // The whole output is compared, so anything besides the name, the version and one line break
    // fails.
    EXPECT_EQ(version.Out, QStringLiteral("Faxe %1\n").arg(FaxeVersion));
}

} // namespace
