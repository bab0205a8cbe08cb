#include "Analyse.h"

#include "EInOutError.h"
#include "FaxeFileNames.h"
#include "Foil.h"
#include "Json.h"
#include "Module.h"
#include "Options.h"
#include "PixelFileWriter.h"
#include "Quoting.h"
#include "StandardStreams.h"
#include "ShareSet.h"
#include "ShareSizes.h"
#include "SubpixelSize.h"
#include "Translation.h"
#include "AnalysisPages.h"
#include "PdfPages.h"
#include "AnalysisPictures.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace {

using AnalyseOption = Option<AnalyseArguments>;

constexpr AnalyseOption Options[]{
    // Several --faxe analyse several share sets; the same one twice would
    // only write its foils twice.
    {"--faxe", Takes::Value, Given::OncePerValue,
     [](AnalyseArguments& args, const std::string& value) { args.ShareFolders.push_back(value); }},
    {"--png", Takes::Value, Given::Once,
     [](AnalyseArguments& args, const std::string& value) { args.PictureFolder = value; }},
    {"--pdf", Takes::Value, Given::Once,
     [](AnalyseArguments& args, const std::string& value) { args.PdfFile = value; }},
    {"--subpixel", Takes::Value, Given::Once,
     [](AnalyseArguments& args, const std::string& value) { args.SubpixelMm = ReadSubpixelMm(value); }},
    {"--ref", Takes::Value, Given::Once,
     [](AnalyseArguments& args, const std::string& value) {
         if (value.size() != 1 || value[0] < '1' || value[0] > '6')
             throw UsageError(Fill(Tr("--ref takes a share number from 1 to 6, not {1}"), {Quoted(value)}));
         args.Reference = value[0] - '0';
     }},
    {"--all", Takes::Nothing, Given::Once, [](AnalyseArguments& args, const std::string&) { args.All = true; }},
    {"--quiet", Takes::Nothing, Given::Once, [](AnalyseArguments& args, const std::string&) { args.Quiet = true; }},
    {"--json", Takes::Nothing, Given::Once, [](AnalyseArguments& args, const std::string&) { args.Json = true; }},
    // A teacher hands out the share folder: the foil, the solution, can go
    // elsewhere or nowhere.
    {"--foil", Takes::Value, Given::Once,
     [](AnalyseArguments& args, const std::string& value) { args.FoilFile = value; }},
    {"--no-foil", Takes::Nothing, Given::Once, [](AnalyseArguments& args, const std::string&) { args.NoFoil = true; }},
};

constexpr CommandOptions<AnalyseArguments> Words{
    .Command = "analyse",
    .Options = Options,
    .Operand =
        [](AnalyseArguments&, const std::string& word) {
            throw UsageError(Fill(Tr("{1} takes no argument {2}"), {"analyse", Quoted(word)}));
        },
    .Finish =
        [](AnalyseArguments& args) {
            if (args.Reference && args.All)
                throw UsageError(Tr("--ref and --all exclude each other"));
            if (args.SubpixelMm && args.PdfFile.empty())
                throw UsageError(Tr("--subpixel sizes the pages of --pdf, which is not given"));
            if (args.ShareFolders.size() > 1 && !args.PictureFolder.empty())
                throw UsageError(Fill(Tr("{1} takes a single --faxe folder"), {"--png"}));
            if (args.ShareFolders.size() > 1 && !args.PdfFile.empty())
                throw UsageError(Fill(Tr("{1} takes a single --faxe folder"), {"--pdf"}));
            if (!args.FoilFile.empty() && args.NoFoil)
                throw UsageError(Tr("--foil and --no-foil exclude each other"));
            if (!args.FoilFile.empty() && args.All)
                throw UsageError(Tr("--foil names the foil of one reference, not of --all"));
            if (!args.FoilFile.empty() && args.ShareFolders.size() > 1)
                throw UsageError(Fill(Tr("{1} takes a single --faxe folder"), {"--foil"}));
            RefuseStandardStreamFolder("--png", args.PictureFolder);
            // Standard output takes one file, and then no lines.
            if (IsStandardStream(args.FoilFile) && IsStandardStream(args.PdfFile))
                throw UsageError(Fill(Tr("{1} - and {2} - both write to standard output"), {"--foil", "--pdf"}));
            for (const auto& [option, file] : {std::pair<const char*, const std::string*>{"--foil", &args.FoilFile},
                                               {"--pdf", &args.PdfFile}})
                if (args.Json && IsStandardStream(*file))
                    throw UsageError(Fill(Tr("--json and {1} - both write to standard output"), {option}));
        },
};

