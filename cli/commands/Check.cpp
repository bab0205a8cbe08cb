/*
 * Reads the shares of one set in turn and compares each 2 x 2 block of subpixels with the known
 * block kinds, and each share's size with that of the first one read. RunCheck drives the loop and
 * hands what turns up to Findings, which either prints a line at once or adds an object to a JSON
 * document that End prints as a whole. Findings only reports: the exit status comes from two flags
 * that RunCheck keeps itself.
 */
#include "Check.h"

#include "EInOutError.h"
#include "FaxeFileNames.h"
#include "Json.h"
#include "Options.h"
#include "Quoting.h"
#include "SetLock.h"
#include "ShareReader.h"
#include "Translation.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr Option<CheckArguments> Options[]{
    {"--faxe", Takes::Value, Given::Once,
     [](CheckArguments& args, const std::string& value) { args.ShareFolder = value; }},
    {"--quiet", Takes::Nothing, Given::Once, [](CheckArguments& args, const std::string&) { args.Quiet = true; }},
    {"--json", Takes::Nothing, Given::Once, [](CheckArguments& args, const std::string&) { args.Json = true; }},
};

constexpr CommandOptions<CheckArguments> Words{
    .Command = "check",
    .Options = Options,
    .Operand =
        [](CheckArguments&, const std::string& word) {
            // Whatever is not an option ends here, so a folder given without --faxe is refused
            // rather than ignored.
            throw UsageError(Fill(Tr("{1} takes no argument {2}"), {"check", Quoted(word)}));
        },
};

// Sizes count subpixels, not blocks. The path is kept with them so that a later share's finding
// can name the share it was measured against.
struct ShareSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Path;
};

// All four subpixels must agree with one and the same kind. With the two diagonals 10/01 and 01/10
// as kinds, 10/10 agrees with each in one row only and is odd.
bool IsBlockKind(const BlockPattern& block)
{
    for (const BlockPattern& kind : BlockKinds) {
        if (block.TopLeft == kind.TopLeft && block.TopRight == kind.TopRight && block.BottomLeft == kind.BottomLeft &&
            block.BottomRight == kind.BottomRight)
            return true;
    }
    return false;
}

char SubpixelChar(bool black)
{
    return black ? '1' : '0';
}

// What check finds, as lines or as the JSON document's members.
class Findings {
public:
    // In JSON mode the object and its "problems" array are opened here and stay open, so that each
    // finding can append itself. The text is complete only once End has closed both.
    Findings(bool json, Output& output)
        : json_(json)
        , output_(output)
    {
        if (json_)
            document_.BeginObject().Key("problems").BeginArray();
    }

    // The block is named by its column and row counted from 0, the place by the line and column in
    // the file. The pattern gives the upper row, a slash and the lower row: a block with only its
    // left half black is shown as 10/10.
    void OddBlock(const std::string& path, const TextPlace& place, int c, int r, const BlockPattern& block)
    {
        const std::string pattern{SubpixelChar(block.TopLeft), SubpixelChar(block.TopRight), '/',
                                  SubpixelChar(block.BottomLeft), SubpixelChar(block.BottomRight)};
        if (json_) {
            document_.BeginObject()
                .Key("kind")
                .String("block")
                .Key("file")
                .String(path)
                .Key("line")
                .Number(place.Line)
                .Key("column")
                .Number(place.Column)
                .Key("block")
                .BeginArray()
                .Number(c)
                .Number(r)
                .EndArray()
                .Key("pattern")
                .String(pattern)
                .EndObject();
            return;
        }
        output_.Out() << ShownPath(path) << ':' << place.Line << ':' << place.Column << ": "
                      << Fill(Tr("block {1},{2} is neither diagonal: {3}"),
                              {std::to_string(c), std::to_string(r), pattern})
                      << '\n';
    }

    // The first share's size and path go along because the difference lies between two files, and
    // either may be the odd one.
    void OtherSize(const ShareSize& size, const ShareSize& first)
    {
        if (json_) {
            document_.BeginObject()
                .Key("kind")
                .String("size")
                .Key("file")
                .String(size.Path)
                .Key("size")
                .BeginArray()
                .Number(size.Width)
                .Number(size.Height)
                .EndArray()
                .Key("first")
                .String(first.Path)
                .Key("firstSize")
                .BeginArray()
                .Number(first.Width)
                .Number(first.Height)
                .EndArray()
                .EndObject();
            return;
        }
        output_.Out() << ShownPath(size.Path) << ": "
                      << Fill(Tr("size {1} x {2} differs from {3} x {4} of {5}"),
                              {std::to_string(size.Width), std::to_string(size.Height), std::to_string(first.Width),
                               std::to_string(first.Height), ShownPath(first.Path)})
                      << '\n';
    }

