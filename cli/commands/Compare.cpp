/*
 * Counts how far keys and foils depart from the true key, block by block, and what that does to
 * each of the six messages. ReadCompareArguments settles the words; RunCompare then loads the
 * shares first, because their size decides whether a key reaches far enough and how a file is
 * read. ReadCoveringKey reads the true key once and each file in turn, and CompareKey's counts go
 * out as lines per file or are gathered into one JSON document.
 */
#include "Compare.h"

#include "FaxeFileNames.h"
#include "Json.h"
#include "KeyFile.h"
#include "KeyReport.h"
#include "Options.h"
#include "Quoting.h"
#include "StandardStreams.h"
#include "Translation.h"
#include "ShareSet.h"
#include "ShareSizes.h"

#include <memory>
#include <ostream>

namespace {

constexpr Option<CompareArguments> Options[]{
    {"--true", Takes::Value, Given::Once,
     [](CompareArguments& args, const std::string& value) { args.TrueKey = value; }},
    {"--faxe", Takes::Value, Given::Once,
     [](CompareArguments& args, const std::string& value) { args.ShareFolder = value; }},
    {"--quiet", Takes::Nothing, Given::Once, [](CompareArguments& args, const std::string&) { args.Quiet = true; }},
    {"--json", Takes::Nothing, Given::Once, [](CompareArguments& args, const std::string&) { args.Json = true; }},
    // A set of 76 x 56 subpixels has keys and foils of one size.
    {"--as", Takes::Value, Given::Once,
     [](CompareArguments& args, const std::string& value) {
         // The two words are matched exactly, so "Key" is refused. Without the option args.As
         // keeps its initial value and the size has its say.
         if (value == "key")
             args.As = KeyKind::Key;
         else if (value == "foil")
             args.As = KeyKind::Foil;
         else
             throw UsageError(Fill(Tr("--as takes key or foil, not {1}"), {Quoted(value)}));
     }},
};

constexpr CommandOptions<CompareArguments> Words{
    .Command = "compare",
    .Options = Options,
    .Operand =
        [](CompareArguments& args, const std::string& word) {
            // Refused here, where the message can name the command, rather than later as a file
            // that cannot be opened.
            if (word.empty())
                throw UsageError(Tr("compare needs file names, not an empty one"));
            args.Files.push_back(word);
        },
    .Finish =
        [](CompareArguments& args) {
            // These checks concern the arguments as a whole, so they cannot be made at a single
            // word: the files and --true may come in either order.
            if (args.Files.empty())
                throw UsageError(Tr("compare needs a key or foil file to compare"));
            // An empty value counts as missing, so --true "" gives this message as well.
            if (args.TrueKey.empty())
                throw UsageError(Tr("compare needs the true key: --true FILE"));
            // Standard input is read once.
            int fromInput = IsStandardStream(args.TrueKey) ? 1 : 0;
            // Counts the true key and the files together: "--true -" with one FILE "-" makes 2 and
            // is refused, since the first reader would leave nothing for the second.
            for (const std::string& file : args.Files)
                fromInput += IsStandardStream(file) ? 1 : 0;
            if (fromInput > 1)
                throw UsageError(Tr("compare reads standard input (\"-\") once only"));
        },
    // "-" is standard input, a file like any other.
    .DashIsOperand = true,
};

// The key or foil at `path`, which must give a bit for every block of the
// shares. Raises UsageError for one that does not.
std::unique_ptr<KeyBlocks> ReadCoveringKey(const std::string& path, const FaxStore& store, KeyKind kind,
                                           bool bySharesSize)
{
    // Sizes of 0 x 0 withhold the shares' size from the reader, so that it cannot be used to tell
    // a foil. With shares of 76 x 56 subpixels, a FILE of that size is taken as a foil but the
    // true key as a key, unless --as decides.
    const KeyReading how{kind, bySharesSize ? store.FaxWidth : 0, bySharesSize ? store.FaxHeight : 0};
    // For standard input the path is still handed on beside the stream, as the name to go by.
    auto read = std::make_unique<KeyBlocks>(IsStandardStream(path) ? ReadKeyBlocks(StandardInput(), path, how)
                                                                   : ReadKeyBlocks(path, how));
    // One short side is enough to refuse, while a larger key passes. For shares of 60 x 40 blocks
    // a key of 76 x 56 is accepted, one of 76 x 39 is not, as the last row of blocks would have no
    // bit.
    if (read->Cols < store.BlockCols || read->Rows < store.BlockRows)
        throw UsageError(Fill(Tr("{1} is {2} x {3} pixels: neither a key of {4} x {5} nor a foil covering the "
                                 "shares' {6} x {7} blocks"),
                              {ShownFile(path), std::to_string(read->Width), std::to_string(read->Height),
                               std::to_string(KeyFileCols), std::to_string(KeyFileRows),
                               std::to_string(store.BlockCols), std::to_string(store.BlockRows)}));
    return read;
}

// Prints one line for the whole key and then one per message, each starting with the file's name
// so that the lines of several files stay apart.
void PrintComparison(const std::string& shown, const KeyComparison& comparison, std::ostream& out)
{
    out << shown << ": "
        << Fill(Tr("{1} of {2} key blocks wrong"),
                {std::to_string(comparison.Wrong), std::to_string(comparison.Blocks)})
        << '\n';
    for (int share = 1; share <= FaxCount; ++share) {
        const KeyComparison::Message& message = comparison.Messages[share];
        // The number of specks alone chooses between the singular and plural wording; the numbers
        // for lost and black blocks are only filled in.
        out << shown << ": "
            << Fill(TrN("message {1}: {2} of its {3} black blocks lost, {4} speck beside its text",
                        "message {1}: {2} of its {3} black blocks lost, {4} specks beside its text",
                        (unsigned long)(message.Specks)),
                    {std::to_string(share), std::to_string(message.Lost), std::to_string(message.Ink),
                     std::to_string(message.Specks)})
            << '\n';
    }
}

// Appends one object to the array the caller has open, and closes only what it opened itself. The
// file's name goes in as given, not in the form shown on the lines.
void AddComparison(JsonWriter& json, const std::string& file, const KeyComparison& comparison)
{
    json.BeginObject()
        .Key("file")
        .String(file)
        .Key("wrong")
        .Number(comparison.Wrong)
        .Key("blocks")
        .Number(comparison.Blocks)
        .Key("messages")
        .BeginArray();
    // Messages are numbered from 1 like the shares, and the number is written out so that a reader
    // need not rely on the position in the array.
    for (int share = 1; share <= FaxCount; ++share) {
        const KeyComparison::Message& message = comparison.Messages[share];
        json.BeginObject()
            .Key("message")
            .Number(share)
            .Key("lost")
            .Number(message.Lost)
            .Key("ink")
            .Number(message.Ink)
            .Key("specks")
            .Number(message.Specks)
            .EndObject();
    }
    json.EndArray().EndObject();
}

} // namespace