// What the foil is to the run, as an error names it.
std::string FoilRole(const AnalyseArguments& args)
{
    return args.FoilFile.empty() ? std::string(Tr("foil")) : "--foil";
}

// Where the foil of `reference` goes; nowhere when empty.
std::string FoilPathFor(const AnalyseArguments& args, int reference, const std::string& folder)
{
    if (args.NoFoil)
        return {};
    return args.FoilFile.empty() ? FoilFileName(reference, folder) : args.FoilFile;
}

int FirstReference(const AnalyseArguments& args)
{
    return args.All ? 1 : args.Reference.value_or(1);
}
int LastReference(const AnalyseArguments& args)
{
    return args.All ? FaxCount : args.Reference.value_or(1);
}

// The folder each share set of the run is read from, in order.
std::vector<std::string> AnalysedFolders(const AnalyseArguments& args)
{
    return args.ShareFolders.empty() ? std::vector<std::string>{DefaultShareFolder} : args.ShareFolders;
}

int FlippedBlocks(const FaxStore& store)
{
    int flipped = 0;
    for (std::int32_t r = 0; r < store.BlockRows; ++r)
        for (std::int32_t c = 0; c < store.BlockCols; ++c)
            flipped += store.FolieBlocks(c, r) != store.FaxBlocks[store.RefFax](c, r) ? 1 : 0;
    return flipped;
}

// With --all each reference has a folder of its own for its pictures.
std::string PictureFolderFor(const AnalyseArguments& args, int reference)
{
    return args.All ? args.PictureFolder + "/ref" + std::to_string(reference) : args.PictureFolder;
}

// What one share set gave: each foil's reference, file and flipped blocks.
struct FoilResult {
    int Reference = 0;
    std::string File;
    int Flipped = 0;
};

// One share set: its foils, pictures and pages. Prints its foils' lines to
// `out` unless `results` takes them, naming each foil by its file name, or
// by its path when `withFolder` is set, as in a batch.
// A share that cannot be one of the set is warned of on `output`'s error
// stream.
void AnalyseSet(const AnalyseArguments& args, const std::string& folder, bool withFolder, Output& output,
                std::vector<FoilResult>* results = nullptr)
{
    std::ostream& out = output.Out();
    ShareSet shares(folder);
    // As the window starts: reference 1, then the shares.
    shares.Store().RefFax = 1;
    LoadSetAndWarn(shares, output);
    // Judged again by what was read, now that it is: a mirror of the folder,
    // or its link pointed elsewhere, shows other names than the ones above.
    const std::vector<RunFile> setFiles = AnalyseSetFiles(args, folder);
    std::vector<RunFile> files = setFiles;
    const std::vector<RunFile> outputs = AnalyseRunOutputs(args);
    files.insert(files.end(), outputs.begin(), outputs.end());
    RefuseCrossedFiles(std::move(files), shares);
    // And each output once more right before it is written: a link may be
    // pointed elsewhere while an earlier one waits on its FIFO.
    const auto refuseCrossed = [&](const std::string& path, const std::string& role) {
        RefuseCrossedOutput(setFiles, shares, path, role);
    };
    FaxStore& store = shares.Store();
    std::vector<PrintPage> pages;

    for (int reference = FirstReference(args); reference <= LastReference(args); ++reference) {
        const std::string foil = FoilPathFor(args, reference, folder);
        // A foil beside the shares is a name the program picks; --foil names
        // one the user gave, which may be a stream as --pdf may.
        const NameFrom from = args.FoilFile.empty() ? NameFrom::Program : NameFrom::User;
        const int flipped =
            MakeFoilAt(store, reference, from == NameFrom::User ? WrittenPath(foil) : foil, from,
                       [&] { refuseCrossed(foil, FoilRole(args)); });
        // The foil is named as the window names it unless it went elsewhere.
        const std::string file = args.FoilFile.empty() ? FoilFileName(reference, folder) : args.FoilFile;
        if (results)
            results->push_back({reference, file, flipped});
        else // No flush per line: a batch's lines go out together.
            out << (withFolder || !args.FoilFile.empty() ? ShownPath(file) : FoilName(reference)) << ' ' << flipped
                << '\n';
        if (!args.PictureFolder.empty())
            WriteAnalysisPictures(store, PictureFolderFor(args, reference),
                                  [&](const std::string& path) { refuseCrossed(path, Tr("picture")); });
        if (!args.PdfFile.empty())
            AddAnalysisPages(store, folder, args.SubpixelMm.value_or(DefaultSubpixelMm), pages);
    }
    if (!args.PdfFile.empty()) {
        refuseCrossed(args.PdfFile, "--pdf");
        WritePdfPages(pages, WrittenPath(args.PdfFile));
    }
}

