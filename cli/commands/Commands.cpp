/*
 * Turns faxkey's words into a command ready to run and puts together the help and version texts.
 * One table of command pointers serves both: ReadCommand looks the first word up in it and leaves
 * the rest to that command's own Read, while HelpText walks it for the summary lines. Nothing is
 * run here; the caller gets a CommandRun to call.
 */
#include "Commands.h"

#include "Analyse.h"
#include "Check.h"
#include "Compare.h"
#include "Encrypt.h"
#include "FaxeVersion.h"
#include "Import.h"
#include "Handout.h"
#include "Quoting.h"
#include "Recover.h"
#include "Sample.h"
#include "Translation.h"
#include "UsageError.h"

#include <algorithm>
#include <array>

namespace {

// Every command, in the order the help lists them.
constexpr std::array<const Command*, 8> Commands{&AnalyseCommand, &CheckCommand,   &SampleCommand, &EncryptCommand,
                                                 &RecoverCommand, &CompareCommand, &ImportCommand, &HandoutCommand};

// Ends right after "Commands:" and its line break, as HelpText adds the summaries directly behind
// it.
constexpr const char* HelpStart = TrLater(R"HELP(Usage: faxkey COMMAND [OPTIONS]

Recovers the key reused for six visual-cryptography faxes, without a window.
The shares are crypt1_fax.pbm to crypt6_fax.pbm in ../faxe, as for the window.

Commands:
)HELP");

constexpr const char* HelpEnd = TrLater(R"HELP(
"faxkey COMMAND --help" describes a command and its options.

Options:
  -h, --help   show this text
  --version    show the version

Errors go to stderr as "faxkey: FILE: <message>", the message being the one
the window's error box shows (in English under a locale other than German);
encrypt names a message picture as "faxkey: message N: FILE: ...".

Exit status: 0 success, 1 a file step failed (for check: problems found),
2 the command line or a message of encrypt is wrong (for check also: a
share could not be read). "man faxkey" says more.
)HELP");

// What every command's help ends with.
constexpr const char* CommandHelpEnd = TrLater(R"HELP(
  --quiet      prints no results and no notes on stdout, only errors on
               stderr; the exit status tells the rest
  -h, --help   shows this text
A file of "-" is standard output (or standard input where a file is read);
the results are then left out of standard output.
)HELP");

// Matches the whole name, case included, and returns null for an unknown one, which callers must
// test. Each table entry is dereferenced, so the array's size must equal the number of commands
// listed.
const Command* Find(std::string_view name)
{
    const auto command =
        std::find_if(Commands.begin(), Commands.end(), [&](const Command* each) { return each->Name == name; });
    return command == Commands.end() ? nullptr : *command;
}

} // namespace

CommandRun ReadCommand(std::span<const std::string> words)
{
    // Must come first, as front() on an empty span is undefined.
    if (words.empty())
        throw UsageError(Tr("no command given"));
    const Command* command = Find(words.front());
    if (!command)
        throw UsageError(Fill(Tr("unknown command {1}"), {Quoted(words.front())}));
    // Drops the command's name; when it stood alone, Read gets an empty span.
    return command->Read(words.subspan(1));
}

std::string HelpText()
{
    std::string text = Tr(HelpStart);
    for (const Command* command : Commands) {
        std::string name(command->Name);
        // Pads to 9 characters, or to one more than the name if that is longer: "check" gets four
        // spaces, a name of 9 letters still gets one.
        name.resize(std::max<std::size_t>(name.size() + 1, 9), ' ');
        text += "  " + name + Tr(command->Summary) + '\n';
    }
    return text += Tr(HelpEnd);
}

std::string CommandHelpText(const std::string& name)
{
    const Command* command = Find(name);
    // An unknown name gets the general help instead of an error.
    if (!command)
        return HelpText();
    return Tr("Usage: faxkey ") + std::string(Tr(command->Usage)) + "\n\n" + Tr(command->Help) + Tr(CommandHelpEnd);
}

std::string VersionText()
{
    return "faxkey " + std::string(FaxeVersion) + '\n' + Tr("License: MIT (Expat)") + '\n';
}
