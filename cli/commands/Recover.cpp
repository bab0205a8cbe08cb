#include "Recover.h"

#include "FaxeFileNames.h"
#include "Json.h"
#include "KeyFile.h"
#include "KeyRecovery.h"
#include "KeyReport.h"
#include "Module.h"
#include "Options.h"
#include "PixelFileWriter.h"
#include "Quoting.h"
#include "ReplaceFile.h"
#include "ShareSet.h"
#include "StandardStreams.h"
#include "ShareSizes.h"
#include "SubpixelSize.h"
#include "Translation.h"
#include "PdfPages.h"
#include "RecoveryPages.h"
#include "RecoveryPictures.h"

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr Option<RecoverArguments> Options[]{
    {"--faxe", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.ShareFolder = value; }},
    {"--key", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.KeyFile = value; }},
    {"--foil", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.FoilFile = value; }},
    // As for analyse; recover writes no foil unless asked to anyway.
    {"--no-foil", Takes::Nothing, Given::Once, [](RecoverArguments& args, const std::string&) { args.NoFoil = true; }},
    {"--png", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.PictureFolder = value; }},
    {"--pdf", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.PdfFile = value; }},
    {"--subpixel", Takes::Value, Given::Once,
     [](RecoverArguments& args, const std::string& value) { args.SubpixelMm = ReadSubpixelMm(value); }},
    {"--quiet", Takes::Nothing, Given::Once, [](RecoverArguments& args, const std::string&) { args.Quiet = true; }},
    {"--json", Takes::Nothing, Given::Once, [](RecoverArguments& args, const std::string&) { args.Json = true; }},
};

constexpr CommandOptions<RecoverArguments> Words{
    .Command = "recover",
    .Options = Options,
    .Operand =
        [](RecoverArguments&, const std::string& word) {
            throw UsageError(Fill(Tr("{1} takes no argument {2}"), {"recover", Quoted(word)}));
        },
    .Finish =
        [](RecoverArguments& args) {
            if (args.SubpixelMm && args.PdfFile.empty())
                throw UsageError(Tr("--subpixel sizes the pages of --pdf, which is not given"));
            if (!args.FoilFile.empty() && args.NoFoil)
                throw UsageError(Tr("--foil and --no-foil exclude each other"));
            RefuseStandardStreamFolder("--png", args.PictureFolder);
            // Standard output takes one file, and then no lines.
            std::vector<std::string> toOutput;
            for (const auto& [option, file] : {std::pair<const char*, const std::string*>{"--key", &args.KeyFile},
                                               {"--foil", &args.FoilFile},
                                               {"--pdf", &args.PdfFile}})
                if (IsStandardStream(*file))
                    toOutput.push_back(option);
            if (toOutput.size() > 1)
                throw UsageError(Fill(Tr("{1} - and {2} - both write to standard output"), {toOutput[0], toOutput[1]}));
            if (args.Json && !toOutput.empty())
                throw UsageError(Fill(Tr("--json and {1} - both write to standard output"), {toOutput[0]}));
        },
};

std::string ShareFolderOf(const RecoverArguments& args)
{
    return args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder;
}

void PrintUnsureBlocks(const UnsureBlocks& unsure, std::ostream& out)
{
    out << Fill(Tr("unsure blocks: {1} of {2}"), {std::to_string(unsure.Unsure), std::to_string(unsure.Blocks)})
        << '\n';
    out << Fill(Tr("blank in all six: {1} of {2} (ink common to all six would not show there)"),
                {std::to_string(unsure.BlankInAllSix), std::to_string(unsure.Blocks)})
        << '\n';
    for (int share = 1; share <= FaxCount; ++share) {
        const int touching = unsure.TouchingText[share];
        if (touching == 0)
            out << Fill(Tr("message {1}: sure everywhere"), {std::to_string(share)}) << '\n';
        else
            out << Fill(TrN("message {1}: {2} unsure block touches its text",
                            "message {1}: {2} unsure blocks touch its text", (unsigned long)(touching)),
                        {std::to_string(share), std::to_string(touching)})
                << '\n';
    }
}

void PrintUnsureBlocksAsJson(const UnsureBlocks& unsure, std::ostream& out)
{
    JsonWriter json;
    json.BeginObject()
        .Key("unsure")
        .Number(unsure.Unsure)
        .Key("blocks")
        .Number(unsure.Blocks)
        .Key("blankInAllSix")
        .Number(unsure.BlankInAllSix)
        .Key("messages")
        .BeginArray();
    for (int share = 1; share <= FaxCount; ++share)
        json.BeginObject()
            .Key("message")
            .Number(share)
            .Key("unsureTouchingText")
            .Number(unsure.TouchingText[share])
            .EndObject();
    out << json.EndArray().EndObject().Text();
}

} // namespace

