#include "Compare.h"

#include "FaxeFileNames.h"
#include "KeyFile.h"
#include "KeyReport.h"
#include "Options.h"
#include "Quoting.h"
#include "ShareLoading.h"

#include <memory>
#include <ostream>

namespace {

constexpr Option<CompareArguments> Options[]{
    {"--true", Takes::Value, Given::Once,
     [](CompareArguments& args, const std::string& value) { args.TrueKey = value; }},
    {"--faxe", Takes::Value, Given::Once,
     [](CompareArguments& args, const std::string& value) { args.ShareFolder = value; }},
};

constexpr CommandOptions<CompareArguments> Words{
    .Command = "compare",
    .Options = Options,
    .Operand = [](CompareArguments& args, const std::string& word) {
        if (word.empty())
            throw UsageError("compare needs file names, not an empty one");
        args.Files.push_back(word);
    },
    .Finish = [](CompareArguments& args) {
        if (args.Files.empty())
            throw UsageError("compare needs a key or foil file to compare");
        if (args.TrueKey.empty())
            throw UsageError("compare needs the true key: --true FILE");
    },
};

// The key or foil at `path`, which must give a bit for every block of the
// shares. Raises UsageError for one that does not.
std::unique_ptr<KeyBlocks> ReadCoveringKey(const std::string& path, const FaxStore& store)
{
    auto read = std::make_unique<KeyBlocks>(ReadKeyBlocks(path));
    if (read->Cols < store.BlockCols || read->Rows < store.BlockRows)
        throw UsageError(ShownPath(path) + " is " + std::to_string(read->Width) + " x " + std::to_string(read->Height)
                         + " pixels: neither a key of " + std::to_string(KeyFileCols) + " x "
                         + std::to_string(KeyFileRows) + " nor a foil covering the shares' "
                         + std::to_string(store.BlockCols) + " x " + std::to_string(store.BlockRows) + " blocks");
    return read;
}

void PrintComparison(const std::string& shown, const KeyComparison& comparison, std::ostream& out)
{
    out << shown << ": " << comparison.Wrong << " of " << comparison.Blocks << " key blocks wrong\n";
    for (int share = 1; share <= FaxCount; ++share) {
        const KeyComparison::Message& message = comparison.Messages[share];
        out << shown << ": message " << share << ": " << message.Lost << " of its " << message.Ink
            << " black blocks lost, " << message.Specks << (message.Specks == 1 ? " speck" : " specks")
            << " beside its text\n";
    }
}

} // namespace

const Command CompareCommand{
    "compare",
    ReadThenRun<ReadCompareArguments, RunCompare>,
    R"HELP(  compare FILE... --true KEY [--faxe DIR]
      Compares each FILE with the true key KEY block by block. Each may be
      a key (76 x 56 pixels, as encrypt --key and recover --key write it)
      or a foil (the shares' size, as folie<N>.pbm or recover --foil),
      read as plain PBM; a foil's block bits are read like a share's. The
      six messages are the shares of DIR read with the true key. Prints per
      FILE "FILE: W of B key blocks wrong" and per message
      "FILE: message N: L of its I black blocks lost, S specks beside its
      text": a wrong key block turns a message's ink white, and where the
      message is white it shows a speck, which blurs the text beside it.
      Writes nothing.
)HELP",
};

CompareArguments ReadCompareArguments(std::span<const std::string> words) { return ReadOptions(Words, words); }

int RunCompare(const CompareArguments& args, Output& output)
{
    const auto store = std::make_unique<FaxStore>();
    LoadShares(*store, [] {}, args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder);
    const auto trueKey = ReadCoveringKey(args.TrueKey, *store);
    for (const std::string& file : args.Files) {
        const auto key = ReadCoveringKey(file, *store);
        PrintComparison(ShownPath(file),
                        CompareKey(key->Blocks, trueKey->Blocks, store->FaxBlocks, store->BlockCols, store->BlockRows),
                        output.Out());
    }
    return ExitSuccess;
}
