#include "Check.h"

#include "EInOutError.h"
#include "ErrorText.h"
#include "ShareLoading.h"
#include "ShareReader.h"
#include "ShareTextPlaces.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>

namespace {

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

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

char SubpixelChar(bool black) { return black ? '1' : '0'; }

// Reports the share's blocks that are neither kind; returns how many.
int ReportOddBlocks(const FaxStore& store, int share, const std::string& path, std::ostream& out)
{
    const PixelGrid& pixels = store.FaxPixels[share];
    const std::int32_t cols = store.FaxWidth / 2;
    const std::int32_t rows = store.FaxHeight / 2;
    std::optional<ShareTextPlaces> places;
    int found = 0;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c) {
            const BlockPattern block{pixels(2 * c, 2 * r), pixels(2 * c + 1, 2 * r), pixels(2 * c, 2 * r + 1),
                                     pixels(2 * c + 1, 2 * r + 1)};
            if (IsBlockKind(block))
                continue;
            // The text is read again only for a share that has something to report.
            if (!places)
                places.emplace(FileText(path), store.FaxWidth, store.FaxHeight);
            const TextPlace place = places->PlaceOf(2 * c, 2 * r);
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
    std::optional<ShareSize> first;
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string path = ShareFileName(share, folder);
        // A fresh store per share, so that a file cut short shows nothing of
        // the one before.
        auto store = std::make_unique<FaxStore>();
        try {
            ReadShareFile(*store, path, share);
        } catch (const EInOutError& error) {
            err << path << ": " << ErrorText(error.what()) << '\n';
            clean = false;
            continue;
        }
        if (ReportOddBlocks(*store, share, path, out) > 0)
            clean = false;

        const ShareSize size{store->FaxWidth, store->FaxHeight, path};
        if (!first) {
            first = size;
        } else if (size.Width != first->Width || size.Height != first->Height) {
            out << path << ": size " << size.Width << " x " << size.Height << " differs from " << first->Width
                << " x " << first->Height << " of " << first->Path << '\n';
            clean = false;
        }
    }
    return clean;
}
