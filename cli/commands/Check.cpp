#include "Check.h"

#include "EInOutError.h"
#include "FaxeFileNames.h"
#include "Options.h"
#include "Quoting.h"
#include "ShareReader.h"

#include <memory>
#include <optional>
#include <ostream>

namespace {

constexpr Option<CheckArguments> Options[]{
    {"--faxe", Takes::Value, Given::Once,
     [](CheckArguments& args, const std::string& value) { args.ShareFolder = value; }},
};

constexpr CommandOptions<CheckArguments> Words{
    .Command = "check",
    .Options = Options,
    .Operand = [](CheckArguments&, const std::string& word) {
        throw UsageError("check takes no argument " + Quoted(word));
    },
};

struct ShareSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Path;
};

bool IsBlockKind(const BlockPattern& block)
{
    for (const BlockPattern& kind : BlockKinds) {
        if (block.TopLeft == kind.TopLeft && block.TopRight == kind.TopRight && block.BottomLeft == kind.BottomLeft
            && block.BottomRight == kind.BottomRight)
            return true;
    }
    return false;
}

char SubpixelChar(bool black) { return black ? '1' : '0'; }

// Reports the share's blocks that are neither kind, at the places the reader
// read them from; returns how many.
int ReportOddBlocks(const FaxStore& store, const BlockPlaces& places, int share, const std::string& path,
                    std::ostream& out)
{
    const PixelGrid& pixels = store.FaxPixels[share];
    const std::int32_t cols = store.FaxWidth / 2;
    const std::int32_t rows = store.FaxHeight / 2;
    int found = 0;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c) {
            const BlockPattern block{pixels(2 * c, 2 * r), pixels(2 * c + 1, 2 * r), pixels(2 * c, 2 * r + 1),
                                     pixels(2 * c + 1, 2 * r + 1)};
            if (IsBlockKind(block))
                continue;
            const TextPlace& place = places(c, r);
            out << path << ':' << place.Line << ':' << place.Column << ": block " << c << ',' << r
                << " is neither diagonal: " << SubpixelChar(block.TopLeft) << SubpixelChar(block.TopRight) << '/'
                << SubpixelChar(block.BottomLeft) << SubpixelChar(block.BottomRight) << '\n';
            ++found;
        }
    return found;
}

} // namespace

const Command CheckCommand{
    "check",
    ReadThenRun<ReadCheckArguments, RunCheck>,
    R"HELP(  check [--faxe DIR]
      Lists every block that is not one of the two diagonal patterns, as
      FILE:LINE:COLUMN of its top-left subpixel, and shares whose sizes
      differ. Prints nothing when all is well.
)HELP",
};

CheckArguments ReadCheckArguments(std::span<const std::string> words) { return ReadOptions(Words, words); }

int RunCheck(const CheckArguments& args, Output& output)
{
    std::ostream& out = output.Out();
    const std::string folder = args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder;
    bool clean = true;
    std::optional<ShareSize> first;
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string path = ShareFileName(share, folder);
        const std::string shown = ShownPath(path);
        // A fresh store per share, so that a file cut short shows nothing of
        // the one before.
        auto store = std::make_unique<FaxStore>();
        auto places = std::make_unique<BlockPlaces>();
        try {
            ReadShareFile(*store, path, share, places.get());
        } catch (const EInOutError& error) {
            output.FileError(error);
            clean = false;
            continue;
        }
        if (ReportOddBlocks(*store, *places, share, shown, out) > 0)
            clean = false;

        const ShareSize size{store->FaxWidth, store->FaxHeight, shown};
        if (!first) {
            first = size;
        } else if (size.Width != first->Width || size.Height != first->Height) {
            out << shown << ": size " << size.Width << " x " << size.Height << " differs from " << first->Width
                << " x " << first->Height << " of " << first->Path << '\n';
            clean = false;
        }
    }
    return clean ? ExitSuccess : ExitFailure;
}