    void Unreadable(const EInOutError& error)
    {
        // The error line is issued in JSON mode too; the object added below repeats it for whoever
        // reads only the document.
        output_.FileError(error);
        if (json_) {
            document_.BeginObject().Key("kind").String("unreadable").Key("error");
            WriteJsonError(document_, error);
            document_.EndObject();
        }
    }

    // To be called once, after the last finding. In line mode there is nothing left to do, as each
    // line went out when it was found; with no findings the JSON document still appears, with an
    // empty array.
    void End()
    {
        if (json_)
            output_.Out() << document_.EndArray().EndObject().Text();
    }

private:
    bool json_;
    Output& output_;
    JsonWriter document_;
};

// Reports the share's blocks that are neither kind, at the places the reader
// read them from; returns how many.
int ReportOddBlocks(const FaxStore& store, const BlockPlaces& places, int share, const std::string& path,
                    Findings& findings)
{
    const PixelGrid& pixels = store.FaxPixels[share];
    // Whole blocks only: a width of 77 would give 38 columns, the last one ending at subpixel 75.
    const std::int32_t cols = store.FaxWidth / 2;
    const std::int32_t rows = store.FaxHeight / 2;
    int found = 0;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c) {
            // Block c, r covers the subpixels from 2c, 2r to 2c+1, 2r+1. Block 3, 1 is thus read
            // at 6,2 and 7,2, then 6,3 and 7,3.
            const BlockPattern block{pixels(2 * c, 2 * r), pixels(2 * c + 1, 2 * r), pixels(2 * c, 2 * r + 1),
                                     pixels(2 * c + 1, 2 * r + 1)};
            if (IsBlockKind(block))
                continue;
            // The places must come from the same read as the store, or the line and column would
            // point at another share's text.
            findings.OddBlock(path, places(c, r), c, r, block);
            ++found;
        }
    return found;
}

} // namespace

const Command CheckCommand{
    "check",
    ReadThenRun<ReadCheckArguments, RunCheck>,
    TrLater("check [--faxe DIR] [--json]"),
    TrLater("lists blocks that are neither diagonal, and shares of other sizes"),
    TrLater(R"HELP(Lists every block that is not one of the two diagonal patterns, as
FILE:LINE:COLUMN of its top-left subpixel, and shares whose sizes differ.
Prints nothing when all is well.

  --faxe DIR   reads the shares from DIR instead of ../faxe
  --json       prints what was found as one JSON document (see "man faxkey")
Exit status, as cmp and diff have it: 0 nothing found, 1 something found,
2 a share could not be read (or the command line is wrong).
)HELP"),
};

CheckArguments ReadCheckArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

int RunCheck(const CheckArguments& args, Output& output)
{
    const std::string folder = args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder;
    Findings findings(args.Json, output);
    bool found = false;
    bool unreadable = false;
    // Set by the first share that can be read, not necessarily share 1: when share 1 fails, share
    // 2 becomes the measure for the rest.
    std::optional<ShareSize> first;
    // The shares of one set, not half of one being put in place.
    const SetReading reading(folder);
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string path = ShareFileName(share, folder);
        // A fresh store per share, so that a file cut short shows nothing of
        // the one before.
        auto store = std::make_unique<FaxStore>();
        auto places = std::make_unique<BlockPlaces>();
        try {
            // Fills the pixels and the places together. Only EInOutError is caught; any other
            // exception leaves before End, and then no JSON is printed.
            ReadShareFile(*store, path, share, places.get());
        } catch (const EInOutError& error) {
            findings.Unreadable(error);
            unreadable = true;
            // What was read before the failure is not looked at, so a broken file adds no block or
            // size findings and never becomes the first size.
            continue;
        }
        if (ReportOddBlocks(*store, *places, share, path, findings) > 0)
            found = true;

        const ShareSize size{store->FaxWidth, store->FaxHeight, path};
        if (!first) {
            first = size;
        } else if (size.Width != first->Width || size.Height != first->Height) {
            findings.OtherSize(size, *first);
            found = true;
        }
    }
    findings.End();
    // An unreadable share outranks findings: with odd blocks in share 2 and share 5 unreadable the
    // status is ExitUsage, since the check is incomplete.
    return unreadable ? ExitUsage : found ? ExitFailure : ExitSuccess;
}