const Command RecoverCommand{
    "recover",
    ReadThenRun<ReadRecoverArguments, RunRecover>,
    TrLater("recover [--faxe DIR] [--key FILE] [--foil FILE | --no-foil] [--png DIR] [--pdf FILE [--subpixel MM]] "
            "[--json]"),
    TrLater("works the key out from all six shares at once"),
    TrLater(R"HELP(Works out the key from all six shares at once: of the two readings each
block allows, the one under which the six messages look most like text and
pictures (little ink, in strokes and shapes). Prints "unsure blocks: U of
B", the key blocks it is unsure of; "blank in all six: A of B", the blocks
it reads as paper in all six messages, where ink printed alike on all six
(a letterhead) would look just the same; and a line per message: "message
N: U unsure blocks touch its text" (on or next to its ink, read with the
key), or "message N: sure everywhere". Writes nothing beside the shares;
only what is asked for:

  --faxe DIR     reads the shares from DIR instead of ../faxe
  --key FILE     the key as encrypt --key writes it: a plain PBM of 76 x 56
                 pixels, one per block, black where the key's block is the
                 anti-diagonal
  --foil FILE    the key as a foil, in the layout of folie<N>.pbm, to print
                 and lay on any share
  --no-foil      says outright that no foil is written, as for analyse
  --png DIR      pictures into DIR: schluessel.png,
                 crypt<k>_fax-schluessel-papier.png and
                 crypt<k>_fax-schluessel-sauber.png (share k's message) as
                 analyse draws them, and schluessel-sicherheit.png (how sure
                 each key block is)
  --pdf FILE     the pages to print, at true size: the foil, the foil laid
                 on each share as on paper and then cleanly, and the unsure
                 blocks
  --subpixel MM  the size of a subpixel on those pages, as for analyse
  --json         prints the results as one JSON document (see "man faxkey")
An output that is a share or another output of the run is refused with exit
status 2 before anything is written.
)HELP"),
};

RecoverArguments ReadRecoverArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

std::vector<RunFile> RecoverFiles(const RecoverArguments& args)
{
    std::vector<RunFile> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, ShareFolderOf(args)), Tr("share"), FileUse::Read});
    if (!args.KeyFile.empty())
        files.push_back({args.KeyFile, "--key", FileUse::Write});
    if (!args.FoilFile.empty())
        files.push_back({args.FoilFile, "--foil", FileUse::Write});
    if (!args.PictureFolder.empty())
        for (const std::string& name : RecoveryPictureNames())
            files.push_back({args.PictureFolder + "/" + name, Tr("picture"), FileUse::Write});
    if (!args.PdfFile.empty())
        files.push_back({args.PdfFile, "--pdf", FileUse::Write});
    return files;
}

int RunRecover(const RecoverArguments& args, Output& output)
{
    RefuseCrossedFiles(RecoverFiles(args));
    // A module missing or damaged is found before the key or foil is written.
    if (!args.PictureFolder.empty())
        LoadModules({"png"});
    if (!args.PdfFile.empty())
        LoadModules({"pdf"});
    // The same open set as the window's, with its key worked out once.
    ShareSet shares(ShareFolderOf(args));
    LoadSetAndWarn(shares, output);
    // Judged again by what was read: see RefuseCrossedFiles.
    const std::vector<RunFile> files = RecoverFiles(args);
    RefuseCrossedFiles(files, shares);
    // And each output once more right before it is written: a link may be
    // pointed elsewhere while an earlier one waits on its FIFO.
    const auto refuseCrossed = [&](const std::string& path, const std::string& role) {
        RefuseCrossedOutput(files, shares, path, role);
    };
    const FaxStore& store = shares.Store();
    const KeyEstimate& estimate = shares.Key();
    const auto foil = std::make_unique<PixelGrid>();
    DrawKeyAsFoil(estimate.Key, store.BlockCols, store.BlockRows, *foil);

    const UnsureBlocks& unsure = shares.KeyUnsure();
    if (IsStandardStream(args.KeyFile) || IsStandardStream(args.FoilFile) || IsStandardStream(args.PdfFile))
        output.Silence();
    if (args.Json)
        PrintUnsureBlocksAsJson(unsure, output.Out());
    else
        PrintUnsureBlocks(unsure, output.Out());
    if (!args.KeyFile.empty()) {
        refuseCrossed(args.KeyFile, "--key");
        ReplaceFile(WrittenPath(args.KeyFile), KeyFileText(estimate.Key), Waiting::Allowed);
    }
    if (!args.FoilFile.empty()) {
        refuseCrossed(args.FoilFile, "--foil");
        WritePixelFile(WrittenPath(args.FoilFile), *foil, store.FaxWidth, store.FaxHeight, Waiting::Allowed);
    }
    if (!args.PictureFolder.empty())
        WriteRecoveryPictures(store, estimate, *foil, args.PictureFolder,
                              [&](const std::string& path) { refuseCrossed(path, Tr("picture")); });
    if (!args.PdfFile.empty()) {
        std::vector<PrintPage> pages;
        AddRecoveryPages(store, estimate, *foil, ShareFolderOf(args), args.SubpixelMm.value_or(DefaultSubpixelMm),
                         pages);
        refuseCrossed(args.PdfFile, "--pdf");
        WritePdfPages(pages, WrittenPath(args.PdfFile));
    }
    return ExitSuccess;
}
