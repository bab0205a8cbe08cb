/*
 * Reads the six share files one after another and gathers the findings in a single flag that
 * becomes the result. Each share passes through the reader, which fills a store and a table of
 * text places; the block scan then uses both, so that a finding points at the spot in the file and
 * not just at a block number. Sizes are compared last, against the first share that could be read.
 * No finding ends the run early.
 */
#include "Check.h"

#include "EInOutError.h"
#include "ErrorLine.h"
#include "ShareLoading.h"
#include "ShareReader.h"
#include "ShownPath.h"

#include <memory>
#include <optional>
#include <ostream>

namespace {

// The yardstick for the size comparison, with the shown path kept so that the message can name the
// share it was measured against.
struct ShareSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Path;
};

// All four subpixels must match one entry of BlockKinds; a block that agrees in three of them is
// still odd.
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
    // Integer division leaves out an odd last column or row: a width of 151 gives 75 blocks, and
    // subpixel column 150 is not looked at.
    const std::int32_t cols = store.FaxWidth / 2;
    const std::int32_t rows = store.FaxHeight / 2;
    int found = 0;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c) {
            // Block 3,5 takes subpixel columns 6 and 7 of rows 10 and 11, in the order top left,
            // top right, bottom left, bottom right. If only its top two are black, it is reported
            // as 11/00.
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

bool RunCheck(const Arguments& args, std::ostream& out, std::ostream& err)
{
    const std::string folder = args.FaxeFolder.empty() ? std::string(FaxeFolder) : args.FaxeFolder;
    bool clean = true;
    // Stays empty until a share has been read, so when share 1 fails, share 2 becomes the
    // yardstick.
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
            err << ErrorLine(error, args) << '\n';
            clean = false;
            // Skips the block scan and the size comparison, as a failed read may have left the
            // store half filled.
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
    return clean;
}
