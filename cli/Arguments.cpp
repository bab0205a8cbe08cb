/*
 * Turns the words of the command line into an Arguments value or the text of an error.
 * ParseArguments deals with help and version, then hands the words to the parser of the command
 * named first. Those parsers walk the words from index 1, fill the Arguments in place and return
 * an empty string on success. On an error they return at once, so the Arguments may be half filled
 * and Error has to be looked at first.
 */
#include "Arguments.h"

#include "FaxStore.h"
#include "PdfArguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace {

// A word as the error line quotes it: control characters (DEL among them)
// would break the one line or hide what follows, so they show as "?".
std::string Quoted(std::string_view word)
{
    std::string text = "'";
    for (char c : word)
        text += static_cast<unsigned char>(c) < ' ' || c == '\x7f' ? '?' : c;
    return text + "'";
}

// Reads options one word after another. An option's value comes from
// "--name value" or "--name=value"; Next then moves past a value taken from
// the following word.
struct OptionReader {
    // A reference, so the words have to outlive the reader. Next is the index of the first word
    // not yet read; the parsers move it past the option before they call Value.
    const std::vector<std::string>& Words;
    std::size_t Next = 0;
    std::string Error;

    // True when `word` is the option `name`, whether or not a value is glued on.
    static bool Names(std::string_view word, std::string_view name)
    {
        // The character after the name must be "=", so "--faxes" is not taken for "--faxe".
        return word == name || (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=');
    }

    // Expects a word that Names has accepted. Returns nothing and sets Error when there is no
    // usable value.
    std::optional<std::string> Value(std::string_view word, std::string_view name)
    {
        std::string value;
        if (word.size() > name.size()) {
            // Skips the name and the "=": "--ref=3" with the name "--ref" gives the text from
            // index 6, "3".
            value = std::string(word.substr(name.size() + 1));
        } else if (Next < Words.size()) {
            // "--png --all" forgot the folder rather than naming one "--all";
            // a value that does start with "-" can be glued on: "--png=-x".
            if (Words[Next].starts_with("-")) {
                Error = std::string(name) + " needs a value, not the option " + Quoted(Words[Next]);
                return std::nullopt;
            }
            value = Words[Next++];
        }
        // Catches three cases: an option that is the last word, "--name=" with nothing after it,
        // and an empty following word.
        if (value.empty()) {
            Error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        return value;
    }
};

std::optional<int> ShareNumber(std::string_view text)
{
    // One character exactly, so "06", "+3" and "7" are refused. The digit's distance from '0' is
    // the number: '3' - '0' is 3.
    if (text.size() != 1 || text[0] < '1' || text[0] > '6')
        return std::nullopt;
    return text[0] - '0';
}

// Takes a folder option once; a second one is an error.
bool TakeFolder(OptionReader& reader, std::string_view word, std::string_view name, std::string& folder)
{
    // An empty string stands for "not given yet". That works because Value refuses empty values,
    // so a folder once taken is not empty. File names such as that of --pdf are taken the same
    // way.
    if (!folder.empty()) {
        reader.Error = std::string(name) + " given twice";
        return false;
    }
    const auto value = reader.Value(word, name);
    if (!value)
        return false;
    folder = *value;
    return true;
}

std::string ParseAnalyse(const std::vector<std::string>& words, Arguments& args)
{
    // Starts at 1, behind the command word.
    OptionReader reader{words, 1, {}};
    // Flags of their own, because the stored numbers do not tell a value that was given from one
    // that was already there.
    bool referenceGiven = false;
    bool subpixelGiven = false;
    // The folders seen so far, to find one given twice without comparing
    // each new one with all before it (batches name thousands).
    std::unordered_set<std::string> faxeFolders;
    while (reader.Next < words.size()) {
        const std::string& word = words[reader.Next++];
        if (OptionReader::Names(word, "--faxe")) {
            // Several --faxe analyse several share sets; the same one twice
            // would only write its foils twice.
            const auto folder = reader.Value(word, "--faxe");
            if (!folder)
                return reader.Error;
            // insert reports in `second` whether the name was new. Names are compared as text, so
            // "faxe" and "faxe/" count as two folders.
            if (!faxeFolders.insert(*folder).second)
                return "--faxe " + Quoted(*folder) + " given twice";
            args.FaxeFolders.push_back(*folder);
        } else if (OptionReader::Names(word, "--png")) {
            if (!TakeFolder(reader, word, "--png", args.PictureFolder))
                return reader.Error;
        } else if (OptionReader::Names(word, "--pdf")) {
            if (!TakeFolder(reader, word, "--pdf", args.PdfFile))
                return reader.Error;
        } else if (OptionReader::Names(word, "--subpixel")) {
            if (subpixelGiven)
                return "--subpixel given twice";
            subpixelGiven = true;
            const auto value = reader.Value(word, "--subpixel");
            if (!value)
                return reader.Error;
            const auto size = ParseSubpixelSize(*value);
            if (!size)
                return "--subpixel takes millimetres from 0.1 to 1.2, not " + Quoted(*value);
            args.SubpixelMm = *size;
        } else if (OptionReader::Names(word, "--ref")) {
            if (referenceGiven)
                return "--ref given twice";
            const auto value = reader.Value(word, "--ref");
            if (!value)
                return reader.Error;
            const auto share = ShareNumber(*value);
            if (!share)
                return "--ref takes a share number from 1 to 6, not " + Quoted(*value);
            args.Reference = *share;
            referenceGiven = true;
        } else if (word == "--all") {
            if (args.All)
                return "--all given twice";
            args.All = true;
        } else if (word.starts_with("-")) {
            return "analyse has no option " + Quoted(word);
        } else {
            return "analyse takes no argument " + Quoted(word);
        }
    }
    // Rules between options wait until all words are read, since options may come in any order.
    if (referenceGiven && args.All)
        return "--ref and --all exclude each other";
    if (subpixelGiven && args.PdfFile.empty())
        return "--subpixel sizes the pages of --pdf, which is not given";
    // The picture folder is divided by reference at most, not by share set, so a second set would
    // write over the pictures of the first.
    if (args.FaxeFolders.size() > 1 && !args.PictureFolder.empty())
        return "--png takes a single --faxe folder";
    if (args.FaxeFolders.size() > 1 && !args.PdfFile.empty())
        return "--pdf takes a single --faxe folder";
    return {};
}

std::string ParseCheck(const std::vector<std::string>& words, Arguments& args)
{
    OptionReader reader{words, 1, {}};
    while (reader.Next < words.size()) {
        const std::string& word = words[reader.Next++];
        if (OptionReader::Names(word, "--faxe")) {
            // Unlike analyse, this command has a single folder, so a second --faxe is an error
            // even when it names another one.
            if (!TakeFolder(reader, word, "--faxe", args.FaxeFolder))
                return reader.Error;
        } else if (word.starts_with("-")) {
            return "check has no option " + Quoted(word);
        } else {
            return "check takes no argument " + Quoted(word);
        }
    }
    return {};
}

std::string ParseSample(const std::vector<std::string>& words, Arguments& args)
{
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // There is no "--" here; a folder whose name begins with "-" can be given as "./-name".
        if (word.starts_with("-"))
            return "sample has no option " + Quoted(word);
        // Relies on SampleFolder staying empty until the first folder is taken; the test below
        // keeps an empty word from being stored.
        if (!args.SampleFolder.empty())
            return "sample takes one folder, not also " + Quoted(word);
        if (word.empty())
            return "sample needs a folder name, not an empty one";
        args.SampleFolder = word;
    }
    if (args.SampleFolder.empty())
        return "sample needs a folder";
    return {};
}

// A seed is a decimal number of 64 bits, nothing else.
std::optional<std::uint64_t> SeedNumber(std::string_view text)
{
    std::uint64_t seed = 0;
    // from_chars skips no blanks and accepts no sign for an unsigned type. It stops at the first
    // character that is no digit, so "12x" is caught because `end` falls short of the text's end,
    // and 18446744073709551616, one too large, by the error code.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

// encrypt DIR MESSAGE... with its options anywhere; after "--" every word is
// a message, so that a text may begin with "-".
std::string ParseEncrypt(const std::vector<std::string>& words, Arguments& args)
{
    OptionReader reader{words, 1, {}};
    bool optionsEnded = false;
    std::vector<std::string> operands;
    while (reader.Next < words.size()) {
        const std::string& word = words[reader.Next++];
        // Once "--" has been seen this test takes all that follows, a second "--" included. A lone
        // "-" is an operand as well, not an option.
        if (optionsEnded || !word.starts_with("-") || word == "-") {
            operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (OptionReader::Names(word, "--seed")) {
            // An optional, so a seed of 0 also counts as given.
            if (args.Seed)
                return "--seed given twice";
            const auto value = reader.Value(word, "--seed");
            if (!value)
                return reader.Error;
            args.Seed = SeedNumber(*value);
            if (!args.Seed)
                return "--seed takes a whole number from 0 to 18446744073709551615, not " + Quoted(*value);
        } else if (OptionReader::Names(word, "--key")) {
            if (!TakeFolder(reader, word, "--key", args.KeyFile))
                return reader.Error;
        } else if (OptionReader::Names(word, "--answers")) {
            if (!TakeFolder(reader, word, "--answers", args.AnswerFolder))
                return reader.Error;
        } else {
            return "encrypt has no option " + Quoted(word);
        }
    }
    // Seven operands are needed: the folder first, then one message per share. In "encrypt out a b
    // c d e f" the folder is "out" and the messages are a to f.
    if (operands.empty())
        return "encrypt needs a folder and six messages";
    if (operands.front().empty())
        return "encrypt needs a folder name, not an empty one";
    args.EncryptFolder = operands.front();
    args.Messages.assign(operands.begin() + 1, operands.end());
    // Only the number of messages is checked, so an empty message is accepted here.
    if (args.Messages.size() != std::size_t(FaxCount))
        return "encrypt takes six messages, not " + std::to_string(args.Messages.size());
    return {};
}

} // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& words)
{
    ParsedArguments parsed;
    // Looked for among all words before any command is parsed, so help wins over --version and
    // over errors elsewhere on the line. The result goes back as it was created, with no error
    // set.
    if (std::any_of(words.begin(), words.end(), [](const std::string& word) { return word == "--help" || word == "-h"; }))
        return parsed;
    if (std::find(words.begin(), words.end(), "--version") != words.end()) {
        parsed.Args.Kind = CommandKind::Version;
        return parsed;
    }
    // Has to come before words.front(), which needs at least one word.
    if (words.empty()) {
        parsed.Error = "no command given";
        return parsed;
    }

    const std::string& command = words.front();
    // A reference into the result, so what the parsers fill in is already in place when it is
    // returned.
    Arguments& args = parsed.Args;
    if (command == "analyse") {
        args.Kind = CommandKind::Analyse;
        parsed.Error = ParseAnalyse(words, args);
    } else if (command == "check") {
        args.Kind = CommandKind::Check;
        parsed.Error = ParseCheck(words, args);
    } else if (command == "sample") {
        args.Kind = CommandKind::Sample;
        parsed.Error = ParseSample(words, args);
    } else if (command == "encrypt") {
        args.Kind = CommandKind::Encrypt;
        parsed.Error = ParseEncrypt(words, args);
    } else {
        parsed.Error = "unknown command " + Quoted(command);
    }
    return parsed;
}