// A set refused once it was read, in the shape of a failed file step: the
// output, the window's number for an output that is an input, and the line
// standard error shows.
void WriteJsonRefusal(JsonWriter& json, const CrossingRefused& refusal)
{
    json.BeginObject()
        .Key("file")
        .String(refusal.Output())
        .Key("code")
        .Number(InOutCode::OutputIsInput)
        .Key("message")
        .String(refusal.what())
        .EndObject();
}

// Every set of the run as one JSON document: a failing set is reported on
// stderr as without --json, and in the document with its error.
int AnalyseAsJson(const AnalyseArguments& args, Output& output)
{
    JsonWriter json;
    json.BeginObject().Key("sets").BeginArray();
    bool failed = false;
    for (const std::string& folder : AnalysedFolders(args)) {
        json.BeginObject().Key("folder").String(folder);
        std::vector<FoilResult> results;
        try {
            AnalyseSet(args, folder, true, output, &results);
        } catch (const EInOutError& error) {
            output.FileError(error);
            failed = true;
            json.Key("error");
            WriteJsonError(json, error);
        } catch (const CrossingRefused& refusal) {
            // A single set is refused as without --json: exit 2, no document.
            if (args.ShareFolders.size() <= 1)
                throw;
            output.Error(refusal.what());
            failed = true;
            json.Key("error");
            WriteJsonRefusal(json, refusal);
        }
        json.Key("foils").BeginArray();
        for (const FoilResult& result : results)
            json.BeginObject()
                .Key("reference")
                .Number(result.Reference)
                .Key("file")
                .String(result.File)
                .Key("flipped")
                .Number(result.Flipped)
                .EndObject();
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
    output.Out() << json.Text();
    return failed ? ExitFailure : ExitSuccess;
}

// A batch's lines leave in one write, not one per set: standard output gets
// a buffer that holds the lines of some two thousand sets. It is emptied
// early before an error line only, to keep the order of the two streams. At
// a terminal it stays line-buffered, so a person sees each set as it is done.
// The buffer is static: the C library uses it until the process ends.
void BufferBatchLines()
{
    static char buffer[1 << 16];
    if (::isatty(STDOUT_FILENO) == 0)
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

} // namespace

const Command AnalyseCommand{
    "analyse",
    ReadThenRun<ReadAnalyseArguments, RunAnalyse>,
    TrLater("analyse [--faxe DIR]... [--ref N | --all] [--png DIR] [--pdf FILE [--subpixel MM]] "
            "[--foil FILE | --no-foil] [--json]"),
    TrLater("makes the foil of a reference share, as the window does"),
    TrLater(R"HELP(Works out the differences, their AND and the foil, as the window's three
buttons do, for reference share N (1 to 6, default 1), or for every
reference in turn with --all,
writes the foil folie<N>.pbm next to the shares and prints
"folie<N>.pbm <blocks the foil flips>" per reference.

  --faxe DIR     reads the shares from DIR (and writes the foils there)
                 instead of ../faxe. Several --faxe analyse each share set
                 in turn in one run: each line then names the foil with its
                 folder ("DIR/folie<N>.pbm <blocks>"), a set that fails is
                 reported on stderr as "faxkey: FILE: <message>" and the
                 others still run; the exit status is 1 if any set failed.
  --ref N        the reference share, 1 to 6
  --all          every reference 1 to 6 in turn
  --png DIR      also writes pictures into DIR (a folder ref<N> per
                 reference with --all), named as the window names them:
                 crypt<k>_fax.png, crypt<k>_fax-differenzen-ref<N>.png,
                 crypt<N>_fax-und-ref<N>.png, folie<N>.png,
                 crypt<k>_fax-folie<N>-papier.png (foil laid on share k),
                 crypt<k>_fax-folie<N>-sauber.png (share k's message) and
                 differenzen-anzahl-ref<N>.png (how many other shares
                 differ, with a legend); with a single --faxe only.
  --pdf FILE     also writes the pages to print, at true size, into FILE:
                 per reference the six shares, the foil, the foil laid on
                 each share as on paper and then cleanly, as the window
                 prints them; with a single --faxe only.
  --subpixel MM  each subpixel on those pages is MM millimetres square (0.1
                 to 1.2, default 0.5), so a foil printed on a transparency
                 lies exactly on its share; only with --pdf.
  --foil FILE    writes the foil to FILE instead of beside the shares, and
                 the line names FILE; one reference and a single --faxe only
  --no-foil      writes no foil, so that nothing is added to the share
                 folder a class is given (the line still names folie<N>.pbm)
  --json         prints the results as one JSON document instead of lines
                 (see "man faxkey").
An output that is a share being read, or another output of the run (by any
name: a link, "..", a doubled slash), is refused with exit status 2 before
anything is written.
)HELP"),
};

AnalyseArguments ReadAnalyseArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

int MakeFoil(FaxStore& store, int reference, const std::string& folder)
{
    return MakeFoilAt(store, reference, FoilFileName(reference, folder), NameFrom::Program, [] {});
}

int MakeFoilAt(FaxStore& store, int reference, const std::string& path, NameFrom from,
               const std::function<void()>& beforeWriting)
{
    BuildFoilFor(store, reference);
    if (!path.empty()) {
        beforeWriting();
        WritePixelFile(path, store.FoliePixels, store.FaxWidth, store.FaxHeight, Waiting::Allowed, from);
    }
    return FlippedBlocks(store);
}

std::vector<RunFile> AnalyseFiles(const AnalyseArguments& args)
{
    std::vector<RunFile> files;
    for (const std::string& folder : AnalysedFolders(args)) {
        const std::vector<RunFile> set = AnalyseSetFiles(args, folder);
        files.insert(files.end(), set.begin(), set.end());
    }
    const std::vector<RunFile> outputs = AnalyseRunOutputs(args);
    files.insert(files.end(), outputs.begin(), outputs.end());
    return files;
}

std::vector<RunFile> AnalyseSetFiles(const AnalyseArguments& args, const std::string& folder)
{
    std::vector<RunFile> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, folder), Tr("share"), FileUse::Read});
    for (int reference = FirstReference(args); reference <= LastReference(args); ++reference)
        if (const std::string foil = FoilPathFor(args, reference, folder); !foil.empty())
            files.push_back({foil, FoilRole(args), FileUse::Write});
    return files;
}

