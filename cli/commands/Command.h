#pragma once

#include "Output.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1; // a file step failed, or check found problems
inline constexpr int ExitUsage = 2; // the command line is wrong, or check could not read a share

// A command read from its words, ready to run: returns the exit status.
// Raises UsageError for what is found wrong only now (an output on an
// input, a message that does not fit) and EInOutError for a failed file step.
using CommandRun = std::function<int(Output& output)>;

// One of faxkey's commands. Each is defined in a file of its own with its
// arguments and their table of options, and listed once in Commands.cpp.
struct Command {
    std::string_view Name;
    // Reads the words after the command's name; raises UsageError for a
    // word that is wrong, before anything is run.
    CommandRun (*Read)(std::span<const std::string> words);
    // Its usage line after "faxkey ", its line in "faxkey --help" and what
    // "faxkey COMMAND --help" says of it and its options, in English, each
    // looked up with Tr when shown.
    const char* Usage;
    const char* Summary;
    const char* Help;
};

// A command's Read from the function that reads its arguments and the one
// that runs it on them: ReadThenRun<ReadCheckArguments, RunCheck>.
template <auto ReadArguments, auto RunOn> CommandRun ReadThenRun(std::span<const std::string> words)
{
    return [args = ReadArguments(words)](Output& output) {
        // --quiet: results and notes stay unprinted; errors still are.
        if (args.Quiet)
            output.Silence();
        return RunOn(args, output);
    };
}
