#include "Recover.h"

#include "FaxeFileNames.h"
#include "KeyFile.h"
#include "KeyRecovery.h"
#include "KeyReport.h"
#include "Options.h"
#include "PixelFileWriter.h"
#include "Quoting.h"
#include "ReplaceFile.h"
#include "ShareLoading.h"
#include "SubpixelSize.h"
#include "pdf/PdfPages.h"
#include "pdf/RecoveryPages.h"
#include "png/RecoveryPictures.h"

#include <memory>
#include <ostream>

namespace {

constexpr Option<RecoverArguments> Options[]{
    {"--faxe", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.ShareFolder = value; }},
    {"--key", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.KeyFile = value; }},
    {"--foil", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.FoilFile = value; }},
    {"--png", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.PictureFolder = value; }},
    {"--pdf", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.PdfFile = value; }},
    {"--subpixel", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.SubpixelMm = ReadSubpixelMm(value); }},
};

constexpr CommandOptions<RecoverArguments> Words{
    .Command = "recover",
    .Options = Options,
    .Operand = [](RecoverArguments&, const std::string& word) {
        throw UsageError("recover takes no argument " + Quoted(word));
    },
    .Finish = [](RecoverArguments& args) {
        if (args.SubpixelMm && args.PdfFile.empty())
            throw UsageError("--subpixel sizes the pages of --pdf, which is not given");
    },
};

std::string ShareFolderOf(const RecoverArguments& args)
{
    return args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder;
}

void PrintUnsureBlocks(const UnsureBlocks& unsure, std::ostream& out)
{
    out << "unsure blocks: " << unsure.Unsure << " of " << unsure.Blocks << '\n';
    for (int share = 1; share <= FaxCount; ++share) {
        const int touching = unsure.TouchingText[share];
        out << "message " << share << ": ";
        if (touching == 0)
            out << "sure everywhere\n";
        else
            out << touching << (touching == 1 ? " unsure block touches" : " unsure blocks touch") << " its text\n";
    }
}

} // namespace

const Command RecoverCommand{
    "recover",
    ReadThenRun<ReadRecoverArguments, RunRecover>,
    R"HELP(  recover [--faxe DIR] [--key FILE] [--foil FILE] [--png DIR] [--pdf FILE [--subpixel MM]]
      Works out the key from all six shares at once: of the two readings
      each block allows, the one under which the six messages look most
      like text and pictures (little ink, in strokes and shapes). Prints
      "unsure blocks: U of B", the key blocks it is unsure of, and a line
      per message: "message N: U unsure blocks touch its text" (on or next
      to its ink, read with the key), or "message N: sure everywhere".
      Writes nothing beside the shares; only what is asked for:
      --key FILE   the key as encrypt --key writes it: a plain PBM of
                   76 x 56 pixels, one per block, black where the key's
                   block is the anti-diagonal
      --foil FILE  the key as a foil, in the layout of folie<N>.pbm, to
                   print and lay on any share
      --png DIR    pictures into DIR: folie.png, overlay<k>.png and
                   xor<k>.png (share k's message) as analyse draws them,
                   and confidence.png (how sure each key block is)
      --pdf FILE   the pages to print, at true size: the foil, the foil
                   laid on each share as on paper and then cleanly, and the
                   unsure blocks; --subpixel MM as for analyse
      An output that is a share or another output of the run is refused
      with exit status 2 before anything is written.
)HELP",
};

RecoverArguments ReadRecoverArguments(std::span<const std::string> words) { return ReadOptions(Words, words); }

std::vector<RunFile> RecoverFiles(const RecoverArguments& args)
{
    std::vector<RunFile> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, ShareFolderOf(args)), "share", FileUse::Read});
    if (!args.KeyFile.empty())
        files.push_back({args.KeyFile, "--key", FileUse::Write});
    if (!args.FoilFile.empty())
        files.push_back({args.FoilFile, "--foil", FileUse::Write});
    if (!args.PictureFolder.empty())
        for (const std::string& name : RecoveryPictureNames())
            files.push_back({args.PictureFolder + "/" + name, "picture", FileUse::Write});
    if (!args.PdfFile.empty())
        files.push_back({args.PdfFile, "--pdf", FileUse::Write});
    return files;
}

int RunRecover(const RecoverArguments& args, Output& output)
{
    RefuseCrossedFiles(RecoverFiles(args));
    const auto store = std::make_unique<FaxStore>();
    LoadShares(*store, [] {}, ShareFolderOf(args));
    const auto estimate = std::make_unique<KeyEstimate>(EstimateKey(*store));
    const auto foil = std::make_unique<PixelGrid>();
    DrawKeyAsFoil(estimate->Key, store->BlockCols, store->BlockRows, *foil);

    PrintUnsureBlocks(FindUnsureBlocks(*estimate, store->FaxBlocks, store->BlockCols, store->BlockRows), output.Out());
    if (!args.KeyFile.empty())
        ReplaceFile(args.KeyFile, KeyFileText(estimate->Key), Waiting::Allowed);
    if (!args.FoilFile.empty())
        WritePixelFile(args.FoilFile, *foil, store->FaxWidth, store->FaxHeight, Waiting::Allowed);
    if (!args.PictureFolder.empty())
        WriteRecoveryPictures(*store, *estimate, *foil, args.PictureFolder);
    if (!args.PdfFile.empty()) {
        std::vector<PrintPage> pages;
        AddRecoveryPages(*store, *estimate, *foil, ShareFolderOf(args), args.SubpixelMm.value_or(DefaultSubpixelMm),
                         pages);
        WritePdfPages(pages, args.PdfFile);
    }
    return ExitSuccess;
}
