#pragma once

#include "Quoting.h"
#include "Translation.h"
#include "UsageError.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A command's options as a table, one row per option: its name, whether it
// takes a value, how often it may be given and what it sets. ReadOptions
// reads a command's words by that table, so every option is read, checked
// and refused the same way; adding an option is adding a row.
//
// A value comes from "--name value" or "--name=value". A following word that
// begins with "-" is not taken as the value: "--png --all" forgot the folder
// rather than naming one "--all"; such a value can be glued on: "--png=-x".
// "-" alone is taken: it names a standard stream ("--pdf -").

enum class Takes { Nothing, Value };

// Raised by ReadOptions for "--help" or "-h", and for "--version", where an
// option may stand: the command's help or the version is printed instead
// of running it. The same words after "--" or as an option's value
// ("--png=-h") are words like any other.
struct HelpAsked { };
struct VersionAsked { };

enum class Given {
    Once, // a second one is a usage error
    OncePerValue, // again with another value: --faxe A --faxe B
};

template <typename Arguments> struct Option {
    std::string_view Name; // "--ref"
    Takes What;
    Given How;
    // Stores the option in `args`; `value` is empty for an option that takes
    // none. Raises UsageError for a value it cannot take.
    void (*Set)(Arguments& args, const std::string& value);
};

// How a command reads its words.
template <typename Arguments> struct CommandOptions {
    std::string_view Command; // named in "analyse has no option '--x'"
    std::span<const Option<Arguments>> Options;
    // Takes a word that is no option; raises UsageError when the command has
    // no use for it.
    void (*Operand)(Arguments& args, const std::string& word);
    // Runs once all words are read: what the words say together, such as
    // options that exclude each other. Raises UsageError.
    void (*Finish)(Arguments& args) = nullptr;
    // "--" ends the options and "-" is an operand, so that an operand (a
    // message) may begin with "-".
    bool DoubleDashEndsOptions = false;
    // "-" alone is an operand, standard input.
    bool DashIsOperand = false;
};

// The parts of ReadOptions that do not depend on the arguments' type.

// True when `word` names the option `name` ("--name", or "--name=..." for
// an option that takes a value).
bool NamesOption(std::string_view word, std::string_view name, Takes what);

// The value of the option `name` given as `word`, glued on or the word at
// `next`, which it then moves past. Raises UsageError when there is none.
std::string OptionValue(std::string_view word, std::string_view name, std::span<const std::string> words,
                        std::size_t& next);

// What one option row was given so far, to refuse it given twice.
class GivenOption {
public:
    // Raises UsageError for the second time.
    void Once(std::string_view name);
    // Raises UsageError for a value given before. The values are kept in a
    // set: a batch names thousands of folders.
    void OncePerValue(std::string_view name, const std::string& value);

private:
    bool given_ = false;
    std::unordered_set<std::string> values_;
};

// Reads the words after a command's name into its arguments by `command`'s
// table. Raises UsageError at the first word that is wrong.
template <typename Arguments>
Arguments ReadOptions(const CommandOptions<Arguments>& command, std::span<const std::string> words)
{
    Arguments args;
    std::vector<GivenOption> given(command.Options.size());
    bool optionsEnded = false;
    for (std::size_t next = 0; next < words.size();) {
        const std::string& word = words[next++];
        const bool dashOperand = (command.DoubleDashEndsOptions && optionsEnded) ||
                                 ((command.DoubleDashEndsOptions || command.DashIsOperand) && word == "-");
        if (!word.starts_with("-") || dashOperand) {
            command.Operand(args, word);
            continue;
        }
        if (command.DoubleDashEndsOptions && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "--help" || word == "-h")
            throw HelpAsked{};
        if (word == "--version")
            throw VersionAsked{};
        const auto row =
            std::find_if(command.Options.begin(), command.Options.end(),
                         [&](const Option<Arguments>& option) { return NamesOption(word, option.Name, option.What); });
        if (row == command.Options.end())
            throw UsageError(Fill(Tr("{1} has no option {2}"), {command.Command, Quoted(word)}));
        GivenOption& count = given[std::size_t(row - command.Options.begin())];
        if (row->How == Given::Once)
            count.Once(row->Name);
        const std::string value = row->What == Takes::Value ? OptionValue(word, row->Name, words, next) : std::string();
        if (row->How == Given::OncePerValue)
            count.OncePerValue(row->Name, value);
        row->Set(args, value);
    }
    if (command.Finish)
        command.Finish(args);
    return args;
}