const Command CompareCommand{
    "compare",
    ReadThenRun<ReadCompareArguments, RunCompare>,
    TrLater("compare FILE... --true KEY [--faxe DIR] [--as key|foil] [--json]"),
    TrLater("counts the wrong key blocks of keys and foils against the true key"),
    TrLater(R"HELP(Compares each FILE with the true key KEY block by block. Each may be a key
(76 x 56 pixels, as encrypt --key and recover --key write it) or a foil
(the shares' size, as folie<N>.pbm or recover --foil), read as plain PBM;
a foil's block bits are read like a share's. A FILE of the shares' size is
a foil, also where that is 76 x 56, and KEY is a key when it is 76 x 56.
The six messages are the shares of DIR read with the true key. Prints per FILE
"FILE: W of B key blocks wrong" and per message "FILE: message N: L of its
I black blocks lost, S specks beside its text": a wrong key block turns a
message's ink white, and where the message is white it shows a speck,
which blurs the text beside it. Writes nothing.

  --true KEY   the true key, a key or a foil
  --faxe DIR   reads the shares from DIR instead of ../faxe
  --as key|foil  what every FILE and KEY is, whatever its size
  --json       prints the results as one JSON document (see "man faxkey")
One FILE, or KEY, may be "-": it is read from standard input.
)HELP"),
};

CompareArguments ReadCompareArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

int RunCompare(const CompareArguments& args, Output& output)
{
    ShareSet shares(args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder);
    // Must precede the keys: both the coverage test and the reading of a file by the shares' size
    // need the loaded store.
    LoadSetAndWarn(shares, output);
    const FaxStore& store = shares.Store();
    // Unless told, the true key is a key when it has a key's size, whatever
    // the set's.
    const auto trueKey = ReadCoveringKey(args.TrueKey, store, args.As, false);
    JsonWriter json;
    // Opened in either mode, but printed only with --json.
    json.BeginObject().Key("files").BeginArray();
    // A file that fails ends the command here. The lines of the files before it are already out,
    // whereas the JSON document, printed after the loop, then does not appear at all.
    for (const std::string& file : args.Files) {
        const auto key = ReadCoveringKey(file, store, args.As, true);
        // The block counts are the shares', not the keys', which may be larger; ReadCoveringKey
        // has made sure that both keys reach that far.
        const KeyComparison comparison =
            CompareKey(key->Blocks, trueKey->Blocks, store.FaxBlocks, store.BlockCols, store.BlockRows);
        if (args.Json)
            AddComparison(json, file, comparison);
        else
            PrintComparison(ShownFile(file), comparison, output.Out());
    }
    if (args.Json)
        output.Out() << json.EndArray().EndObject().Text();
    // Wrong blocks are a result, not a failure: unlike check, the status stays ExitSuccess however
    // many there are.
    return ExitSuccess;
}
