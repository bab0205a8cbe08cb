/*
 * Prints the six shares of a folder as PDF pages to hand out and, when asked, writes the key
 * worked out from them to a second PDF. The parsed arguments give HandoutFiles its list of paths,
 * which RunHandout checks before loading, again after loading and once more before each output.
 * Both documents are laid out from the same loaded ShareSet and at the same subpixel size. The
 * share folder is only read.
 */
#include "Handout.h"

#include "FaxeFileNames.h"
#include "KeyFile.h"
#include "KeyRecovery.h"
#include "Module.h"
#include "Options.h"
#include "PrintSheet.h"
#include "Quoting.h"
#include "Translation.h"
#include "ShareSet.h"
#include "ShareSizes.h"
#include "StandardStreams.h"
#include "SubpixelSize.h"
#include "PdfPages.h"
#include "RecoveryPages.h"

#include <memory>

namespace {

constexpr Option<HandoutArguments> Options[]{
    {"--faxe", Takes::Value, Given::Once,
     [](HandoutArguments& args, const std::string& value) { args.ShareFolder = value; }},
    {"--pdf", Takes::Value, Given::Once,
     [](HandoutArguments& args, const std::string& value) { args.PdfFile = value; }},
    {"--solution", Takes::Value, Given::Once,
     [](HandoutArguments& args, const std::string& value) { args.SolutionFile = value; }},
    {"--subpixel", Takes::Value, Given::Once,
     [](HandoutArguments& args, const std::string& value) { args.SubpixelMm = ReadSubpixelMm(value); }},
    {"--quiet", Takes::Nothing, Given::Once, [](HandoutArguments& args, const std::string&) { args.Quiet = true; }},
};

constexpr CommandOptions<HandoutArguments> Words{
    .Command = "handout",
    .Options = Options,
    .Operand =
        [](HandoutArguments&, const std::string& word) {
            throw UsageError(Fill(Tr("{1} takes no argument {2}"), {"handout", Quoted(word)}));
        },
    .Finish =
        [](HandoutArguments& args) {
            // An empty PdfFile means that the option was not given or was given an empty value;
            // both are refused, since RunHandout writes to this path unconditionally.
            if (args.PdfFile.empty())
                throw UsageError(Tr("handout needs --pdf FILE for the shares' pages"));
            // Two PDF documents one after the other on a single stream could not be told apart by
            // the reader. One "-" is fine, on either option.
            if (IsStandardStream(args.PdfFile) && IsStandardStream(args.SolutionFile))
                throw UsageError(Fill(Tr("{1} - and {2} - both write to standard output"), {"--pdf", "--solution"}));
        },
};

// The one place where an empty folder becomes the default. The crossing check, the loading and the
// page layout all ask here, so they agree on the folder.
std::string ShareFolderOf(const HandoutArguments& args)
{
    return args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder;
}

} // namespace

const Command HandoutCommand{
    "handout",
    ReadThenRun<ReadHandoutArguments, RunHandout>,
    TrLater("handout [--faxe DIR] --pdf FILE [--solution FILE] [--subpixel MM]"),
    TrLater("prints the six shares to hand out, the solution apart"),
    TrLater(R"HELP(Writes the six shares to hand out into FILE, at true size with marks and
captions: two columns and three rows on one A4 page at 0.5 mm a subpixel,
more pages at larger sizes. Nothing is written into the share folder.

  --faxe DIR       reads the shares from DIR instead of ../faxe
  --pdf FILE       the shares' pages
  --solution FILE  also the solution, into that file of its own: the key
                   worked out from the six shares as recover --pdf prints
                   it (the foil, the messages, the unsure blocks)
  --subpixel MM    the size of a subpixel on both, as for analyse
An output that is a share or the other output is refused with exit status 2
before anything is written.
)HELP"),
};

HandoutArguments ReadHandoutArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

std::vector<RunFile> HandoutFiles(const HandoutArguments& args)
{
    std::vector<RunFile> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, ShareFolderOf(args)), Tr("share"), FileUse::Read});
    files.push_back({args.PdfFile, "--pdf", FileUse::Write});
    if (!args.SolutionFile.empty())
        files.push_back({args.SolutionFile, "--solution", FileUse::Write});
    return files;
}

int RunHandout(const HandoutArguments& args, Output& output)
{
    // Judges by the arguments alone, before any share is read or the PDF module loaded; the later
    // checks also take the loaded shares into account.
    RefuseCrossedFiles(HandoutFiles(args));
    LoadModules({"pdf"});
    ShareSet shares(ShareFolderOf(args));
    // Fills the set, so it has to run before Store() and Key() are used below.
    LoadSetAndWarn(shares, output);
    // Judged again by what was read: see RefuseCrossedFiles.
    const std::vector<RunFile> files = HandoutFiles(args);
    RefuseCrossedFiles(files, shares);
    const FaxStore& store = shares.Store();
    // The size applies to both outputs, so a foil from the solution fits over the shares printed
    // with it.
    const double size = args.SubpixelMm.value_or(DefaultSubpixelMm);
    // Each output judged once more right before it is written: the solution's
    // link may be pointed elsewhere while the pages wait on their FIFO.
    const std::vector<PrintSheet> sheets = LayOutHandout(store, ShareFolderOf(args), size);
    RefuseCrossedOutput(files, shares, args.PdfFile, "--pdf");
    WritePdfSheets(sheets, WrittenPath(args.PdfFile));
    if (!args.SolutionFile.empty()) {
        // The key is asked for only when a solution is wanted; a plain handout does without it.
        const KeyEstimate& estimate = shares.Key();
        // DrawKeyAsFoil fills this grid over the store's block columns and rows, and
        // AddRecoveryPages then reads it. The grid lives on the heap, not in this function's stack
        // frame.
        const auto foil = std::make_unique<PixelGrid>();
        DrawKeyAsFoil(estimate.Key, store.BlockCols, store.BlockRows, *foil);
        std::vector<PrintPage> pages;
        AddRecoveryPages(store, estimate, *foil, ShareFolderOf(args), size, pages);
        // The shares' pages are already written at this point, so a refusal or failure from here
        // on leaves the first file in place.
        RefuseCrossedOutput(files, shares, args.SolutionFile, "--solution");
        WritePdfPages(pages, WrittenPath(args.SolutionFile));
    }
    return ExitSuccess;
}