std::vector<RunFile> AnalyseRunOutputs(const AnalyseArguments& args)
{
    std::vector<RunFile> files;
    if (!args.PictureFolder.empty())
        for (int reference = FirstReference(args); reference <= LastReference(args); ++reference)
            for (const std::string& name : AnalysisPictureNames(reference))
                files.push_back({PictureFolderFor(args, reference) + "/" + name, Tr("picture"), FileUse::Write});
    if (!args.PdfFile.empty())
        files.push_back({args.PdfFile, "--pdf", FileUse::Write});
    return files;
}

int RunAnalyse(const AnalyseArguments& args, Output& output)
{
    RefuseCrossedFiles(AnalyseFiles(args));
    // A module missing or damaged is found before the first foil is written.
    if (!args.PictureFolder.empty())
        LoadModules({"png"});
    if (!args.PdfFile.empty())
        LoadModules({"pdf"});
    if (IsStandardStream(args.FoilFile) || IsStandardStream(args.PdfFile))
        output.Silence();
    if (args.Json)
        return AnalyseAsJson(args, output);
    const std::vector<std::string> folders = AnalysedFolders(args);
    if (folders.size() == 1) {
        AnalyseSet(args, folders.front(), false, output);
        return ExitSuccess;
    }
    // A failing set is reported with its file and the others still run; the
    // command fails at the end if any did.
    BufferBatchLines();
    bool failed = false;
    for (const std::string& folder : folders) {
        try {
            AnalyseSet(args, folder, true, output);
        } catch (const EInOutError& error) {
            output.FileError(error);
            failed = true;
        } catch (const CrossingRefused& refusal) {
            // Found only once this set was read (a second view of its
            // folder): its line, as a failing set's, and the others run.
            output.Error(refusal.what());
            failed = true;
        }
    }
    return failed ? ExitFailure : ExitSuccess;
}
