#include "Commands.h"

#include "Analyse.h"
#include "Check.h"
#include "Compare.h"
#include "Encrypt.h"
#include "Quoting.h"
#include "Recover.h"
#include "Sample.h"
#include "UsageError.h"

#include <algorithm>
#include <array>

namespace {

// Every command, in the order the help lists them.
constexpr std::array<const Command*, 6> Commands{&AnalyseCommand, &CheckCommand,   &SampleCommand,
                                                 &EncryptCommand, &RecoverCommand, &CompareCommand};

constexpr std::string_view HelpStart = R"HELP(Usage: faxkey COMMAND [OPTIONS]

Recovers the key reused for six visual-cryptography faxes, without a window.
The shares are crypt1_fax.pbm to crypt6_fax.pbm in ../faxe, as for the window.

Commands:
)HELP";

constexpr std::string_view HelpEnd = R"HELP(
Options:
  --faxe DIR   read the shares from DIR (and write foils there) instead of ../faxe;
               analyse takes it more than once
  -h, --help   show this text
  --version    show the version

Errors go to stderr as "faxkey: FILE: <message>", the message being the one
the window's error box shows; encrypt names a message picture as
"faxkey: message N: FILE: ...".

Exit status: 0 success, 1 a file step failed or check found problems, 2 the
command line or a message of encrypt is wrong.
)HELP";

} // namespace

CommandRun ReadCommand(std::span<const std::string> words)
{
    if (words.empty())
        throw UsageError("no command given");
    const auto command = std::find_if(Commands.begin(), Commands.end(),
                                      [&](const Command* each) { return each->Name == words.front(); });
    if (command == Commands.end())
        throw UsageError("unknown command " + Quoted(words.front()));
    return (*command)->Read(words.subspan(1));
}

std::string HelpText()
{
    std::string text(HelpStart);
    for (const Command* command : Commands)
        text += command->Help;
    return text += HelpEnd;
}
